/*
 * Drives a Settings app on a device root: the constructor sets up the device root, locale, display
 * style, clock, window, root list and navigation controller, and `start` reads the preference
 * loader entries into the list and opens one page by tapping its row. Each command then acts like
 * a person: it finds a row on the visible page and sends touches to the window, stamped with
 * `clock_`, with `settle` run before and after so layout and queued work finish. `open` reaches a
 * page through the root list's `onOpen` and leaves any failure in `openProblem_`, which
 * `openFromList` clears before its tap and takes afterwards. `report`, `writeRender` and
 * `writeReport` describe what the window shows at that moment.
 */
#include "apps/settings/SettingsApp.h"

#include "apps/common/OutputFile.h"
#include "apps/settings/PackageListController.h"
#include "apps/settings/PreferenceBundleInfo.h"
#include "apps/settings/ViewPlaces.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/Runtime.h"
#include "platform/preferences/PSCellType.h"
#include "platform/preferences/PSListController.h"
#include "platform/preferences/PageDescription.h"
#include "platform/uikit/HapticLog.h"
#include "platform/uikit/InteractionClock.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UISlider.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/render/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

namespace lumin::apps {
namespace fs = std::filesystem;
namespace {

// The first view of the class in the tree under `view`, depth first.
template <class T>
Ref<T> findView(UIView* view) {
    // A null view gives none, so callers can pass the result of `cellOf` without checking it
    // first.
    if (!view) {
        return nullptr;
    }
    // The view itself is tested before its subviews, so a match at the top of the tree wins over
    // any match below it.
    if (auto found = objc::cast<T>(Ref<UIView>::retaining(view))) {
        return found;
    }
    Ref<NSArray> children = view->subviews();
    for (const Ref<NSObject>& child : children->objects()) {
        // A child that is not a UIView casts to null, and the null check at the top returns none
        // for it.
        if (Ref<T> found = findView<T>(objc::cast<UIView>(child).get())) {
            return found;
        }
    }
    return nullptr;
}

// Keeps a missing string (none) apart from an empty one ("").
std::optional<std::string> text(const Ref<NSString>& value) {
    return value ? std::optional<std::string>(value->utf8()) : std::nullopt;
}

// An NSNumber keeps its kind: a boolean stays a boolean, a double stays a double, and any other
// held integer type is widened to int64. A string becomes UTF-8 text; anything else, null
// included, becomes monostate.
SettingsReport::RowValue reportValue(const Ref<NSObject>& value) {
    if (auto number = objc::cast<NSNumber>(value)) {
        return std::visit(
            [](auto held) -> SettingsReport::RowValue {
                using Held = decltype(held);
                // The branch is chosen at compile time for each alternative of the number's
                // variant, so every alternative has exactly one return.
                if constexpr (std::is_same_v<Held, bool>) {
                    return held;
                } else if constexpr (std::is_same_v<Held, double>) {
                    return held;
                } else {
                    return static_cast<std::int64_t>(held);
                }
            },
            number->value());
    }
    if (auto string = objc::cast<NSString>(value)) {
        return string->utf8();
    }
    return std::monostate{};
}

SettingsReport::Colour colourOf(const Ref<UIColor>& colour) {
    return colour ? colour->components().rgba() : std::nullopt;
}

// The selector is sent only if the tile implements it, and a result that is not a UILabel gives
// none.
std::optional<std::string> labelText(UIView* tile, SEL label) {
    auto view = objc::cast<UILabel>(objc::sendIfImplemented<Ref<NSObject>()>(tile, label));
    return view ? text(view->text()) : std::nullopt;
}

// Every field is read through an optional selector, so a tile of another class still gives a
// report, with an empty label and time.
SettingsReport::Tile tileReport(UIView* tile) {
    SettingsReport::Tile entry;
    entry.style = reportValue(
        objc::sendIfImplemented<Ref<NSObject>()>(tile, objc::sel<"appearanceOption">()));
    entry.label = labelText(tile, objc::sel<"label">()).value_or("");
    entry.time = labelText(tile, objc::sel<"timeLabel">()).value_or("");
    entry.chosen = objc::sendIfImplemented<bool()>(tile, objc::sel<"enabled">());
    entry.highlighted = objc::sendIfImplemented<bool()>(tile, objc::sel<"highlighted">());
    return entry;
}

// Uses the stream's default formatting, six significant digits: 0.5 gives "0.5" and 100.0 gives
// "100".
std::string describe(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

// The device root is set first, so everything after it that reads device files reads them under
// that root.
SettingsApp::SettingsApp(const SettingsOptions& options) : options_(options) {
    foundation::DeviceRoot::set(options_.deviceRoot);
    // Before the page is made, so every formatter on it writes as asked.
    if (options_.locale) {
        foundation::setLocaleInForce(*options_.locale);
    }
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(options_.style);
    // In real time the interaction clock follows the wall clock; otherwise `clock_` alone moves
    // time forward (see `fingerTime`).
    if (options_.realTime) {
        uikit::InteractionClock::main().followRealTime();
    }
    window_ = objc::make<UIWindow>();
    window_->setFrame(UIScreen::shared().bounds());
    rootList_ = objc::make<SettingsRootList>();
    rootList_->setTitle(NSString::from("Settings"));
    // The callback holds a raw `this`, so it is valid only while this app exists.
    rootList_->onOpen = [this](const PreferenceLoaderEntry& entry) {
        open(entry);
    };
    navigation_ = objc::make<UINavigationController>();
    // The root list stays at the bottom of the stack; each opened page is pushed above it, wrapped
    // by `push`.
    navigation_->initWithRootViewController(rootList_);
}

SettingsApp::~SettingsApp() = default;

// Returns a problem for the caller, or an empty string when the page opened.
std::string SettingsApp::start() {
    PreferenceLoaderEntries found = readPreferenceLoaderEntries(options_.deviceRoot);
    // Files with problems are reported but do not stop the start; the entries that did read are
    // still listed.
    for (const std::string& problem : found.problems) {
        std::cerr << "lumin settings: " << problem << "\n";
    }
    rootList_->setEntries(found.entries);
    window_->setRootViewController(navigation_);
    // Lets the list lay out its rows, so `openFromList` can find a cell for the row it taps.
    settle();

    // `relative_path` drops the leading "/", so root "/tmp/dev" gives
    // "/tmp/dev/Library/PreferenceLoader/Preferences"; this path is only used in messages.
    const fs::path folder = options_.deviceRoot / fs::path(preferenceLoaderFolder).relative_path();
    const auto& entries = rootList_->entries();
    // With no page asked for, the entry is matched by its bundle name, not its label; an entry
    // that carries its own page has an empty bundle and never matches.
    if (!options_.open) {
        auto lumin =
            std::find_if(entries.begin(), entries.end(),
                         [](const PreferenceLoaderEntry& e) { return e.bundle == "LuminPrefs"; });
        if (lumin == entries.end()) {
            return "no entry for LuminPrefs in " + folder.string() +
                   ": is Lumin installed in this device root?";
        }
        std::string problem = openFromList(lumin->label);
        // A tap with no problem still fails when the visible controller afterwards is not a
        // settings list.
        return problem.empty() && !visiblePage() ? "Lumin's page did not open" : problem;
    }
    // Checked here, before any tap, so the message can list every label that does exist.
    if (!rootList_->indexOfLabel(*options_.open)) {
        std::string known;
        for (const PreferenceLoaderEntry& entry : entries) {
            // For entries "Lumin" and "Wi-Fi" this builds `"Lumin", "Wi-Fi"`.
            known += (known.empty() ? "" : ", ") + ("\"" + entry.label + "\"");
        }
        return "no entry labelled \"" + *options_.open + "\" in " + folder.string() + " (" +
               (known.empty() ? std::string("it has none") : "there are " + known) + ")";
    }
    return openFromList(*options_.open);
}

// A person opens a page by tapping its row on the Settings list.
std::string SettingsApp::openFromList(const std::string& label) {
    std::optional<std::size_t> index = rootList_->indexOfLabel(label);
    if (!index) {
        return "no row \"" + label + "\" on the Settings list";
    }
    Ref<UITableView> list = rootList_->table();
    const auto indexPath = NSIndexPath::indexPathForRowInSection(static_cast<long>(*index), 0);
    // A null cell gives a problem rather than a tap at some unrelated point.
    Ref<UITableViewCell> cell = list->cellForRowAtIndexPath(indexPath);
    if (!cell) {
        return "the Settings list shows no row \"" + label + "\"";
    }
    // Scrolls first, because the centre tapped next is measured after the scroll.
    bringIntoView(cell.get());
    // Cleared before the tap so that an earlier problem is not reported again; `exchange` both
    // returns the new one and empties it.
    openProblem_.clear();
    tap(centreInWindow(cell.get()));
    return std::exchange(openProblem_, {});
}

void SettingsApp::open(const PreferenceLoaderEntry& entry) {
    if (entry.carriesPage) {
        // The entry file is its own page description, beside the others.
        const fs::path file = entry.file;
        // For "/tmp/dev/Library/PreferenceLoader/Preferences/Foo/Foo.plist" under root "/tmp/dev"
        // this gives "/Library/PreferenceLoader/Preferences/Foo", and the name passed on is "Foo".
        const std::string devicePath =
            "/" + file.parent_path().lexically_relative(options_.deviceRoot).generic_string();
        openDescription(entry, file, devicePath, file.stem().string());
        return;
    }
    PreferenceBundleRead read = readPreferenceBundle(options_.deviceRoot, entry.bundle);
    const std::string bundlePath =
        std::string(preferenceBundleFolder) + "/" + entry.bundle + ".bundle";
    // Reached only when reading found no bundle and reported `withoutExecutable`; any other
    // failure goes to the next check.
    if (!read.bundle && read.withoutExecutable) {
        // A package whose page needs no code ships its bundle without a
        // library: its "Root" page with a plain list controller.
        openDescription(entry,
                        options_.deviceRoot / fs::path(bundlePath).relative_path() / "Root.plist",
                        bundlePath, "Root");
        return;
    }
    if (!read.bundle) {
        openProblem_ = read.problem;
        return;
    }
    // The path is given as the device sees it, like `bundlePath` above, not joined to
    // `deviceRoot`.
    Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from(bundlePath));
    if (!bundle || !bundle->load()) {
        openProblem_ = read.bundle->executable.string() + ": the bundle's library does not load";
        return;
    }
    // `detail` is looked up by name in the whole runtime; without it the bundle's principal class
    // is used.
    Class cls = entry.detail ? objc_getClass(entry.detail->c_str()) : bundle->principalClass();
    // The message names the class that was asked for: `detail` if present, else the principal
    // class that the bundle read gave.
    if (!cls || !objc::isSubclass(cls, UIViewController::staticClass())) {
        openProblem_ = read.bundle->folder.string() + ": no controller class \"" +
                       (entry.detail ? *entry.detail : read.bundle->principalClass) +
                       "\" in the bundle";
        return;
    }
    // Sends alloc and then init to the class object through the runtime; the cast yields null when
    // init returns nothing of the controller kind.
    auto page = objc::cast<UIViewController>(objc::send<Ref<NSObject>()>(
        objc::send<Ref<NSObject>()>(reinterpret_cast<const NSObject*>(cls), objc::sel<"alloc">())
            .get(),
        objc::sel<"init">()));
    if (!page) {
        openProblem_ = "the class \"" + std::string(class_getName(cls)) + "\" made no controller";
        return;
    }
    // The entry's label is used only when the controller set no title of its own.
    if (!page->title()) {
        page->setTitle(NSString::from(entry.label));
    }
    push(page);
}

// The page a description gives, read first so that one that does not parse
// is refused with its file and place rather than shown empty.
void SettingsApp::openDescription(const PreferenceLoaderEntry& entry, const fs::path& file,
                                  const std::string& bundlePath, const std::string& name) {
    // A description that fails to read leaves the problem from the reader, which names its file
    // and place.
    preferences::PageDescriptionRead read = preferences::readPageDescription(file);
    if (!read.page) {
        openProblem_ = read.problem;
        return;
    }
    Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from(bundlePath));
    if (!bundle) {
        openProblem_ = file.parent_path().string() + ": the page's folder is not there";
        return;
    }
    Ref<PackageListController> page = objc::make<PackageListController>();
    page->setPage(bundle, name);
    // The description's own title wins over the row's label.
    page->setTitle(NSString::from(read.page->title.value_or(entry.label)));
    push(page);
}

// Each page gets its own navigation controller, and that controller is pushed, animated, onto the
// outer one.
void SettingsApp::push(const Ref<UIViewController>& page) {
    Ref<UINavigationController> inner = objc::make<UINavigationController>();
    inner->initWithRootViewController(page);
    navigation_->pushViewController(inner, true);
}

// Null while the root list, or any controller that is not a PSListController, is visible.
Ref<PSListController> SettingsApp::visiblePage() const {
    return objc::cast<PSListController>(navigation_->visibleViewController());
}

// Searches in two passes: first by "id" across every row, then by shown name only among rows
// without an id. A row with id "sound" and name "Sound" is found by "sound" but never by "Sound".
Ref<PSSpecifier> SettingsApp::rowNamed(const std::string& name, std::string& problem) const {
    Ref<PSListController> page = visiblePage();
    if (!page) {
        problem = "the Settings list has no rows to change";
        return nullptr;
    }
    const std::vector<Ref<PSSpecifier>> rows = page->displayedSpecifiers();
    for (const Ref<PSSpecifier>& row : rows) {
        if (row->stringProperty("id") == name) {
            return row;
        }
    }
    for (const Ref<PSSpecifier>& row : rows) {
        if (!row->stringProperty("id") && text(row->name()) == name) {
            return row;
        }
    }
    problem = "no row \"" + name + "\" on the page \"" + text(page->title()).value_or("") + "\"";
    return nullptr;
}

Ref<UIView> SettingsApp::cellOf(PSSpecifier* row) const {
    Ref<PSListController> page = visiblePage();
    return page ? page->cellForSpecifier(row) : nullptr;
}

// ---- the finger ------------------------------------------------------------------------

void SettingsApp::settle() {
    // Layout runs again after the main loop goes idle, because work done by the loop can change
    // the layout.
    window_->layoutIfNeeded();
    dispatch::RunLoop::main().runUntilIdle();
    window_->layoutIfNeeded();
}

// `clock_` normally moves only through gestures; in real time it catches up to the interaction
// clock, and `max` keeps it from going backwards.
double SettingsApp::fingerTime() {
    if (options_.realTime) {
        clock_ = std::max(clock_, uikit::InteractionClock::main().now());
    }
    return clock_;
}

// The finger lands and lifts 0.1 s apart, and the next gesture starts a second later: at clock 5
// the touches are at 5 and 5.1, and the next gesture starts at 6.
void SettingsApp::tap(CGPoint at) {
    settle();
    fingerTime();
    window_->sendTouch(UITouchPhaseBegan, at, clock_);
    window_->sendTouch(UITouchPhaseEnded, at, clock_ + 0.1);
    clock_ += 1.0;
    settle();
}

// A person scrolls a row into sight before touching it: the list is swiped
// until the whole view shows between the navigation bar and the screen's
// foot, or the list goes no further.
void SettingsApp::bringIntoView(UIView* target) {
    Ref<UITableView> table;
    // Walks up the superviews to the enclosing table; a view that is in no table is left where it
    // is.
    for (Ref<UIView> at = Ref<UIView>::retaining(target); at && !table; at = at->superview()) {
        table = objc::cast<UITableView>(at);
    }
    if (!table) {
        return;
    }
    // A cap on the swipes, so a list that keeps moving without bringing the target into view
    // cannot loop forever.
    constexpr int mostSwipes = 20;
    for (int swipes = 0; swipes < mostSwipes; ++swipes) {
        settle();
        const CGPoint tableOrigin = originInWindow(table.get());
        // The visible band starts below the status bar and navigation bar, or at the table's top
        // if that is lower.
        const CGFloat top =
            std::max(tableOrigin.y, UINavigationBar::statusBarHeight + UINavigationBar::barHeight);
        const CGFloat bottom =
            std::min(tableOrigin.y + table->bounds().size.height, window_->bounds().size.height);
        const CGFloat targetTop = originInWindow(target).y;
        const CGFloat targetBottom = targetTop + target->bounds().size.height;
        CGFloat needed = 0;
        // When the target is below the band, the scroll is limited by the distance to the band's
        // top, so a target taller than the band ends with its top showing. With top 100, bottom
        // 800 and a target from 780 to 840, needed is min(40, 680) = 40.
        if (targetBottom > bottom) {
            needed = std::min(targetBottom - bottom, targetTop - top);
        } else if (targetTop < top) {
            needed = targetTop - top;
        }
        // Also stops when the band has no height, since there is nowhere to swipe.
        if (needed == 0 || bottom <= top) {
            return;
        }
        // One swipe moves at most 60% of the band: a band 700 points high allows 420.
        const CGFloat reach = (bottom - top) * 0.6;
        const CGFloat step = std::clamp(needed, -reach, reach);
        // The finger moves up by `step` across the band's middle, 12 points in from the table's
        // left edge, so the content offset should grow by about `step`.
        const CGFloat middle = (top + bottom) / 2;
        const CGFloat x = tableOrigin.x + 12;
        const CGFloat before = table->contentOffset().y;
        // A quick flick: the finger moves before a press under it could be
        // recognised, so it only scrolls.
        drag({x, middle + step / 2}, {x, middle - step / 2}, 0.03);
        // An unchanged offset means the list has reached its end, so further swipes would do
        // nothing.
        if (table->contentOffset().y == before) {
            return;
        }
    }
}

// Four touches: landing, the midpoint at a third of `duration`, the end point at two thirds, and
// the lift at `duration`; then the clock moves a second on.
void SettingsApp::drag(CGPoint from, CGPoint to, double duration) {
    settle();
    fingerTime();
    window_->sendTouch(UITouchPhaseBegan, from, clock_);
    window_->sendTouch(UITouchPhaseMoved, {(from.x + to.x) / 2, (from.y + to.y) / 2},
                       clock_ + duration / 3);
    window_->sendTouch(UITouchPhaseMoved, to, clock_ + duration * 2 / 3);
    window_->sendTouch(UITouchPhaseEnded, to, clock_ + duration);
    clock_ += 1.0;
    settle();
}

// ---- commands ----------------------------------------------------------------------------

SettingsApp::Outcome SettingsApp::execute(const SettingsCommand& command) {
    // Sends each command to the overload for its type. The outcome's first field is true only when
    // a touch or style change was made; report and render give false along with their problem.
    return std::visit([this](const auto& each) { return execute(each); }, command);
}

SettingsApp::Outcome SettingsApp::execute(const SwitchCommand& command) {
    std::string problem;
    Ref<PSSpecifier> row = rowNamed(command.row, problem);
    if (!row) {
        return {false, problem};
    }
    Ref<UISwitch> control = findView<UISwitch>(cellOf(row.get()).get());
    if (!control) {
        return {false, "the row \"" + command.row + "\" has no switch"};
    }
    // Returns a default outcome, which is not the `{true, {}}` given after a tap.
    if (control->isOn() == command.on) {
        return {}; // a finger leaves a switch that shows it already as it is
    }
    bringIntoView(control.get());
    tap(centreInWindow(control.get()));
    return {true, {}};
}

SettingsApp::Outcome SettingsApp::execute(const SlideCommand& command) {
    std::string problem;
    Ref<PSSpecifier> row = rowNamed(command.row, problem);
    if (!row) {
        return {false, problem};
    }
    Ref<UISlider> slider = findView<UISlider>(cellOf(row.get()).get());
    if (!slider) {
        return {false, "the row \"" + command.row + "\" has no slider"};
    }
    bringIntoView(slider.get());
    const double minimum = slider->minimumValue();
    const double maximum = slider->maximumValue();
    // Checked before any drag, so a value out of range moves nothing.
    if (command.value < minimum || command.value > maximum) {
        return {false, "the slider \"" + command.row + "\" goes from " + describe(minimum) +
                           " to " + describe(maximum) + ", not to " + describe(command.value)};
    }
    // The point of the track that stands for the value: the slider's own
    // mapping from points to values, searched.
    CGFloat low = 0;
    CGFloat high = slider->bounds().size.width;
    for (int step = 0; step < 40; ++step) {
        const CGFloat middle = (low + high) / 2;
        (slider->valueAtX(middle) < command.value ? low : high) = middle;
    }
    const CGPoint origin = originInWindow(slider.get());
    const CGFloat y = origin.y + slider->bounds().size.height / 2;
    // Starts on the thumb's centre, so the drag moves the thumb instead of landing on the track.
    drag({origin.x + slider->thumbCentreX(), y}, {origin.x + high, y});
    return {true, {}};
}

SettingsApp::Outcome SettingsApp::execute(const TapCommand& command) {
    // On the root list a row is found by its label and opened through `openFromList`, not looked
    // up with `rowNamed`.
    if (navigation_->visibleViewController().get() == rootList_.get()) {
        std::string problem = openFromList(command.row);
        return {problem.empty(), problem};
    }
    std::string problem;
    Ref<PSSpecifier> row = rowNamed(command.row, problem);
    if (!row) {
        return {false, problem};
    }
    if (row->cellType() == PSGroupCell) {
        return {false, "the row \"" + command.row + "\" is a group: there is nothing to tap"};
    }
    Ref<UIView> cell = cellOf(row.get());
    if (!cell) {
        return {false, "the row \"" + command.row + "\" is not shown"};
    }
    // On the row's label, clear of a control at its end.
    bringIntoView(cell.get());
    const CGPoint origin = originInWindow(cell.get());
    // Tapped 40 points in from the cell's left edge, halfway down its height.
    tap({origin.x + 40, origin.y + cell->bounds().size.height / 2});
    return {true, {}};
}

// A finger held on a tile: it lands on the tile's middle, moves to the side
// halfway through the hold if asked, and lifts when the hold is over (or the
// system cancels the touch then). The main loop's clock follows the finger,
// so a press is recognised exactly as long after landing as the hold says.
SettingsApp::Outcome SettingsApp::execute(const PressCommand& command) {
    std::string problem;
    Ref<PSSpecifier> row = rowNamed(command.row, problem);
    if (!row) {
        return {false, problem};
    }
    // Settled first, so the tiles that are counted are the ones currently laid out.
    settle();
    const std::vector<Ref<UIView>> tiles = pickerTiles(cellOf(row.get()).get());
    if (tiles.empty()) {
        return {false, "the row \"" + command.row + "\" has no tiles to press"};
    }
    // Tiles count from 1, so tile 1 is `tiles[0]`.
    if (command.tile > tiles.size()) {
        return {false, "the row \"" + command.row + "\" has " + std::to_string(tiles.size()) +
                           " tiles, so there is no tile " + std::to_string(command.tile)};
    }
    bringIntoView(tiles[command.tile - 1].get());
    const CGPoint at = centreInWindow(tiles[command.tile - 1].get());
    // Without `move`, the finger lifts at the point where it landed.
    const CGPoint lifted{at.x + command.move.value_or(0), at.y};
    fingerTime();
    window_->sendTouch(UITouchPhaseBegan, at, clock_);
    if (command.move) {
        window_->sendTouch(UITouchPhaseMoved, lifted, clock_ + command.hold / 2);
    }
    window_->sendTouch(command.cancelled ? UITouchPhaseCancelled : UITouchPhaseEnded, lifted,
                       clock_ + command.hold);
    // The next gesture starts a second after the lift.
    clock_ += command.hold + 1.0;
    settle();
    return {true, {}};
}

// One phase of a finger that the caller moves itself (a mouse on the
// studio's picture). In virtual time each phase comes a tenth of a second
// after the last; in real time it carries the moment it was read, so a held
// button holds the finger and a press is recognised while it is held.
SettingsApp::Outcome SettingsApp::execute(const TouchCommand& command) {
    using Phase = TouchCommand::Phase;
    // Every phase but Down needs a finger already down, as `fingerDown_` records.
    if (command.phase != Phase::Down && !fingerDown_) {
        return {false, "no finger is down: touch down comes first"};
    }
    if (command.phase == Phase::Down) {
        settle();
    }
    const double at = fingerTime();
    static constexpr std::pair<Phase, UITouchPhase> phases[] = {
        {Phase::Down, UITouchPhaseBegan},
        {Phase::Move, UITouchPhaseMoved},
        {Phase::Up, UITouchPhaseEnded},
        {Phase::Cancel, UITouchPhaseCancelled}};
    const auto* phase = std::find_if(std::begin(phases), std::end(phases),
                                     [&](const auto& each) { return each.first == command.phase; });
    window_->sendTouch(phase->second, {command.x, command.y}, at);
    // The finger stays down after Down or Move and is up after Up or Cancel.
    fingerDown_ = command.phase == Phase::Down || command.phase == Phase::Move;
    // While the finger is down the next phase is 0.1 s later; after a lift the gap is a second. In
    // real time `fingerTime` replaces either with the wall-clock moment if that is later.
    clock_ = fingerDown_ ? at + 0.1 : at + 1.0;
    settle();
    return {true, {}};
}

SettingsApp::Outcome SettingsApp::execute(const DisplayStyleCommand& command) {
    const UIUserInterfaceStyle style =
        command.dark ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight;
    // Asking for the style already shown changes nothing and returns a default outcome.
    if (style == options_.style) {
        return {};
    }
    options_.style = style;
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(style);
    settle();
    return {true, {}};
}

SettingsApp::Outcome SettingsApp::execute(const BackCommand&) {
    // With no back button title there is no earlier page; otherwise the tap lands 20 points from
    // the left, halfway down the navigation bar.
    if (!navigation_->navigationBar()->backButtonTitle()) {
        return {false, "there is no page to go back to"};
    }
    tap({20, UINavigationBar::statusBarHeight + UINavigationBar::barHeight / 2});
    return {true, {}};
}

SettingsApp::Outcome SettingsApp::execute(const ReloadCommand&) {
    Ref<PSListController> page = visiblePage();
    if (!page) {
        return {false, "the Settings list is no settings page to reload"};
    }
    page->reloadSpecifiers();
    settle();
    return {true, {}};
}

// Writing the report is not a change on the screen, so the outcome is false and carries only the
// writing's problem.
SettingsApp::Outcome SettingsApp::execute(const ReportCommand&) {
    std::string problem = writeReport();
    return {false, problem};
}

SettingsApp::Outcome SettingsApp::execute(const RenderCommand&) {
    if (!options_.render) {
        return {false, "no picture asked for: start with --render FILE"};
    }
    return {false, writeRender()};
}

// ---- outputs -------------------------------------------------------------------------------

SettingsReport SettingsApp::report() const {
    SettingsReport report;
    Ref<UIViewController> visible = navigation_->visibleViewController();
    report.page = visible ? text(visible->title()).value_or("") : "";
    report.style = options_.style;
    report.navigationBarTint = colourOf(navigation_->navigationBar()->ownTintColor());
    // The haptic log's count as it stands now, including impacts from before the page opened.
    report.impacts = static_cast<int>(uikit::HapticLog::main().count());
    for (const uikit::OpenedURL& opened : UIApplication::shared().openedURLs()) {
        report.opened.push_back(opened.address);
    }
    // Without a settings page, the rows are the root list's entries, each reported as a link row
    // with only its label.
    Ref<PSListController> page = visiblePage();
    if (!page) {
        report.tint = visible ? colourOf(visible->view()->ownTintColor()) : std::nullopt;
        for (const PreferenceLoaderEntry& entry : rootList_->entries()) {
            report.rows.push_back({std::nullopt, "PSLinkCell", std::nullopt, entry.label, {}, {}});
        }
        return report;
    }
    report.tint = colourOf(page->view()->ownTintColor());
    for (const Ref<PSSpecifier>& row : page->displayedSpecifiers()) {
        // Only the first row that has tiles fills `picker`; tiles on later rows are placed by
        // `addPlaces` but not described here.
        if (!report.picker) {
            const std::vector<Ref<UIView>> tiles = pickerTiles(page->cellForSpecifier(row).get());
            if (!tiles.empty()) {
                report.picker.emplace();
                for (const Ref<UIView>& tile : tiles) {
                    report.picker->push_back(tileReport(tile.get()));
                }
            }
        }
        SettingsReport::Row entry;
        entry.id = row->stringProperty("id");
        entry.cell = std::string(preferences::cellTypeName(row->cellType()));
        entry.cellClass = row->stringProperty("cellClass");
        entry.label = text(row->name());
        // A group row reports its footer; another row reports a value only when it has a "key",
        // read through its getter.
        if (row->cellType() == PSGroupCell) {
            entry.footer = row->stringProperty("footerText");
        } else if (row->stringProperty("key")) {
            entry.value = reportValue(row->performGetter());
        }
        report.rows.push_back(std::move(entry));
    }
    addPlaces(report, page.get());
    return report;
}

// Places each named row that has a cell and is not a group: its switch, else its slider, else the
// whole cell, then each of its tiles as "NAME#1", "NAME#2" and so on. A row's name is its "id", or
// else its shown name.
void SettingsApp::addPlaces(SettingsReport& report, PSListController* page) const {
    auto place = [&](std::string name, UIView* view) {
        const CGPoint origin = originInWindow(view);
        const CGSize size = view->bounds().size;
        report.places.push_back({std::move(name), origin.x, origin.y, size.width, size.height});
    };
    for (const Ref<PSSpecifier>& row : page->displayedSpecifiers()) {
        std::optional<std::string> name = row->stringProperty("id");
        if (!name) {
            name = text(row->name());
        }
        Ref<UIView> cell = page->cellForSpecifier(row);
        if (!name || !cell || row->cellType() == PSGroupCell) {
            continue;
        }
        Ref<UIView> control = findView<UISwitch>(cell.get());
        if (!control) {
            control = findView<UISlider>(cell.get());
        }
        place(*name, control ? control.get() : cell.get());
        const std::vector<Ref<UIView>> tiles = pickerTiles(cell.get());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            place(*name + "#" + std::to_string(i + 1), tiles[i].get());
        }
    }
}

std::string SettingsApp::writeRender() const {
    if (!options_.render) {
        return {};
    }
    // Lays out first, so the picture shows the current frames and not ones from before the last
    // change.
    window_->layoutIfNeeded();
    // In live mode a picture follows every change: written for speed (a
    // larger file, the same pixels), as the SpringBoard stand-in's.
    auto written = renderer_.writePng(window_, *options_.render,
                                      options_.live ? uikit::PngCompression::fast
                                                    : uikit::PngCompression::compact);
    return written ? std::string() : written.error().message;
}

std::string SettingsApp::writeReport() const {
    // Without a report file the path given is "-".
    return writeOutputFile(options_.report.value_or("-"), report().toJson());
}

std::vector<std::string> SettingsApp::writeOutputs() const {
    std::vector<std::string> problems;
    // Only outputs that were asked for are written, the picture before the report, and empty
    // problems are dropped.
    for (std::string problem : {options_.render ? writeRender() : std::string(),
                                options_.report ? writeReport() : std::string()}) {
        if (!problem.empty()) {
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}

} // namespace lumin::apps
