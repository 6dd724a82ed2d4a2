/*
 * Builds a switch row. The initializer creates the switch and wires its value-changed event to
 * controlChanged:. setValue: turns the switch to match the value, and controlChanged: sends the
 * new state to the row's setter.
 */
#include "platform/preferences/PSSwitchTableCell.h"

#include "platform/foundation/NSNumber.h"
#include "platform/preferences/PropertyValues.h"

LUMIN_IMPLEMENT_CLASS(PSSwitchTableCell, InitWithStyleReuseIdentifierSpecifier, Control, SetValue,
                      ControlChanged)

PSSwitchTableCell::PSSwitchTableCell() = default;
PSSwitchTableCell::~PSSwitchTableCell() = default;

Ref<UISwitch> PSSwitchTableCell::control() const {
    return Control::send(this);
}

Ref<NSObject> PSSwitchTableCell::initWithSpecifierImpl(UITableViewCellStyle style,
                                                       NSString* reuseIdentifier,
                                                       PSSpecifier* specifier) {
    // The superclass initializer runs first, so the cell and its stored row exist before the
    // accessory view is set.
    Ref<NSObject> self =
        InitWithStyleReuseIdentifierSpecifier::sendSuper(this, style, reuseIdentifier, specifier);
    switch_ = UISwitch::create();
    switch_->addTarget(this, ControlChanged::selector(), UIControlEventValueChanged);
    setAccessoryView(switch_);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    return self;
}

void PSSwitchTableCell::setValueImpl(NSObject* value) {
    // The superclass stores the value and updates any detail label before the switch is set.
    SetValue::sendSuper(this, value);
    // A value that is neither a number nor text gives nothing, so the row's "default" is used.
    // When that gives nothing too, the switch shows off.
    std::optional<bool> on = lumin::preferences::boolFrom(value);
    if (!on && specifier()) {
        on = lumin::preferences::boolFrom(specifier()->properties()->objectForKey("default").get());
    }
    switch_->setOn(on.value_or(false));
}

void PSSwitchTableCell::controlChangedImpl(UISwitch* control) {
    // A cell without a row sends nothing when flipped.
    if (Ref<PSSpecifier> row = specifier()) {
        row->performSetterWithValue(NSNumber::numberWithBool(control->isOn()));
    }
}
