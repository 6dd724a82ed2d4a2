#pragma once

#include "apps/settings/SettingsCommand.h"
#include "apps/settings/SettingsInput.h"
#include "apps/settings/SettingsReport.h"
#include "apps/settings/SettingsRootList.h"
#include "platform/objc/Ref.h"
#include "platform/uikit/render/ViewRenderer.h"

#include <string>

class PSListController;
class PSSpecifier;
class UINavigationController;
class UIView;
class UIViewController;
class UIWindow;

namespace lumin::apps {

// The Settings app stand-in: a window with the Settings navigation
// controller, whose first page lists the preference-loader entries of the
// device root. Opening an entry loads its bundle and pushes the bundle's
// controller, inside a navigation controller of its own, onto the Settings
// one. Every command is carried out as a finger would: touches given to the
// window at the place of the row or control, on the main loop's clock.
//
// Main thread only.
class SettingsApp {
public:
    explicit SettingsApp(const SettingsOptions& options);
    ~SettingsApp();

    // Shows the root list and opens from it the page of the entry the
    // options name (Lumin's when they name none). A problem (no such entry,
    // a bundle that does not load, a page description that does not parse)
    // is said in the answer.
    std::string start();

    struct Outcome {
        bool changed = false; // the page or a value may look different now
        std::string problem;  // why the command could not be carried out
    };
    Outcome execute(const SettingsCommand& command);

    // The page on top and its rows as the report describes them.
    SettingsReport report() const;
    // Writes the picture and the report asked for; the problems, if any.
    std::vector<std::string> writeOutputs() const;
    std::string writeRender() const;
    std::string writeReport() const;

    const Ref<UIWindow>& window() const { return window_; }
    // Whether a finger given by `touch` commands is on the screen.
    bool fingerDown() const { return fingerDown_; }

private:
    Outcome execute(const SwitchCommand& command);
    Outcome execute(const SlideCommand& command);
    Outcome execute(const TapCommand& command);
    Outcome execute(const PressCommand& command);
    Outcome execute(const TouchCommand& command);
    Outcome execute(const DisplayStyleCommand& command);
    Outcome execute(const BackCommand& command);
    Outcome execute(const ReloadCommand& command);
    Outcome execute(const ReportCommand& command);
    Outcome execute(const RenderCommand& command);
    Outcome execute(const QuitCommand&) { return {}; }
    Outcome execute(const NoCommand&) { return {}; }

    // Taps the root list's row with the label; the problem opening it, if any.
    std::string openFromList(const std::string& label);
    void open(const PreferenceLoaderEntry& entry);
    void openDescription(const PreferenceLoaderEntry& entry, const std::filesystem::path& file,
                         const std::string& bundlePath, const std::string& name);
    void push(const Ref<UIViewController>& page);
    Ref<PSListController> visiblePage() const;
    Ref<PSSpecifier> rowNamed(const std::string& name, std::string& problem) const;
    Ref<UIView> cellOf(PSSpecifier* row) const;
    // A finger's tap, or a press that moves, in window coordinates.
    void tap(CGPoint at);
    // A press that moves from `from` to `to` over `duration` seconds.
    void drag(CGPoint from, CGPoint to, double duration = 0.3);
    void bringIntoView(UIView* view);
    void settle();
    // The time a finger's next phase carries: the app's own count in virtual
    // time, never behind the clock when it follows real time.
    double fingerTime();
    void addPlaces(SettingsReport& report, PSListController* page) const;

    SettingsOptions options_;
    Ref<UIWindow> window_;
    Ref<SettingsRootList> rootList_;
    Ref<UINavigationController> navigation_;
    std::string openProblem_;
    double clock_ = 1.0;
    // Kept from one picture to the next, with the scaled images it holds.
    mutable uikit::ViewRenderer renderer_;
    bool fingerDown_ = false; // between `touch down` and its `touch up`
};

} // namespace lumin::apps
