#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class UIImage;

// A view that shows an image, placed in its bounds by the view's content mode
// (scale to fill by default; see `UIViewContentMode`). Its size that fits is
// the image's size in points.
class UIImageView : public UIView {
    LUMIN_OBJECT(UIImageView, UIView)
public:
    UIImageView();

    // Made with alloc and `initWithImage:`.
    static Ref<UIImageView> imageViewWithImage(Borrowed<UIImage> image);

    // As large as the image (zero without one), at the origin.
    Ref<NSObject> initWithImage(Borrowed<UIImage> image);

    Ref<UIImage> image() const;
    // Keeps the view's frame, as on the platform.
    void setImage(Borrowed<UIImage> image);

protected:
    ~UIImageView() override;

private:
    Ref<UIImage> image_;

    Ref<NSObject> initWithImageImpl(UIImage* image);
    Ref<UIImage> imageImpl() const;
    void setImageImpl(UIImage* image);
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithImage = objc::Message<"initWithImage:", &UIImageView::initWithImageImpl>;
    using Image = objc::Message<"image", &UIImageView::imageImpl>;
    using SetImage = objc::Message<"setImage:", &UIImageView::setImageImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UIImageView::sizeThatFitsImpl>;
};
