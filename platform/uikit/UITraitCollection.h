#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

// The platform's interface style, an NSInteger on the phone.
using UIUserInterfaceStyle = long;
inline constexpr UIUserInterfaceStyle UIUserInterfaceStyleUnspecified = 0;
inline constexpr UIUserInterfaceStyle UIUserInterfaceStyleLight = 1;
inline constexpr UIUserInterfaceStyle UIUserInterfaceStyleDark = 2;

// The traits a view is drawn with. Only the interface style is carried: it is
// the one trait this system reads. Immutable; equal when the traits are.
class UITraitCollection : public NSObject {
    LUMIN_OBJECT(UITraitCollection, NSObject)
public:
    static Ref<UITraitCollection> traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyle style);

    UIUserInterfaceStyle userInterfaceStyle() const;
    // Whether dynamic colours resolve differently under the other collection
    // (none counts as unspecified): the test a traitCollectionDidChange:
    // override makes before recolouring.
    bool
    hasDifferentColorAppearanceComparedToTraitCollection(Borrowed<UITraitCollection> other) const;

private:
    UIUserInterfaceStyle style_ = UIUserInterfaceStyleUnspecified;

    static Ref<UITraitCollection> withStyleImpl(UIUserInterfaceStyle style);
    UIUserInterfaceStyle userInterfaceStyleImpl() const { return style_; }
    bool differentAppearanceImpl(UITraitCollection* other) const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const { return static_cast<std::size_t>(style_); }

public:
    // Its messages and named fields.
    using TraitCollectionWithUserInterfaceStyle =
        objc::ClassMessage<"traitCollectionWithUserInterfaceStyle:",
                           &UITraitCollection::withStyleImpl>;
    using UserInterfaceStyle =
        objc::Message<"userInterfaceStyle", &UITraitCollection::userInterfaceStyleImpl>;
    using HasDifferentColorAppearanceComparedToTraitCollection =
        objc::Message<"hasDifferentColorAppearanceComparedToTraitCollection:",
                      &UITraitCollection::differentAppearanceImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &UITraitCollection::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &UITraitCollection::hashImpl>;
};
