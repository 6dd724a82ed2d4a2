/*
 * Initialises the cell through PSTableCell with the subtitle style in place of the requested one,
 * then puts the row's "label" and "details" texts into the title and detail labels; a null
 * specifier leaves both empty.
 */
#include "prefs/LUMNCreditCell.h"

#include "platform/foundation/NSString.h"
#include "platform/uikit/render/UILabel.h"

LUMIN_IMPLEMENT_CLASS(LUMNCreditCell, InitWithStyleReuseIdentifierSpecifier)

LUMNCreditCell::LUMNCreditCell() = default;
LUMNCreditCell::~LUMNCreditCell() = default;

Ref<NSObject> LUMNCreditCell::initWithSpecifierImpl(UITableViewCellStyle, NSString* reuseIdentifier,
                                                    PSSpecifier* specifier) {
    Ref<NSObject> self = InitWithStyleReuseIdentifierSpecifier::sendSuper(
        this, UITableViewCellStyleSubtitle, reuseIdentifier, specifier);
    if (!self) {
        return nullptr;
    }
    textLabel()->setText(specifier ? specifier->textProperty("label") : nullptr);
    detailTextLabel()->setText(specifier ? specifier->textProperty("details") : nullptr);
    return self;
}
