#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSTableCell.h"

// A two-line credit: the row's "label" as the title and its "details" in
// smaller type under it, whatever style the row asked for.
class LUMNCreditCell : public PSTableCell {
    LUMIN_OBJECT(LUMNCreditCell, PSTableCell)
public:
    LUMNCreditCell();

protected:
    ~LUMNCreditCell() override;

private:
    Ref<NSObject> initWithSpecifierImpl(UITableViewCellStyle style, NSString* reuseIdentifier,
                                        PSSpecifier* specifier);

public:
    using InitWithStyleReuseIdentifierSpecifier =
        objc::Override<PSTableCell::InitWithStyleReuseIdentifierSpecifier,
                       &LUMNCreditCell::initWithSpecifierImpl>;
};
