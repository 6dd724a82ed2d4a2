#pragma once

#include "apps/common/ReportJson.h"
#include "platform/uikit/UITraitCollection.h"

#include <optional>
#include <string>
#include <vector>

namespace lumin::springboard {
class LockScreen;
}

namespace lumin::apps {

// The colours the lock screen's views hold, read from the views themselves
// after the layout passes: what a person would see tinted.
//
// A colour is none when the view has no background colour (or no view is
// there to have one; a pattern-like colour, which has no RGB form, counts
// as none too).
struct LockScreenReport {
    using Colour = ReportColour;

    struct Notification {
        std::string app;             // the bundle identifier of the notification's app
        std::string title;           // the notification's title
        Colour material;             // the platter's material view
        std::vector<Colour> buttons; // each action button's background view, in order
    };
    struct Widget {
        std::string name;
        Colour background;       // the platter's background view
        Colour headerBackground; // its header's background view
    };
    struct Media {
        Colour material; // the media platter's material view
    };

    UIUserInterfaceStyle style = UIUserInterfaceStyleLight;
    // Top to bottom, as on screen.
    std::vector<Notification> notifications;
    std::vector<Widget> widgets;
    std::optional<Media> media; // none: no media item shown

    // The report as JSON, one entry a line:
    //
    //   {"style": "light"|"dark",
    //    "notifications": [{"app": ID, "title": T, "material": C, "buttons": [C, ...]}, ...],
    //    "widgets": [{"name": N, "background": C, "headerBackground": C}, ...],
    //    "media": {"material": C} | null}
    //
    // where C is null or {"red": R, "green": G, "blue": B, "alpha": A}, each
    // component in the shortest form that reads back as the same double (a
    // component that is not a finite number, which JSON cannot hold, is null;
    // see appendJsonColour).
    std::string toJson() const;
};

// Reads the report from the lock screen's views; the style is the one the
// cover sheet is drawn in. Main thread, as every view.
LockScreenReport reportLockScreen(const springboard::LockScreen& screen);

} // namespace lumin::apps
