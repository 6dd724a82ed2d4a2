/*
 * Implements constraints. `between` builds an inactive one, and each public accessor sends the
 * matching message, whose Impl reads or writes the fields. Activating a constraint adds it once to
 * the `constraints_` list of each view it involves. Deactivating only counts it in that view's
 * `inactiveConstraints_`, and `dropInactive` sweeps every inactive entry out once they make up
 * half the list. Every activity change and every change of an active constraint's constant marks
 * the involved views and their superviews for layout. `placedItem` tells the layout pass which
 * view's frame a constraint sets, and `reportIgnored` warns once when a constraint is left out.
 */
#include "platform/uikit/NSLayoutConstraint.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UIView.h"

#include <algorithm>
#include <cstdio>

LUMIN_IMPLEMENT_CLASS(NSLayoutConstraint, FirstItem, SecondItem, FirstAttribute, SecondAttribute,
                      Constant, SetConstant, IsActive, SetActive, ActivateConstraints,
                      DeactivateConstraints)

Ref<NSLayoutConstraint> NSLayoutConstraint::between(UIView* first, NSLayoutAttribute firstAttribute,
                                                    UIView* second,
                                                    NSLayoutAttribute secondAttribute,
                                                    CGFloat constant) {
    auto constraint = objc::make<NSLayoutConstraint>();
    constraint->first_ = WeakRef<UIView>(first);
    constraint->second_ = WeakRef<UIView>(second);
    constraint->firstAttribute_ = firstAttribute;
    // With no second view the second attribute is always NotAnAttribute, whatever the caller
    // passed.
    constraint->secondAttribute_ = second ? secondAttribute : NSLayoutAttributeNotAnAttribute;
    constraint->constant_ = constant;
    return constraint;
}

// ---- faces -------------------------------------------------------------------

Ref<UIView> NSLayoutConstraint::firstItem() const {
    return FirstItem::send(this);
}
Ref<UIView> NSLayoutConstraint::secondItem() const {
    return SecondItem::send(this);
}
NSLayoutAttribute NSLayoutConstraint::firstAttribute() const {
    return FirstAttribute::send(this);
}
NSLayoutAttribute NSLayoutConstraint::secondAttribute() const {
    return SecondAttribute::send(this);
}
CGFloat NSLayoutConstraint::constant() const {
    return Constant::send(this);
}
void NSLayoutConstraint::setConstant(CGFloat constant) {
    SetConstant::send(this, constant);
}
bool NSLayoutConstraint::isActive() const {
    return IsActive::send(this);
}
void NSLayoutConstraint::setActive(bool active) {
    SetActive::send(this, active);
}
void NSLayoutConstraint::activateConstraints(Borrowed<NSArray> constraints) {
    ActivateConstraints::send(staticClass(), constraints.get());
}
void NSLayoutConstraint::deactivateConstraints(Borrowed<NSArray> constraints) {
    DeactivateConstraints::send(staticClass(), constraints.get());
}

// ---- activation ---------------------------------------------------------------

namespace {

// Walks up from `view`'s superview, so only strict ancestors count: `contains(v, v)` is false.
bool contains(const UIView* ancestor, const UIView* view) {
    for (Ref<UIView> up = view->superview(); up; up = up->superview()) {
        if (up.get() == ancestor) {
            return true;
        }
    }
    return false;
}

// A null array does nothing and objects that are not constraints are skipped; each constraint goes
// through `setActive`, as a single change would.
void forEachConstraint(NSArray* constraints, bool active) {
    if (!constraints) {
        return;
    }
    for (const Ref<NSObject>& object : constraints->objects()) {
        if (auto constraint = objc::cast<NSLayoutConstraint>(object.get())) {
            constraint->setActive(active);
        }
    }
}

} // namespace

// Worked cases: if A and its subview B both skip the mask, a constraint from A to B places B,
// since A contains B; from B to A it places B. If A translates its mask and B does not, either
// order places B. If both translate, it places nothing.
Ref<UIView> NSLayoutConstraint::placedItem() const {
    Ref<UIView> first = first_.lock();
    if (!first || !active_) {
        return nullptr;
    }
    Ref<UIView> second = second_.lock();
    // A constant length, a constraint to itself or one whose second view is gone can only place
    // the first item.
    if (secondAttribute_ == NSLayoutAttributeNotAnAttribute || !second || second == first) {
        return first->translatesMask_ ? nullptr : first;
    }
    if (!first->translatesMask_ &&
        (second->translatesMask_ || !contains(first.get(), second.get()))) {
        return first;
    }
    if (!second->translatesMask_) {
        return second;
    }
    return nullptr;
}

void NSLayoutConstraint::reportIgnored(const char* why) {
    // Warns at most once per constraint, however many passes leave it out.
    if (reported_) {
        return;
    }
    reported_ = true;
    const Ref<UIView> first = first_.lock();
    const Ref<UIView> second = second_.lock();
    std::fprintf(stderr,
                 "lumin uikit: left out a constraint of %s (attribute %ld) to %s (attribute %ld), "
                 "constant %g: %s\n",
                 first ? class_getName(object_getClass(first.get())) : "a released view",
                 firstAttribute_,
                 second ? class_getName(object_getClass(second.get())) : "a constant",
                 secondAttribute_, constant_, why);
}

// Besides each item and its superview, a stack view's own superview is marked, because an arranged
// view's length changes the stack's size.
void NSLayoutConstraint::requestLayout() const {
    for (const WeakRef<UIView>& item : {first_, second_}) {
        const Ref<UIView> view = item.lock();
        if (!view) {
            continue;
        }
        view->setNeedsLayout();
        if (Ref<UIView> parent = view->superview()) {
            parent->setNeedsLayout();
            // A length given to an arranged view changes the stack's own size.
            if (objc::cast<UIStackView>(parent.get())) {
                if (Ref<UIView> above = parent->superview()) {
                    above->setNeedsLayout();
                }
            }
        }
    }
}

void NSLayoutConstraint::setConstantImpl(CGFloat constant) {
    // An exact compare: setting the same value requests no layout.
    if (constant == constant_) {
        return;
    }
    constant_ = constant;
    if (active_) {
        requestLayout();
    }
}

void NSLayoutConstraint::setActiveImpl(bool active) {
    if (active == active_) {
        return;
    }
    // Retains itself for the whole call, since `dropInactive` may erase the last list entry that
    // kept it alive.
    const Ref<NSLayoutConstraint> self = Ref<NSLayoutConstraint>::retaining(this);
    const Ref<UIView> first = first_.lock();
    const Ref<UIView> second = second_.lock();
    // Activating after the first view is gone does nothing and leaves the constraint inactive;
    // deactivating still runs.
    if (active && !first) {
        return; // nothing left to place
    }
    active_ = active;
    // Reactivating a constraint that is still listed undoes its inactive count instead of adding
    // it to the list a second time.
    const auto update = [&](UIView* view, bool& listed) {
        if (!view) {
            return;
        }
        if (active) {
            if (listed) {
                --view->inactiveConstraints_; // deactivated, never dropped
            } else {
                view->constraints_.push_back(self);
                listed = true;
            }
            return;
        }
        // Dropped together once they are half the list, so that deactivating
        // every constraint of a view costs time in proportion to their number.
        ++view->inactiveConstraints_;
        // For example, a list of 4 with 1 already inactive: the next deactivation makes 2, and 2*2
        // >= 4, so both are swept out.
        if (2 * view->inactiveConstraints_ >= view->constraints_.size()) {
            dropInactive(*view);
        }
    };
    update(first.get(), listedByFirst_);
    // A constraint from a view to itself is listed only once, by the first item.
    if (second != first) {
        update(second.get(), listedBySecond_);
    }
    requestLayout();
}

void NSLayoutConstraint::dropInactive(UIView& view) {
    // Clears the listed flag for this view's side: the first item's flag when it matches the view,
    // otherwise the second's.
    std::erase_if(view.constraints_, [&view](const Ref<NSLayoutConstraint>& constraint) {
        if (constraint->active_) {
            return false;
        }
        (constraint->first_.lock().get() == &view ? constraint->listedByFirst_
                                                  : constraint->listedBySecond_) = false;
        return true;
    });
    // Every inactive entry is gone, so the count starts again from zero.
    view.inactiveConstraints_ = 0;
}

void NSLayoutConstraint::activateImpl(NSArray* constraints) {
    forEachConstraint(constraints, true);
}

void NSLayoutConstraint::deactivateImpl(NSArray* constraints) {
    forEachConstraint(constraints, false);
}
