#include "platform/springboard/PLPlatterView.h"

#include "platform/objc/Message.h"
#include "platform/springboard/MTMaterialView.h"

LUMIN_IMPLEMENT_CLASS(PLPlatterView, InitWithFrame, BackgroundMaterialView, CustomContentView,
                      LayoutSubviews, BackgroundMaterialViewField, CustomContentViewField)

PLPlatterView::PLPlatterView() = default;
PLPlatterView::~PLPlatterView() = default;

Ref<PLPlatterView> PLPlatterView::create(CGRect frame) {
    return objc::cast<PLPlatterView>(objc::alloc<PLPlatterView>()->initWithFrame(frame));
}

Ref<UIView> PLPlatterView::backgroundMaterialView() const {
    return BackgroundMaterialView::send(this);
}
Ref<UIView> PLPlatterView::customContentView() const {
    return CustomContentView::send(this);
}

Ref<NSObject> PLPlatterView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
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
    UIView::LayoutSubviews::sendSuper(this);
    backgroundMaterialView_->setFrame(bounds());
    customContentView_->setFrame(bounds());
}
