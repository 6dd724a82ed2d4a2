#include "platform/uikit/UIViewContentMode.h"

#include <cassert>

namespace lumin::uikit {

namespace {

CGRect centred(CGRect bounds, CGSize size) {
    return CGRect{{bounds.origin.x + (bounds.size.width - size.width) / 2,
                   bounds.origin.y + (bounds.size.height - size.height) / 2},
                  size};
}

} // namespace

CGRect placeContent(UIViewContentMode mode, CGRect bounds, CGSize contentSize) {
    assert((mode == UIViewContentModeScaleToFill || mode == UIViewContentModeScaleAspectFit ||
            mode == UIViewContentModeScaleAspectFill || mode == UIViewContentModeCenter) &&
           "a content mode this platform does not draw");
    if (!(contentSize.width > 0 && contentSize.height > 0)) {
        return centred(bounds, CGSizeZero);
    }
    switch (mode) {
    case UIViewContentModeScaleToFill:
        return bounds;
    case UIViewContentModeCenter:
        return centred(bounds, contentSize);
    default:
        break;
    }
    const CGFloat widthFactor = bounds.size.width / contentSize.width;
    const CGFloat heightFactor = bounds.size.height / contentSize.height;
    if (!(widthFactor > 0 && heightFactor > 0)) {
        return centred(bounds, CGSizeZero);
    }
    // The side that sets the factor takes the bounds' length exactly, so no
    // rounding leaves a sliver uncovered.
    const bool byWidth = mode == UIViewContentModeScaleAspectFit ? widthFactor <= heightFactor
                                                                 : widthFactor >= heightFactor;
    const CGSize size = byWidth ? CGSize{bounds.size.width, contentSize.height * widthFactor}
                                : CGSize{contentSize.width * heightFactor, bounds.size.height};
    return centred(bounds, size);
}

} // namespace lumin::uikit
