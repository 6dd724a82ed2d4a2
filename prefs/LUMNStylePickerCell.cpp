/*
 * Builds the appearance-style row from its specifier. Each dictionary in the "options" property
 * becomes a tile; the tiles are ordered by their position entry and laid side by side in a stack
 * view that fills the cell, and the tile whose style equals the stored value is marked chosen. A
 * tile reports a press through selectedOption:, which writes that style through the specifier's
 * setter and then refreshes every tile in the stack view, so the mark follows the new value.
 */
#include "prefs/LUMNStylePickerCell.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/preferences/PropertyValues.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIImage.h"
#include "prefs/LUMNStyleOptionView.h"
#include "prefs/NSLocale+Lumin.h"
#include "prefs/StylePicker.h"

#include <vector>

LUMIN_IMPLEMENT_CLASS(LUMNStylePickerCell, InitWithStyleReuseIdentifierSpecifier, SelectedOption,
                      StackView)

namespace {

using lumin::preferences::numberFrom;

// The bundle the row's page was loaded from: its target's.
Ref<NSBundle> bundleOfRow(PSSpecifier* row) {
    // No row, or a target that gives no bundle, leaves the bundle null, and tileFor then gives
    // every tile an empty preview.
    Ref<NSObject> target = row ? row->target() : nullptr;
    return objc::cast<NSBundle>(
        objc::sendIfImplemented<Ref<NSObject>()>(target.get(), objc::sel<"bundle">()));
}

Ref<NSString> stringEntry(const NSDictionary& option, std::string_view key) {
    return objc::cast<NSString>(option.objectForKey(key));
}

// One tile made from an option's entries; a missing entry leaves its part
// empty (no caption, no preview) and a missing position counts as 0.
Ref<LUMNStyleOptionView> tileFor(const NSDictionary& option, NSBundle* bundle, bool timeIs24Hour,
                                 NSObject* delegate) {
    auto tile = objc::cast<LUMNStyleOptionView>(
        objc::alloc<LUMNStyleOptionView>()->initWithFrameAppearanceOption(
            CGRectZero, option.objectForKey("appearanceStyle")));
    tile->setDelegate(delegate);
    tile->label()->setText(stringEntry(option, "label"));
    Ref<NSString> image = stringEntry(option, "image");
    tile->setPreviewImage(image && bundle ? UIImage::imageNamedInBundle(image, bundle, nullptr)
                                          : nullptr);
    const std::optional<double> position = numberFrom(option.objectForKey("position").get());
    // The position travels on the tile's tag, and a fractional value truncates toward zero, so 2.7
    // becomes 2 and -1.5 becomes -1.
    tile->setTag(position ? static_cast<long>(*position) : 0);
    tile->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The 12-hour sample with its day period goes in first and is replaced only when the device
    // shows 24-hour time.
    tile->timeLabel()->setText(NSString::from(lumin::prefs::previewTimeWithDayPeriod));
    if (timeIs24Hour) {
        tile->timeLabel()->setText(NSString::from(lumin::prefs::previewTime24Hour));
    }
    return tile;
}

} // namespace

LUMNStylePickerCell::LUMNStylePickerCell() = default;
LUMNStylePickerCell::~LUMNStylePickerCell() = default;

void LUMNStylePickerCell::selectedOption(Borrowed<LUMNStyleOptionView> option) {
    SelectedOption::send(this, option.get());
}

// The style argument is not used: the row is always a default cell that its
// tiles fill.
Ref<NSObject> LUMNStylePickerCell::initWithSpecifierImpl(UITableViewCellStyle, NSString* reuse,
                                                         PSSpecifier* specifier) {
    // Super always receives the default cell style, and a failed init returns null before any view
    // is built.
    Ref<NSObject> self = InitWithStyleReuseIdentifierSpecifier::sendSuper(
        this, UITableViewCellStyleDefault, reuse, specifier);
    if (!self) {
        return nullptr;
    }
    Ref<NSBundle> bundle = bundleOfRow(specifier);
    auto options =
        specifier ? objc::cast<NSDictionary>(specifier->propertyForKey(NSString::from("options")))
                  : nullptr;
    // Asked once per cell, so every tile in the row shows the same clock format.
    const bool timeIs24Hour = NSLocaleLumin::systemTimeIs24HourFormat(NSLocale::systemLocale());

    std::vector<Ref<LUMNStyleOptionView>> tiles;
    std::vector<long long> positions;
    if (options) {
        // Dictionary order carries no meaning and the keys are ignored; tiles and positions grow
        // together, so index i of each refers to the same tile, and entries that are not
        // dictionaries add nothing.
        for (const auto& [key, value] : options->entries()) {
            auto option = objc::cast<NSDictionary>(value);
            if (!option) {
                continue;
            }
            tiles.push_back(tileFor(*option.get(), bundle.get(), timeIs24Hour, this));
            positions.push_back(tiles.back()->tag());
        }
    }
    std::vector<Ref<NSObject>> sorted;
    // Each index that tileOrder yields picks a tile from tiles, giving the left-to-right order.
    for (std::size_t index : lumin::prefs::tileOrder(positions)) {
        sorted.push_back(tiles[index]);
    }

    stackView_ = UIStackView::stackWithArrangedSubviews(NSArray::from(std::move(sorted)));
    stackView_->setAlignment(UIStackViewAlignmentCenter);
    stackView_->setAxis(UILayoutConstraintAxisHorizontal);
    // Equal widths with no spacing: three tiles in a row 375 points wide get 125 points each.
    stackView_->setDistribution(UIStackViewDistributionFillEqually);
    stackView_->setSpacing(0);
    stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView()->addSubview(stackView_);
    NSLayoutConstraint::activateConstraints(NSArray::from({
        stackView_->topAnchor()->constraintEqualToAnchor(topAnchor()),
        stackView_->leadingAnchor()->constraintEqualToAnchor(leadingAnchor()),
        stackView_->trailingAnchor()->constraintEqualToAnchor(trailingAnchor()),
        stackView_->bottomAnchor()->constraintEqualToAnchor(bottomAnchor()),
    }));

    const Ref<NSArray> arranged = stackView_->arrangedSubviews();
    for (const Ref<NSObject>& object : arranged->objects()) {
        auto tile = objc::cast<LUMNStyleOptionView>(object);
        // The stored value is read again for each tile; two tiles with equal styles would both be
        // marked, and a tile with no style never is.
        Ref<NSObject> stored = specifier ? specifier->performGetter() : nullptr;
        tile->setEnabled(tile->appearanceOption() && tile->appearanceOption()->isEqual(stored));
    }
    return self;
}

void LUMNStylePickerCell::selectedOptionImpl(LUMNStyleOptionView* option) {
    // A null option writes a null style. The setter runs before the tiles are refreshed, and every
    // arranged view that is a tile then compares itself with the new style.
    Ref<NSObject> style = option ? option->appearanceOption() : nullptr;
    if (Ref<PSSpecifier> row = specifier()) {
        row->performSetterWithValue(style);
    }
    const Ref<NSArray> arranged = stackView_->arrangedSubviews();
    for (const Ref<NSObject>& object : arranged->objects()) {
        if (auto tile = objc::cast<LUMNStyleOptionView>(object)) {
            tile->updateViewForStyle(style);
        }
    }
}
