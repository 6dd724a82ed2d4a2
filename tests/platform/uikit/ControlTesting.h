#pragma once

// What the control tests share: objects that record the actions and touches
// that reach them, in one log the test owns.

#include "platform/objc/Message.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWindow.h"

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace lumin::uikit_test {

// One action or touch as it arrived.
struct Heard {
    std::string who;
    std::string what;                 // the action's selector name, or the touch phase
    const NSObject* sender = nullptr; // identity only
    bool withEvent = false;
    // The sender's value then: a switch's on (1) or off (0), a slider's
    // value, 0 for anything else.
    double value = 0;
    friend bool operator==(const Heard&, const Heard&) = default;
    friend void PrintTo(const Heard& heard, std::ostream* os) {
        *os << heard.who << " " << heard.what << (heard.withEvent ? " +event" : "") << " ("
            << heard.value << ")";
    }
};
using Log = std::vector<Heard>;

// Answers an action for each control event, named after it (`down:`,
// `upInside:`, `changed:`...), and the three shapes of action (`tapped`,
// `changed:`, `changed:forEvent:`), noting each in the log.
class ActionRecorder : public NSObject {
    LUMIN_OBJECT(ActionRecorder, NSObject)
public:
    static Ref<ActionRecorder> make(std::string label, Log& log);

    std::string label;
    Log* log = nullptr;

    // Registers `<name>:` for each event, as one table.
    struct Listen {
        const char* action;
        UIControlEvents events;
    };
    void listenTo(Borrowed<UIControl> control, std::initializer_list<Listen> actions);

private:
    void note(const char* action, NSObject* sender, bool withEvent);
    void tappedImpl() { note("tapped", nullptr, false); }
    template <objc::SelectorName Name>
    void heardImpl(NSObject* sender) {
        note(Name.chars, sender, false);
    }
    void changedForEventImpl(NSObject* sender, UIEvent* event) {
        note("changed:forEvent:", sender, event != nullptr);
    }

public:
    using Tapped = objc::Message<"tapped", &ActionRecorder::tappedImpl>;
    using ChangedForEvent =
        objc::Message<"changed:forEvent:", &ActionRecorder::changedForEventImpl>;
    using Changed = objc::Message<"changed:", &ActionRecorder::heardImpl<"changed:">>;
    using Down = objc::Message<"down:", &ActionRecorder::heardImpl<"down:">>;
    using UpInside = objc::Message<"upInside:", &ActionRecorder::heardImpl<"upInside:">>;
    using UpOutside = objc::Message<"upOutside:", &ActionRecorder::heardImpl<"upOutside:">>;
    using Cancel = objc::Message<"cancel:", &ActionRecorder::heardImpl<"cancel:">>;
    using DragInside = objc::Message<"dragInside:", &ActionRecorder::heardImpl<"dragInside:">>;
    using DragOutside = objc::Message<"dragOutside:", &ActionRecorder::heardImpl<"dragOutside:">>;
    using Enter = objc::Message<"enter:", &ActionRecorder::heardImpl<"enter:">>;
    using Exit = objc::Message<"exit:", &ActionRecorder::heardImpl<"exit:">>;
};

// A view that answers `changed:` (so an action sent up the responder chain
// can reach it) and notes the touches that are passed up to it.
class ListeningView : public UIView {
    LUMIN_OBJECT(ListeningView, UIView)
public:
    static Ref<ListeningView> make(std::string label, Log& log, CGRect frame,
                                   Borrowed<UIView> parent = nullptr);

    std::string label;
    Log* log = nullptr;

private:
    void changedImpl(NSObject* sender);
    void touchImpl(NSArray* touches, UIEvent* event);

public:
    using Changed = objc::Message<"changed:", &ListeningView::changedImpl>;
    using TouchesBegan = objc::Override<UIResponder::TouchesBegan, &ListeningView::touchImpl>;
    using TouchesMoved = objc::Override<UIResponder::TouchesMoved, &ListeningView::touchImpl>;
    using TouchesEnded = objc::Override<UIResponder::TouchesEnded, &ListeningView::touchImpl>;
    using TouchesCancelled =
        objc::Override<UIResponder::TouchesCancelled, &ListeningView::touchImpl>;
};

// A finger's phase at a place in the window.
struct Finger {
    UITouchPhase phase;
    CGPoint at;
};
// Hands the phases to the window and lets the main loop deliver them.
void touch(Borrowed<UIWindow> window, std::initializer_list<Finger> phases);

} // namespace lumin::uikit_test
