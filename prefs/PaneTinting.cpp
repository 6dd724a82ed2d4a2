/*
 * Sets and clears the accent tint on a page and on the navigation bar two levels up, in three
 * steps that a page calls in order as it appears and leaves.
 */
#include "prefs/PaneTinting.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIViewController.h"
#include "prefs/RootPage.h"

namespace lumin::prefs {
namespace {

Ref<UINavigationBar> outerNavigationBar(UIViewController* page) {
    Ref<UINavigationController> own = page->navigationController();
    // A missing link anywhere in the chain gives a null bar, and then no bar is touched.
    Ref<UINavigationController> outer = own ? own->navigationController() : nullptr;
    return outer ? outer->navigationBar() : nullptr;
}

} // namespace

void tintPage(UIViewController* page) {
    const PaneTint tint;
    Ref<UIColor> colour = UIColor::colorWithRed(tint.red, tint.green, tint.blue, tint.alpha);
    page->view()->setTintColor(colour);
    if (Ref<UINavigationBar> bar = outerNavigationBar(page)) {
        bar->setTintColor(colour);
    }
}

void fadeOutBarTint(UIViewController* page) {
    Ref<UINavigationBar> bar = outerNavigationBar(page);
    // The bar is captured by value, so the reference stays valid inside the animation block.
    UIView::animateWithDuration(1.0, [bar] {
        if (bar) {
            bar->setTintColor(nullptr);
        }
    });
}

void clearPageTint(UIViewController* page) {
    page->view()->setTintColor(nullptr);
}

} // namespace lumin::prefs
