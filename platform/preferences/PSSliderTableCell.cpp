/*
 * A table cell holding a slider whose range comes from the row's "min" and "max" (0 and 1 when
 * absent), with a right-aligned label of the current value when "showValue" is true. setValue:
 * moves the thumb to the value from the row's getter, falling back to the row's "default" and then
 * to the slider's minimum. When the finger lifts, the label is updated and the new value goes to
 * the row's setter as a number. Layout puts the label at the right edge and stretches the slider
 * over the remaining width.
 */
#include "platform/preferences/PSSliderTableCell.h"

#include "platform/foundation/NSNumber.h"
#include "platform/preferences/PropertyValues.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/render/TableAppearance.h"
#include "platform/uikit/render/UILabel.h"

#include <cmath>
#include <cstdio>

LUMIN_IMPLEMENT_CLASS(PSSliderTableCell, InitWithStyleReuseIdentifierSpecifier, Control, SetValue,
                      ControlChanged, LayoutSubviews)

namespace {

constexpr CGFloat margin = 16;
constexpr CGFloat valueWidth = 44;

// Gives `fallback` when numberFrom finds no number under `key`.
double numberProperty(PSSpecifier* row, std::string_view key, double fallback) {
    return lumin::preferences::numberFrom(row->properties()->objectForKey(key).get())
        .value_or(fallback);
}

} // namespace

PSSliderTableCell::PSSliderTableCell() = default;
PSSliderTableCell::~PSSliderTableCell() = default;

Ref<UISlider> PSSliderTableCell::control() const {
    return Control::send(this);
}
Ref<UILabel> PSSliderTableCell::valueLabel() const {
    return valueLabel_;
}

Ref<NSObject> PSSliderTableCell::initWithSpecifierImpl(UITableViewCellStyle style,
                                                       NSString* reuseIdentifier,
                                                       PSSpecifier* specifier) {
    Ref<NSObject> self =
        InitWithStyleReuseIdentifierSpecifier::sendSuper(this, style, reuseIdentifier, specifier);
    slider_ = UISlider::create();
    // One write when the finger lifts, not one for every point it passes.
    slider_->setContinuous(false);
    // A cell made without a specifier keeps the 0 to 1 range and gets no label, so showValue then
    // does nothing.
    if (specifier) {
        const double minimum = numberProperty(specifier, "min", 0);
        const double maximum = numberProperty(specifier, "max", 1);
        slider_->setMinimumValue(static_cast<float>(minimum));
        slider_->setMaximumValue(static_cast<float>(maximum));
        if (lumin::preferences::boolFrom(specifier->properties()->objectForKey("showValue").get())
                .value_or(false)) {
            valueLabel_ = objc::make<UILabel>();
            valueLabel_->setTextAlignment(NSTextAlignmentRight);
            contentView()->addSubview(valueLabel_);
        }
    }
    slider_->addTarget(this, ControlChanged::selector(), UIControlEventValueChanged);
    contentView()->addSubview(slider_);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    return self;
}

void PSSliderTableCell::showValue() {
    if (!valueLabel_) {
        return;
    }
    const double value = slider_->value();
    char text[32];
    // Whole values print without decimals and others with two: 5 shows "5", 2.5 shows "2.50".
    if (value == std::floor(value)) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.2f", value);
    }
    valueLabel_->setText(NSString::from(text));
}

void PSSliderTableCell::setValueImpl(NSObject* value) {
    SetValue::sendSuper(this, value);
    std::optional<double> number = lumin::preferences::numberFrom(value);
    if (!number && specifier()) {
        number = lumin::preferences::numberFrom(
            specifier()->properties()->objectForKey("default").get());
    }
    // When neither the value nor "default" is a number, the thumb sits at the minimum, e.g. 10 for
    // "min" 10.
    slider_->setValue(static_cast<float>(number.value_or(slider_->minimumValue())));
    showValue();
}

void PSSliderTableCell::controlChangedImpl(UISlider* control) {
    showValue();
    if (Ref<PSSpecifier> row = specifier()) {
        // The value goes out as a float number, whatever kind "min" and "max" were given as.
        row->performSetterWithValue(NSNumber::numberWithFloat(control->value()));
    }
}

void PSSliderTableCell::layoutSubviewsImpl() {
    LayoutSubviews::sendSuper(this);
    const CGRect bounds = contentView()->bounds();
    // For a content width of 320, right starts at 304; the label then spans 260 to 304 and right
    // drops to 252, leaving the slider at x 16 with width 236 (288 with no label).
    CGFloat right = bounds.size.width - margin;
    if (valueLabel_) {
        // In the style in force, as the cell's own labels are.
        valueLabel_->setTextColor(
            lumin::uikit::table::labelColor(traitCollection()->userInterfaceStyle()));
        valueLabel_->setFrame(
            CGRect{CGPoint{right - valueWidth, 0}, CGSize{valueWidth, bounds.size.height}});
        right -= valueWidth + 8;
    }
    // The slider keeps its fitted height and is centred vertically; its width is held at 0 or more
    // on very narrow cells.
    const CGFloat height = slider_->sizeThatFits(bounds.size).height;
    slider_->setFrame(CGRect{CGPoint{margin, (bounds.size.height - height) / 2},
                             CGSize{std::max<CGFloat>(0, right - margin), height}});
}
