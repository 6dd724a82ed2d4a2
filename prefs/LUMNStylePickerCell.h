#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSTableCell.h"
#include "platform/uikit/UIStackView.h"

class LUMNStyleOptionView;

// The appearance style row: the styles of the row's "options" side by side
// as tiles, left to right by their "position", sharing the row's width; the
// tile of the stored style carries the checkmark. Choosing a tile writes its
// style through the row's setter and moves the checkmark to it.
class LUMNStylePickerCell : public PSTableCell {
    LUMIN_OBJECT(LUMNStylePickerCell, PSTableCell)
public:
    LUMNStylePickerCell();

    // The tile's delegate message: chooses the tile's style.
    void selectedOption(Borrowed<LUMNStyleOptionView> option);

protected:
    ~LUMNStylePickerCell() override;

private:
    Ref<UIStackView> stackView_;

    Ref<NSObject> initWithSpecifierImpl(UITableViewCellStyle style, NSString* reuseIdentifier,
                                        PSSpecifier* specifier);
    void selectedOptionImpl(LUMNStyleOptionView* option);

public:
    using InitWithStyleReuseIdentifierSpecifier =
        objc::Override<PSTableCell::InitWithStyleReuseIdentifierSpecifier,
                       &LUMNStylePickerCell::initWithSpecifierImpl>;
    using SelectedOption =
        objc::Message<"selectedOption:", &LUMNStylePickerCell::selectedOptionImpl>;
    using StackView = objc::Field<"_stackView", &LUMNStylePickerCell::stackView_>;
};
