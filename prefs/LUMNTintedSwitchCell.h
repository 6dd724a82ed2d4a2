/*
 * Declares the tinted switch cell for the Objective-C runtime: the Override alias binds the
 * framework's cell initialiser to initWithSpecifierImpl, so the framework's own init call reaches
 * the tinting code.
 */
#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSSwitchTableCell.h"

// A switch row whose switch shows Lumin's accent colour when on.
class LUMNTintedSwitchCell : public PSSwitchTableCell {
    LUMIN_OBJECT(LUMNTintedSwitchCell, PSSwitchTableCell)
public:
    LUMNTintedSwitchCell();

protected:
    ~LUMNTintedSwitchCell() override;

private:
    Ref<NSObject> initWithSpecifierImpl(UITableViewCellStyle style, NSString* reuseIdentifier,
                                        PSSpecifier* specifier);

public:
    using InitWithStyleReuseIdentifierSpecifier =
        objc::Override<PSSwitchTableCell::InitWithStyleReuseIdentifierSpecifier,
                       &LUMNTintedSwitchCell::initWithSpecifierImpl>;
};
