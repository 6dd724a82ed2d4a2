#pragma once

class UIViewController;

// Lumin's pages tint themselves in the accent colour while on screen: the
// page's view and the navigation bar a person sees (the Settings app's,
// which holds the pane's own navigation controller).
namespace lumin::prefs {

// As the page is about to show: a colour made afresh from its components.
void tintPage(UIViewController* page);
// As it starts to leave: the bar fades back to the system's tint over a
// second.
void fadeOutBarTint(UIViewController* page);
// Once it has gone: the view takes the system's tint again.
void clearPageTint(UIViewController* page);

} // namespace lumin::prefs
