#pragma once

#include "platform/objc/Message.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIView.h"

// The round badge under a style tile: a circle that always shows, and a
// checkmark over it while the tile's style is the chosen one. Both are the
// platform's template artwork, so they take the tint in force (the page's).
class LUMNStyleCheckView : public UIView {
    LUMIN_OBJECT(LUMNStyleCheckView, UIView)
public:
    LUMNStyleCheckView();

    bool selected() const;
    // Stores the flag and fades the checkmark in or out.
    void setSelected(bool selected);
    void updateSelectedState();

protected:
    ~LUMNStyleCheckView() override;

private:
    Ref<UIImageView> circleImageView_;
    Ref<UIImageView> checkmarkImageView_;
    bool selected_ = false;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    bool selectedImpl() const { return selected_; }
    void setSelectedImpl(bool selected);
    void updateSelectedStateImpl();

public:
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &LUMNStyleCheckView::initWithFrameImpl>;
    using Selected = objc::Message<"selected", &LUMNStyleCheckView::selectedImpl>;
    using SetSelected = objc::Message<"setSelected:", &LUMNStyleCheckView::setSelectedImpl>;
    using UpdateSelectedState =
        objc::Message<"updateSelectedState", &LUMNStyleCheckView::updateSelectedStateImpl>;
    using CircleImageView = objc::Field<"_circleImageView", &LUMNStyleCheckView::circleImageView_>;
    using CheckmarkImageView =
        objc::Field<"_checkmarkImageView", &LUMNStyleCheckView::checkmarkImageView_>;
};
