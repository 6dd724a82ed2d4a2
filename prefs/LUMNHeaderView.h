#pragma once

#include "platform/objc/Message.h"
#include "platform/uikit/render/UITableViewHeaderFooterView.h"

class PSSpecifier;

// The banner over Lumin's root page: the row's "image", 204.8 by 102.4
// points, 40 points from the top, kept centred as the header widens.
class LUMNHeaderView : public UITableViewHeaderFooterView {
    LUMIN_OBJECT(LUMNHeaderView, UITableViewHeaderFooterView)
public:
    LUMNHeaderView();

protected:
    ~LUMNHeaderView() override;

private:
    Ref<NSObject> initWithSpecifierImpl(PSSpecifier* specifier);
    CGFloat preferredHeightForWidthImpl(CGFloat) { return 150.0; }

public:
    using InitWithSpecifier =
        objc::Message<"initWithSpecifier:", &LUMNHeaderView::initWithSpecifierImpl>;
    using PreferredHeightForWidth =
        objc::Message<"preferredHeightForWidth:", &LUMNHeaderView::preferredHeightForWidthImpl>;
};
