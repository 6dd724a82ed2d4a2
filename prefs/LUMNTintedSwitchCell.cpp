/*
 * Gives a switch row's switch the accent colour as its on tint, once, right after the cell
 * initialises.
 */
#include "prefs/LUMNTintedSwitchCell.h"

#include "colour/UIColor+Lumin.h"
#include "platform/uikit/UIColor.h"

LUMIN_IMPLEMENT_CLASS(LUMNTintedSwitchCell, InitWithStyleReuseIdentifierSpecifier)

LUMNTintedSwitchCell::LUMNTintedSwitchCell() = default;
LUMNTintedSwitchCell::~LUMNTintedSwitchCell() = default;

Ref<NSObject> LUMNTintedSwitchCell::initWithSpecifierImpl(UITableViewCellStyle style,
                                                          NSString* reuseIdentifier,
                                                          PSSpecifier* specifier) {
    Ref<NSObject> self =
        InitWithStyleReuseIdentifierSpecifier::sendSuper(this, style, reuseIdentifier, specifier);
    // Only when super's init succeeded; the style and reuse identifier pass through unchanged.
    if (self) {
        control()->setOnTintColor(lumin::colour::UIColorLumin::luminAccentColor());
    }
    return self;
}
