#include "platform/springboard/PlatterTextColors.h"

#include "platform/uikit/UIColor.h"

namespace lumin::springboard {

namespace {

double inkOf(UIUserInterfaceStyle style) {
    return style == UIUserInterfaceStyleDark ? 1.0 : 0.0;
}

} // namespace

Ref<UIColor> platterPrimaryTextColor(UIUserInterfaceStyle style) {
    return UIColor::colorWithWhite(inkOf(style), 1.0);
}

Ref<UIColor> platterSecondaryTextColor(UIUserInterfaceStyle style) {
    return UIColor::colorWithWhite(inkOf(style), 0.6);
}

} // namespace lumin::springboard
