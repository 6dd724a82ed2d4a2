#include "platform/uikit/render/TableAppearance.h"

#include "platform/uikit/UIColor.h"

namespace lumin::uikit::table {
namespace {

bool isDark(UIUserInterfaceStyle style) {
    return style == UIUserInterfaceStyleDark;
}

// The system's colours are defined in 8-bit channels.
Ref<UIColor> rgb(int red, int green, int blue, double alpha = 1) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

} // namespace

Ref<UIColor> groupedBackgroundColor(UIUserInterfaceStyle style) {
    return isDark(style) ? UIColor::blackColor() : rgb(242, 242, 247);
}

Ref<UIColor> cellBackgroundColor(UIUserInterfaceStyle style) {
    return isDark(style) ? rgb(28, 28, 30) : UIColor::whiteColor();
}

Ref<UIColor> selectedCellBackgroundColor(UIUserInterfaceStyle style) {
    return isDark(style) ? rgb(58, 58, 60) : rgb(209, 209, 214);
}

Ref<UIColor> separatorColor(UIUserInterfaceStyle style) {
    return isDark(style) ? rgb(84, 84, 88, 0.6) : rgb(60, 60, 67, 0.29);
}

Ref<UIColor> labelColor(UIUserInterfaceStyle style) {
    return isDark(style) ? UIColor::whiteColor() : UIColor::blackColor();
}

Ref<UIColor> secondaryLabelColor(UIUserInterfaceStyle style) {
    return isDark(style) ? rgb(235, 235, 245, 0.6) : rgb(60, 60, 67, 0.6);
}

Ref<UIColor> chevronColor(UIUserInterfaceStyle style) {
    return isDark(style) ? rgb(90, 90, 94) : rgb(199, 199, 204);
}

} // namespace lumin::uikit::table
