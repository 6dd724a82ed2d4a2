/*
 * Declares the support header view: public accessors for the avatar view, its image and the name
 * label, private Impl methods that do the work, and message aliases that bind each Objective-C
 * selector to its Impl method, with StackView exposing stackView_ as the instance variable
 * _stackView.
 */
#pragma once

#include "platform/objc/Message.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"
#include "platform/uikit/render/UITableViewHeaderFooterView.h"

class PSSpecifier;

// The header of the support page: the developer's avatar (the row's
// "image") as an 80-point circle, with their name (the row's "developer")
// 30 points to its right in the accent colour, centred on the header's
// bottom edge.
class LUMNAvatarHeaderView : public UITableViewHeaderFooterView {
    LUMIN_OBJECT(LUMNAvatarHeaderView, UITableViewHeaderFooterView)
public:
    LUMNAvatarHeaderView();

    // Each accessor sends its selector to the object rather than touching the field, so every call
    // goes through the Objective-C runtime to the matching Impl method.
    Ref<UIView> headerImageView() const;
    void setHeaderImageView(Borrowed<UIView> view);
    Ref<UIImage> headerImage() const;
    void setHeaderImage(Borrowed<UIImage> image);
    Ref<UILabel> nameLabel() const;
    void setNameLabel(Borrowed<UILabel> label);

protected:
    ~LUMNAvatarHeaderView() override;

private:
    // Holds the avatar and the name label; it is set only by initWithSpecifier and has no setter.
    Ref<UIStackView> stackView_;
    Ref<UIView> headerImageView_;
    Ref<UIImage> headerImage_;
    Ref<UILabel> nameLabel_;

    Ref<NSObject> initWithSpecifierImpl(PSSpecifier* specifier);
    // The header asks for 115 points of height at every width.
    CGFloat preferredHeightForWidthImpl(CGFloat) { return 115.0; }
    Ref<UIView> headerImageViewImpl() const { return headerImageView_; }
    void setHeaderImageViewImpl(UIView* view);
    Ref<UIImage> headerImageImpl() const { return headerImage_; }
    void setHeaderImageImpl(UIImage* image);
    Ref<UILabel> nameLabelImpl() const { return nameLabel_; }
    void setNameLabelImpl(UILabel* label);

public:
    using InitWithSpecifier =
        objc::Message<"initWithSpecifier:", &LUMNAvatarHeaderView::initWithSpecifierImpl>;
    using PreferredHeightForWidth =
        objc::Message<"preferredHeightForWidth:",
                      &LUMNAvatarHeaderView::preferredHeightForWidthImpl>;
    using HeaderImageView =
        objc::Message<"headerImageView", &LUMNAvatarHeaderView::headerImageViewImpl>;
    using SetHeaderImageView =
        objc::Message<"setHeaderImageView:", &LUMNAvatarHeaderView::setHeaderImageViewImpl>;
    using HeaderImage = objc::Message<"headerImage", &LUMNAvatarHeaderView::headerImageImpl>;
    using SetHeaderImage =
        objc::Message<"setHeaderImage:", &LUMNAvatarHeaderView::setHeaderImageImpl>;
    using NameLabel = objc::Message<"nameLabel", &LUMNAvatarHeaderView::nameLabelImpl>;
    using SetNameLabel = objc::Message<"setNameLabel:", &LUMNAvatarHeaderView::setNameLabelImpl>;
    using StackView = objc::Field<"_stackView", &LUMNAvatarHeaderView::stackView_>;
};
