/*
 * Builds the root banner in initWithSpecifier as one image view placed by a fixed frame rather
 * than by constraints, and reports a fixed height of 150 points.
 */
#include "prefs/LUMNHeaderView.h"

#include "platform/preferences/PSSpecifier.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "prefs/HeaderImage.h"

LUMIN_IMPLEMENT_CLASS(LUMNHeaderView, InitWithSpecifier, PreferredHeightForWidth)

LUMNHeaderView::LUMNHeaderView() = default;
LUMNHeaderView::~LUMNHeaderView() = default;

Ref<NSObject> LUMNHeaderView::initWithSpecifierImpl(PSSpecifier* specifier) {
    Ref<NSObject> self = init();
    if (!self) {
        return nullptr;
    }
    Ref<UIImageView> banner =
        UIImageView::imageViewWithImage(lumin::prefs::headerImage(this, specifier));
    // The frame ignores the image's own size; with no image the view still takes this place.
    banner->setFrame(CGRect{{0, 40}, {204.8, 102.4}});
    banner->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin |
                                UIViewAutoresizingFlexibleRightMargin);
    addSubview(banner);
    return self;
}
