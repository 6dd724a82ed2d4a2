/*
 * Builds the support header once, in initWithSpecifier: the row's image becomes an 80-point round
 * avatar and its "developer" text a label, side by side in a stack view that Auto Layout centres
 * horizontally and pins to the header's bottom. The public accessors only send the Objective-C
 * messages, whose Impl methods read or retain the fields, so a setter replaces a stored reference
 * without touching what is already on screen.
 */
#include "prefs/LUMNAvatarHeaderView.h"

#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSArray.h"
#include "platform/preferences/PSSpecifier.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "prefs/HeaderImage.h"

LUMIN_IMPLEMENT_CLASS(LUMNAvatarHeaderView, InitWithSpecifier, PreferredHeightForWidth,
                      HeaderImageView, SetHeaderImageView, HeaderImage, SetHeaderImage, NameLabel,
                      SetNameLabel, StackView)

namespace {
constexpr UIViewAutoresizing centredHorizontally =
    UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin;
constexpr CGFloat avatarSize = 80.0;
} // namespace

LUMNAvatarHeaderView::LUMNAvatarHeaderView() = default;
LUMNAvatarHeaderView::~LUMNAvatarHeaderView() = default;

Ref<UIView> LUMNAvatarHeaderView::headerImageView() const {
    return HeaderImageView::send(this);
}
void LUMNAvatarHeaderView::setHeaderImageView(Borrowed<UIView> view) {
    SetHeaderImageView::send(this, view.get());
}
Ref<UIImage> LUMNAvatarHeaderView::headerImage() const {
    return HeaderImage::send(this);
}
void LUMNAvatarHeaderView::setHeaderImage(Borrowed<UIImage> image) {
    SetHeaderImage::send(this, image.get());
}
Ref<UILabel> LUMNAvatarHeaderView::nameLabel() const {
    return NameLabel::send(this);
}
void LUMNAvatarHeaderView::setNameLabel(Borrowed<UILabel> label) {
    SetNameLabel::send(this, label.get());
}

Ref<NSObject> LUMNAvatarHeaderView::initWithSpecifierImpl(PSSpecifier* specifier) {
    Ref<NSObject> self = init();
    if (!self) {
        return nullptr;
    }
    // Null when the row has no "image" or no bundle is found; the image view below is still built,
    // so an empty avatar keeps its 80-point place in the stack.
    headerImage_ = lumin::prefs::headerImage(this, specifier);

    Ref<UIImageView> avatar = UIImageView::imageViewWithImage(headerImage_);
    avatar->setClipsToBounds(true);
    // Half the 80-point side gives a 40-point radius, which turns the square fixed by the
    // constraints below into a circle; clipping makes the image follow that rounded edge.
    avatar->layer()->setCornerRadius(avatarSize / 2);
    avatar->setFrame(CGRectZero);
    avatar->setAutoresizingMask(centredHorizontally);
    headerImageView_ = avatar;

    nameLabel_ = UILabel::create(CGRectZero);
    // A null specifier leaves the label without text.
    nameLabel_->setText(specifier ? specifier->textProperty("developer") : nullptr);
    nameLabel_->setTextColor(lumin::colour::UIColorLumin::luminAccentColor());
    nameLabel_->setTextAlignment(NSTextAlignmentCenter);
    nameLabel_->setFont(UIFont::systemFontOfSize(20.0, UIFontWeightRegular));
    nameLabel_->setAutoresizingMask(centredHorizontally);
    // Sizing to the text gives the label its natural width before the stack lays it out.
    nameLabel_->sizeToFit();

    stackView_ = UIStackView::stackWithArrangedSubviews(NSArray::from({avatar, nameLabel_}));
    stackView_->setAlignment(UIStackViewAlignmentCenter);
    stackView_->setAxis(UILayoutConstraintAxisHorizontal);
    stackView_->setDistribution(UIStackViewDistributionEqualSpacing);
    stackView_->setSpacing(30.0);
    // The stack is placed only by the constraints activated below, so its autoresizing mask must
    // not become competing constraints.
    stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(stackView_);

    NSLayoutConstraint::activateConstraints(NSArray::from({
        stackView_->centerXAnchor()->constraintEqualToAnchor(centerXAnchor()),
        stackView_->bottomAnchor()->constraintEqualToAnchor(bottomAnchor()),
        avatar->heightAnchor()->constraintEqualToConstant(avatarSize),
        avatar->widthAnchor()->constraintEqualToConstant(avatarSize),
    }));
    return self;
}

void LUMNAvatarHeaderView::setHeaderImageViewImpl(UIView* view) {
    headerImageView_ = Ref<UIView>::retaining(view);
}
void LUMNAvatarHeaderView::setHeaderImageImpl(UIImage* image) {
    headerImage_ = Ref<UIImage>::retaining(image);
}
void LUMNAvatarHeaderView::setNameLabelImpl(UILabel* label) {
    nameLabel_ = Ref<UILabel>::retaining(label);
}
