#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSTableCell.h"
#include "platform/uikit/UISlider.h"

class UILabel;

// A row that is a slider from the row's "min" to its "max" (0 to 1 when it
// names none), with the value written at its right end when the row asks
// for "showValue". Letting go of the slider hands the value, as an NSNumber,
// to the row's setter once.
class PSSliderTableCell : public PSTableCell {
    LUMIN_OBJECT(PSSliderTableCell, PSTableCell)
public:
    PSSliderTableCell();

    Ref<UISlider> control() const;
    // The label that shows the value, or none when the row does not show it.
    Ref<UILabel> valueLabel() const;

protected:
    ~PSSliderTableCell() override;

private:
    Ref<UISlider> slider_;
    Ref<UILabel> valueLabel_;

    void showValue();
    Ref<NSObject> initWithSpecifierImpl(UITableViewCellStyle style, NSString* reuseIdentifier,
                                        PSSpecifier* specifier);
    Ref<UISlider> controlImpl() const { return slider_; }
    void setValueImpl(NSObject* value);
    void controlChangedImpl(UISlider* control);
    void layoutSubviewsImpl();

public:
    using InitWithStyleReuseIdentifierSpecifier =
        objc::Override<PSTableCell::InitWithStyleReuseIdentifierSpecifier,
                       &PSSliderTableCell::initWithSpecifierImpl>;
    using Control = objc::Message<"control", &PSSliderTableCell::controlImpl>;
    using SetValue = objc::Override<PSTableCell::SetValue, &PSSliderTableCell::setValueImpl>;
    using ControlChanged = objc::Message<"controlChanged:", &PSSliderTableCell::controlChangedImpl>;
    using LayoutSubviews =
        objc::Override<UITableViewCell::LayoutSubviews, &PSSliderTableCell::layoutSubviewsImpl>;
};
