#include "platform/uikit/UITraitCollection.h"

#include "platform/objc/ClassBuilder.h"

#include <cassert>

using objc::sel;
using objc::send;

Class UITraitCollection::staticClass() {
    static const Class cls = objc::registerClass<UITraitCollection>(
        "UITraitCollection", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&UITraitCollection::withStyleImpl>(
                 "traitCollectionWithUserInterfaceStyle:")
                .template method<&UITraitCollection::userInterfaceStyleImpl>("userInterfaceStyle")
                .template method<&UITraitCollection::differentAppearanceImpl>(
                    "hasDifferentColorAppearanceComparedToTraitCollection:")
                .template method<&UITraitCollection::isEqualImpl>("isEqual:")
                .template method<&UITraitCollection::hashImpl>("hash");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(UITraitCollection)

Ref<UITraitCollection>
UITraitCollection::traitCollectionWithUserInterfaceStyle(UIUserInterfaceStyle style) {
    return send<Ref<UITraitCollection>(UIUserInterfaceStyle)>(
        staticClass(), sel<"traitCollectionWithUserInterfaceStyle:">(), style);
}
UIUserInterfaceStyle UITraitCollection::userInterfaceStyle() const {
    return send<UIUserInterfaceStyle()>(this, sel<"userInterfaceStyle">());
}
bool UITraitCollection::hasDifferentColorAppearanceComparedToTraitCollection(
    Borrowed<UITraitCollection> other) const {
    return send<bool(UITraitCollection*)>(
        this, sel<"hasDifferentColorAppearanceComparedToTraitCollection:">(), other.get());
}

Ref<UITraitCollection> UITraitCollection::withStyleImpl(UIUserInterfaceStyle style) {
    assert(style >= UIUserInterfaceStyleUnspecified && style <= UIUserInterfaceStyleDark &&
           "not an interface style");
    auto collection = objc::make<UITraitCollection>();
    collection->style_ = style;
    return collection;
}

bool UITraitCollection::differentAppearanceImpl(UITraitCollection* other) const {
    return style_ != (other ? other->style_ : UIUserInterfaceStyleUnspecified);
}

bool UITraitCollection::isEqualImpl(NSObject* other) const {
    const auto collection = dynamic_cast<const UITraitCollection*>(other);
    return collection && collection->style_ == style_;
}
