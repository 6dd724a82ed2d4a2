#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSSwitchTableCell.h"

// A switch row whose switch is orange when on: the row of features still in beta.
class LUMNDivaSwitchCell : public PSSwitchTableCell {
    LUMIN_OBJECT(LUMNDivaSwitchCell, PSSwitchTableCell)
public:
    LUMNDivaSwitchCell();

protected:
    ~LUMNDivaSwitchCell() override;

private:
    Ref<NSObject> initWithSpecifierImpl(UITableViewCellStyle style, NSString* reuseIdentifier,
                                        PSSpecifier* specifier);

public:
    using InitWithStyleReuseIdentifierSpecifier =
        objc::Override<PSSwitchTableCell::InitWithStyleReuseIdentifierSpecifier,
                       &LUMNDivaSwitchCell::initWithSpecifierImpl>;
};
