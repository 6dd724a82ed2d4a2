#include "platform/springboard/PLPlatterView.h"

#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/MTMaterialView.h"

using objc::sel;
using objc::send;

Class PLPlatterView::staticClass() {
    using V = PLPlatterView;
    static const Class cls =
        objc::registerClass<V>("PLPlatterView", UIView::staticClass(), [](auto& c) {
            c.template method<&V::initWithFrameImpl>("initWithFrame:")
                .template method<&V::backgroundMaterialViewImpl>("backgroundMaterialView")
                .template method<&V::customContentViewImpl>("customContentView")
                .template method<&V::layoutSubviewsImpl>("layoutSubviews")
                .template field<&V::backgroundMaterialView_>("_backgroundMaterialView")
                .template field<&V::customContentView_>("_customContentView");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(PLPlatterView)

PLPlatterView::PLPlatterView() = default;
PLPlatterView::~PLPlatterView() = default;

Ref<PLPlatterView> PLPlatterView::create(CGRect frame) {
    return objc::cast<PLPlatterView>(objc::alloc<PLPlatterView>()->initWithFrame(frame));
}

Ref<UIView> PLPlatterView::backgroundMaterialView() const {
    return send<Ref<UIView>()>(this, sel<"backgroundMaterialView">());
}
Ref<UIView> PLPlatterView::customContentView() const {
    return send<Ref<UIView>()>(this, sel<"customContentView">());
}

Ref<NSObject> PLPlatterView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
    if (!self) {
        return nullptr;
    }
    backgroundMaterialView_ = MTMaterialView::materialViewWithRecipe(MTMaterialRecipeControls);
    customContentView_ = objc::cast<UIView>(objc::alloc<UIView>()->init());
    // Back to front: the material under the content.
    addSubview(backgroundMaterialView_);
    addSubview(customContentView_);
    return self;
}

Ref<UIView> PLPlatterView::backgroundMaterialViewImpl() const {
    return backgroundMaterialView_;
}

void PLPlatterView::layoutSubviewsImpl() {
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    backgroundMaterialView_->setFrame(bounds());
    customContentView_->setFrame(bounds());
}
