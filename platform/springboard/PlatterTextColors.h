#pragma once

#include "platform/objc/NSObject.h"
#include "platform/uikit/UITraitCollection.h"

class UIColor;

namespace lumin::springboard {

// The colours of the texts on platters, which follow the interface style as
// the phone's label colours do: the main texts black in light style and white
// in dark style, the secondary ones (an app's or widget's name) the same,
// greyed by transparency.
Ref<UIColor> platterPrimaryTextColor(UIUserInterfaceStyle style);
Ref<UIColor> platterSecondaryTextColor(UIUserInterfaceStyle style);

} // namespace lumin::springboard
