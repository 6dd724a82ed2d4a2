#include "platform/uikit/UIImageView.h"

#include "platform/objc/Message.h"
#include "platform/uikit/UIImage.h"

LUMIN_IMPLEMENT_CLASS(UIImageView, InitWithImage, Image, SetImage, SizeThatFits)

UIImageView::UIImageView() = default;
UIImageView::~UIImageView() = default;

Ref<UIImageView> UIImageView::imageViewWithImage(Borrowed<UIImage> image) {
    return objc::cast<UIImageView>(objc::alloc<UIImageView>()->initWithImage(image));
}

Ref<NSObject> UIImageView::initWithImage(Borrowed<UIImage> image) {
    return InitWithImage::send(this, image.get());
}
Ref<UIImage> UIImageView::image() const {
    return Image::send(this);
}
void UIImageView::setImage(Borrowed<UIImage> image) {
    SetImage::send(this, image.get());
}

Ref<NSObject> UIImageView::initWithImageImpl(UIImage* image) {
    const CGSize size = image ? image->size() : CGSizeZero;
    Ref<NSObject> self = UIView::InitWithFrame::send(this, CGRect{CGPointZero, size});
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
