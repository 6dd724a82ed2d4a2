/*
 * Lets PSSwitchTableCell build the cell with the requested style, then, only if that succeeded,
 * sets the on-tint of the cell's control to the system orange.
 */
#include "prefs/LUMNDivaSwitchCell.h"

#include "platform/uikit/UIColor.h"

LUMIN_IMPLEMENT_CLASS(LUMNDivaSwitchCell, InitWithStyleReuseIdentifierSpecifier)

LUMNDivaSwitchCell::LUMNDivaSwitchCell() = default;
LUMNDivaSwitchCell::~LUMNDivaSwitchCell() = default;

Ref<NSObject> LUMNDivaSwitchCell::initWithSpecifierImpl(UITableViewCellStyle style,
                                                        NSString* reuseIdentifier,
                                                        PSSpecifier* specifier) {
    Ref<NSObject> self =
        InitWithStyleReuseIdentifierSpecifier::sendSuper(this, style, reuseIdentifier, specifier);
    if (self) {
        control()->setOnTintColor(UIColor::systemOrangeColor());
    }
    return self;
}
