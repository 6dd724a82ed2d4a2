/*
 * A trait collection carrying only the interface style: the class message builds a fresh instance
 * on each call, and equality, hashing and the appearance test all compare that one style.
 */
#include "platform/uikit/UITraitCollection.h"

#include "platform/objc/Message.h"

#include <cassert>

LUMIN_IMPLEMENT_CLASS(UITraitCollection, TraitCollectionWithUserInterfaceStyle, UserInterfaceStyle,
                      HasDifferentColorAppearanceComparedToTraitCollection, IsEqual, Hash)

Ref<UITraitCollection>
UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyle style) {
    return TraitCollectionWithUserInterfaceStyle::send(staticClass(), style);
}
UIUserInterfaceStyle UITraitCollection::userInterfaceStyle() const {
    return UserInterfaceStyle::send(this);
}
bool UITraitCollection::hasDifferentColorAppearanceComparedToTraitCollection(
    Borrowed<UITraitCollection> other) const {
    return HasDifferentColorAppearanceComparedToTraitCollection::send(this, other.get());
}

Ref<UITraitCollection> UITraitCollection::withStyleImpl(UIUserInterfaceStyle style) {
    // The range check exists only in builds with asserts; otherwise any long is stored.
    assert(style >= UIUserInterfaceStyleUnspecified && style <= UIUserInterfaceStyleDark &&
           "not an interface style");
    auto collection = objc::make<UITraitCollection>();
    collection->style_ = style;
    return collection;
}

bool UITraitCollection::differentAppearanceImpl(UITraitCollection* other) const {
    // A null other reads as unspecified: dark against null is different, unspecified against null
    // is not.
    return style_ != (other ? other->style_ : UIUserInterfaceStyleUnspecified);
}

bool UITraitCollection::isEqualImpl(NSObject* other) const {
    // A null other or one of any other class is not equal.
    const auto collection = dynamic_cast<const UITraitCollection*>(other);
    return collection && collection->style_ == style_;
}
