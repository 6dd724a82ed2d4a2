/*
 * Recolours a button row's title after the framework fills the row in.
 */
#include "prefs/LUMNTintedButtonCell.h"

#include "colour/UIColor+Lumin.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/render/UILabel.h"

LUMIN_IMPLEMENT_CLASS(LUMNTintedButtonCell, RefreshCellContentsWithSpecifier)

LUMNTintedButtonCell::LUMNTintedButtonCell() = default;
LUMNTintedButtonCell::~LUMNTintedButtonCell() = default;

void LUMNTintedButtonCell::refreshImpl(PSSpecifier* specifier) {
    // Super runs first, so its colours are overwritten here rather than overwriting these.
    RefreshCellContentsWithSpecifier::sendSuper(this, specifier);
    textLabel()->setTextColor(lumin::colour::UIColorLumin::luminAccentColor());
    textLabel()->setHighlightedTextColor(lumin::colour::UIColorLumin::luminAccentColor());
}
