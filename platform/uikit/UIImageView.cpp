#include "platform/uikit/UIImageView.h"

#include "platform/objc/ClassBuilder.h"
#include "platform/uikit/UIImage.h"

using objc::sel;
using objc::send;

Class UIImageView::staticClass() {
    static const Class cls =
        objc::registerClass<UIImageView>("UIImageView", UIView::staticClass(), [](auto& c) {
            c.template method<&UIImageView::initWithImageImpl>("initWithImage:")
                .template method<&UIImageView::imageImpl>("image")
                .template method<&UIImageView::setImageImpl>("setImage:")
                .template method<&UIImageView::sizeThatFitsImpl>("sizeThatFits:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(UIImageView)

UIImageView::UIImageView() = default;
UIImageView::~UIImageView() = default;

Ref<UIImageView> UIImageView::imageViewWithImage(Borrowed<UIImage> image) {
    return objc::cast<UIImageView>(objc::alloc<UIImageView>()->initWithImage(image));
}

Ref<NSObject> UIImageView::initWithImage(Borrowed<UIImage> image) {
    return send<Ref<NSObject>(UIImage*)>(this, sel<"initWithImage:">(), image.get());
}
Ref<UIImage> UIImageView::image() const {
    return send<Ref<UIImage>()>(this, sel<"image">());
}
void UIImageView::setImage(Borrowed<UIImage> image) {
    send<void(UIImage*)>(this, sel<"setImage:">(), image.get());
}

Ref<NSObject> UIImageView::initWithImageImpl(UIImage* image) {
    const CGSize size = image ? image->size() : CGSizeZero;
    Ref<NSObject> self =
        send<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), CGRect{CGPointZero, size});
    if (!self) {
        return nullptr;
    }
    image_ = Ref<UIImage>::retaining(image);
    return self;
}

Ref<UIImage> UIImageView::imageImpl() const {
    return image_;
}

void UIImageView::setImageImpl(UIImage* image) {
    image_ = Ref<UIImage>::retaining(image);
}

CGSize UIImageView::sizeThatFitsImpl(CGSize) const {
    return image_ ? image_->size() : CGSizeZero;
}
