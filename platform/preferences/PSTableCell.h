#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSSpecifier.h"
#include "platform/uikit/render/UITableViewCell.h"

// The cell of one settings row. It is made with its row
// (`initWithStyle:reuseIdentifier:specifier:`) and filled in from it by
// `refreshCellContentsWithSpecifier:`, which the list controller sends again
// whenever it fills the cell in; `setValue:` shows what the row's getter
// answered. Subclasses named by a row's "cellClass" override these.
class PSTableCell : public UITableViewCell {
    LUMIN_OBJECT(PSTableCell, UITableViewCell)
public:
    PSTableCell();

    // The style a row of the kind is shown in.
    static UITableViewCellStyle cellStyleForType(PSCellType type);

    Ref<NSObject> initWithStyleReuseIdentifierSpecifier(UITableViewCellStyle style,
                                                        Borrowed<NSString> reuseIdentifier,
                                                        Borrowed<PSSpecifier> specifier);
    Ref<PSSpecifier> specifier() const;
    void setSpecifier(Borrowed<PSSpecifier> specifier);
    void refreshCellContentsWithSpecifier(Borrowed<PSSpecifier> specifier);
    Ref<NSObject> value() const;
    void setValue(Borrowed<NSObject> value);

protected:
    ~PSTableCell() override;

private:
    Ref<PSSpecifier> specifier_;
    Ref<NSObject> value_;

    Ref<NSObject> initWithSpecifierImpl(UITableViewCellStyle style, NSString* reuseIdentifier,
                                        PSSpecifier* specifier);
    Ref<PSSpecifier> specifierImpl() const { return specifier_; }
    void setSpecifierImpl(PSSpecifier* specifier);
    void refreshImpl(PSSpecifier* specifier);
    Ref<NSObject> valueImpl() const { return value_; }
    void setValueImpl(NSObject* value);

public:
    using InitWithStyleReuseIdentifierSpecifier =
        objc::Message<"initWithStyle:reuseIdentifier:specifier:",
                      &PSTableCell::initWithSpecifierImpl>;
    using Specifier = objc::Message<"specifier", &PSTableCell::specifierImpl>;
    using SetSpecifier = objc::Message<"setSpecifier:", &PSTableCell::setSpecifierImpl>;
    using RefreshCellContentsWithSpecifier =
        objc::Message<"refreshCellContentsWithSpecifier:", &PSTableCell::refreshImpl>;
    using Value = objc::Message<"value", &PSTableCell::valueImpl>;
    using SetValue = objc::Message<"setValue:", &PSTableCell::setValueImpl>;
};
