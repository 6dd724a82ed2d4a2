#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSTableCell.h"
#include "platform/uikit/UISwitch.h"

// A row with a switch at its right end. Flipping the switch hands the new
// state, as a boolean NSNumber, to the row's setter; `setValue:` turns the
// switch to what the getter answered (a row without a value shows its
// "default").
class PSSwitchTableCell : public PSTableCell {
    LUMIN_OBJECT(PSSwitchTableCell, PSTableCell)
public:
    PSSwitchTableCell();

    Ref<UISwitch> control() const;

protected:
    ~PSSwitchTableCell() override;

private:
    Ref<UISwitch> switch_;

    Ref<NSObject> initWithSpecifierImpl(UITableViewCellStyle style, NSString* reuseIdentifier,
                                        PSSpecifier* specifier);
    Ref<UISwitch> controlImpl() const { return switch_; }
    void setValueImpl(NSObject* value);
    void controlChangedImpl(UISwitch* control);

public:
    using InitWithStyleReuseIdentifierSpecifier =
        objc::Override<PSTableCell::InitWithStyleReuseIdentifierSpecifier,
                       &PSSwitchTableCell::initWithSpecifierImpl>;
    using Control = objc::Message<"control", &PSSwitchTableCell::controlImpl>;
    using SetValue = objc::Override<PSTableCell::SetValue, &PSSwitchTableCell::setValueImpl>;
    using ControlChanged = objc::Message<"controlChanged:", &PSSwitchTableCell::controlChangedImpl>;
};
