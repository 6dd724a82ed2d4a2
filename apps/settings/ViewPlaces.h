#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Ref.h"

#include <vector>

class UIView;

// Where a finger finds things on the Settings app's screen.
namespace lumin::apps {

// Where the view's bounds start, and their middle, in its window's
// coordinates.
CGPoint originInWindow(UIView* view);
CGPoint centreInWindow(UIView* view);

// The tiles of a picker under the view (those that carry a style, answering
// `appearanceOption`), left to right on the screen.
std::vector<Ref<UIView>> pickerTiles(UIView* root);

} // namespace lumin::apps
