#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSTableCell.h"

// A button row whose title is drawn in Lumin's accent colour, pressed or
// not. The colour is set again every time the row is filled in, so it wins
// over whatever the framework sets there.
class LUMNTintedButtonCell : public PSTableCell {
    LUMIN_OBJECT(LUMNTintedButtonCell, PSTableCell)
public:
    LUMNTintedButtonCell();

protected:
    ~LUMNTintedButtonCell() override;

private:
    void refreshImpl(PSSpecifier* specifier);

public:
    using RefreshCellContentsWithSpecifier =
        objc::Override<PSTableCell::RefreshCellContentsWithSpecifier,
                       &LUMNTintedButtonCell::refreshImpl>;
};
