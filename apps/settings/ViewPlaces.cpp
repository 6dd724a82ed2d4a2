#include "apps/settings/ViewPlaces.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIView.h"

#include <algorithm>

namespace lumin::apps {
namespace {

void collectTiles(UIView* view, std::vector<Ref<UIView>>& tiles) {
    if (!view) {
        return;
    }
    if (view->respondsToSelector(objc::sel<"appearanceOption">())) {
        tiles.push_back(Ref<UIView>::retaining(view));
        return;
    }
    const Ref<NSArray> children = view->subviews();
    for (const Ref<NSObject>& child : children->objects()) {
        collectTiles(objc::cast<UIView>(child).get(), tiles);
    }
}

} // namespace

CGPoint originInWindow(UIView* view) {
    CGPoint origin{0, 0};
    for (Ref<UIView> at = Ref<UIView>::retaining(view); at && at->superview();
         at = at->superview()) {
        origin.x += at->frame().origin.x;
        origin.y += at->frame().origin.y;
    }
    return origin;
}

CGPoint centreInWindow(UIView* view) {
    const CGPoint origin = originInWindow(view);
    const CGSize size = view->bounds().size;
    return {origin.x + size.width / 2, origin.y + size.height / 2};
}

std::vector<Ref<UIView>> pickerTiles(UIView* root) {
    std::vector<Ref<UIView>> tiles;
    collectTiles(root, tiles);
    std::stable_sort(tiles.begin(), tiles.end(), [](const Ref<UIView>& a, const Ref<UIView>& b) {
        return originInWindow(a.get()).x < originInWindow(b.get()).x;
    });
    return tiles;
}

} // namespace lumin::apps
