/*
 * Draws the check badge as two overlapping template image views, the circle added first so the
 * checkmark lies on top. setSelected stores the flag and calls updateSelectedState, which animates
 * only the checkmark's alpha between 0 and 1 over checkmarkDuration.
 */
#include "prefs/LUMNStyleCheckView.h"

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIImage.h"
#include "prefs/StylePicker.h"

LUMIN_IMPLEMENT_CLASS(LUMNStyleCheckView, InitWithFrame, Selected, SetSelected, UpdateSelectedState,
                      CircleImageView, CheckmarkImageView)

namespace {

// One of the platform's images as a template, in a view of its own size.
Ref<UIImageView> templateImageView(std::string_view kitImageName) {
    // When no image of that name exists, the view is built with no image.
    Ref<UIImage> image = UIImage::kitImageNamed(NSString::from(kitImageName));
    Ref<UIImageView> view = UIImageView::imageViewWithImage(
        image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->sizeToFit();
    return view;
}

} // namespace

LUMNStyleCheckView::LUMNStyleCheckView() = default;
LUMNStyleCheckView::~LUMNStyleCheckView() = default;

bool LUMNStyleCheckView::selected() const {
    return Selected::send(this);
}
void LUMNStyleCheckView::setSelected(bool selected) {
    SetSelected::send(this, selected);
}
void LUMNStyleCheckView::updateSelectedState() {
    UpdateSelectedState::send(this);
}

Ref<NSObject> LUMNStyleCheckView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    circleImageView_ = templateImageView("UIRemoveControlMultiNotCheckedImage.png");
    addSubview(circleImageView_);
    checkmarkImageView_ = templateImageView("UITintedCircularButtonCheckmark.png");
    addSubview(checkmarkImageView_);
    // selected_ starts false, so a new badge normally shows only the circle until setSelected is
    // called; no animation runs here.
    checkmarkImageView_->setAlpha(selected() ? 1.0 : 0.0);
    return self;
}

void LUMNStyleCheckView::setSelectedImpl(bool selected) {
    selected_ = selected;
    updateSelectedState();
}

void LUMNStyleCheckView::updateSelectedStateImpl() {
    // The block holds its own reference to the checkmark and the alpha chosen now, so the view
    // stays alive while it animates.
    const Ref<UIImageView> checkmark = checkmarkImageView_;
    const double alpha = selected() ? 1.0 : 0.0;
    UIView::animateWithDuration(lumin::prefs::checkmarkDuration, [checkmark, alpha] {
        if (checkmark) {
            checkmark->setAlpha(alpha);
        }
    });
}
