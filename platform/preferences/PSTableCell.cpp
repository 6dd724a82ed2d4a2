/*
 * The base cell of a settings row. The initializer stores the row,
 * refreshCellContentsWithSpecifier: sets the label and the kind's accessory, and setValue: keeps
 * the value and writes its display text into the detail label. Public methods send messages, so
 * switch and slider subclasses that override them also answer C++ callers.
 */
#include "platform/preferences/PSTableCell.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSNumber.h"
#include "platform/objc/MessageSend.h"
#include "platform/preferences/PropertyValues.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/render/UILabel.h"

#include <cmath>

LUMIN_IMPLEMENT_CLASS(PSTableCell, InitWithStyleReuseIdentifierSpecifier, Specifier, SetSpecifier,
                      RefreshCellContentsWithSpecifier, Value, SetValue)

PSTableCell::PSTableCell() = default;
PSTableCell::~PSTableCell() = default;

// The listed kinds get the Value1 style, which has a detail label beside the text. Every other
// kind gets the Default style, where setValueImpl finds no detail label to write.
UITableViewCellStyle PSTableCell::cellStyleForType(PSCellType type) {
    switch (type) {
    case PSLinkListCell:
    case PSTitleValueCell:
    case PSEditTextCell:
    case PSSecureEditTextCell:
    case PSSegmentCell:
        return UITableViewCellStyleValue1;
    default:
        return UITableViewCellStyleDefault;
    }
}

Ref<NSObject> PSTableCell::initWithStyleReuseIdentifierSpecifier(UITableViewCellStyle style,
                                                                 Borrowed<NSString> reuseIdentifier,
                                                                 Borrowed<PSSpecifier> specifier) {
    // Sent as a message, so a subclass's overriding initializer runs instead of
    // initWithSpecifierImpl.
    return InitWithStyleReuseIdentifierSpecifier::send(this, style, reuseIdentifier.get(),
                                                       specifier.get());
}
Ref<PSSpecifier> PSTableCell::specifier() const {
    return Specifier::send(this);
}
void PSTableCell::setSpecifier(Borrowed<PSSpecifier> specifier) {
    SetSpecifier::send(this, specifier.get());
}
void PSTableCell::refreshCellContentsWithSpecifier(Borrowed<PSSpecifier> specifier) {
    RefreshCellContentsWithSpecifier::send(this, specifier.get());
}
Ref<NSObject> PSTableCell::value() const {
    return Value::send(this);
}
void PSTableCell::setValue(Borrowed<NSObject> value) {
    SetValue::send(this, value.get());
}

// ---- implementations -----------------------------------------------------------------

Ref<NSObject> PSTableCell::initWithSpecifierImpl(UITableViewCellStyle style,
                                                 NSString* reuseIdentifier,
                                                 PSSpecifier* specifier) {
    // The row is stored after initWithStyle, and the object that initWithStyle answered is
    // returned.
    Ref<NSObject> self = initWithStyle(style, reuseIdentifier);
    specifier_ = Ref<PSSpecifier>::retaining(specifier);
    return self;
}

void PSTableCell::setSpecifierImpl(PSSpecifier* specifier) {
    // Only the row is replaced; the cell's label and value are left as they are until
    // refreshCellContentsWithSpecifier: is sent.
    specifier_ = Ref<PSSpecifier>::retaining(specifier);
}

// The row's label, and what its kind shows beside it: a chevron for a row
// that leads to a page, tinted text for a button.
void PSTableCell::refreshImpl(PSSpecifier* specifier) {
    // A null row leaves the cell unchanged.
    if (!specifier) {
        return;
    }
    // A row without a name leaves the label's earlier text in place.
    if (Ref<NSString> name = specifier->name()) {
        textLabel()->setText(name);
    }
    switch (specifier->cellType()) {
    case PSLinkCell:
    case PSLinkListCell:
        setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
        break;
    case PSButtonCell:
        textLabel()->setTextColor(tintColor());
        break;
    case PSStaticTextCell:
    case PSGroupCell:
        setSelectionStyle(UITableViewCellSelectionStyleNone);
        break;
    default:
        break;
    }
}

namespace {

// The text a value shows as: the title of a list row's value when the row
// names one, else the value itself.
Ref<NSString> displayText(PSSpecifier* specifier, NSObject* value) {
    // Without a value the detail label is cleared.
    if (!value) {
        return nullptr;
    }
    if (specifier) {
        auto values = objc::cast<NSArray>(specifier->properties()->objectForKey("validValues"));
        auto titles = objc::cast<NSArray>(specifier->properties()->objectForKey("validTitles"));
        if (values && titles) {
            // The arrays are walked up to the shorter length. For example, with validValues (0, 1,
            // 2), validTitles ("Off", "Low", "High") and a value of 1, the match at index 1 shows
            // "Low". A matching title that is not text gives null.
            for (std::size_t i = 0; i < values->count() && i < titles->count(); ++i) {
                if (values->objectAtIndex(i)->isEqual(value)) {
                    return objc::cast<NSString>(titles->objectAtIndex(i));
                }
            }
        }
    }
    // Text is shown as it is, so numberFrom below only sees values that are not text.
    if (auto text = objc::cast<NSString>(Ref<NSObject>::retaining(value))) {
        return text;
    }
    if (auto number = lumin::preferences::numberFrom(value)) {
        const double shown = *number;
        // Whole numbers below 1e15 print without a fraction, so 3.0 shows as "3". The bound keeps
        // the conversion to long long in range.
        if (shown == std::floor(shown) && std::abs(shown) < 1e15) {
            return NSString::from(std::to_string(static_cast<long long>(shown)));
        }
        // Other numbers use %g with six significant digits, so 0.25 shows as "0.25", 3.14159265 as
        // "3.14159" and 1e20 as "1e+20".
        char text[32];
        std::snprintf(text, sizeof text, "%g", shown);
        return NSString::from(text);
    }
    // A value that is neither text nor a number shows nothing.
    return nullptr;
}

} // namespace

void PSTableCell::setValueImpl(NSObject* value) {
    // The value is kept even when there is no detail label, so the value message still answers it.
    value_ = Ref<NSObject>::retaining(value);
    if (Ref<UILabel> detail = detailTextLabel()) {
        detail->setText(displayText(specifier_.get(), value));
    }
}
