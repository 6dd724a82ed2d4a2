/*
 * Tests delivery through the shared default NSNotificationCenter, using a test observer class
 * whose methods append lines to the global list 'delivered'. Observers register selectors of three
 * shapes: one with no argument, one taking an NSNotification and one taking any object. The
 * recorded lines show which methods ran and in what order. Other cases cover filtering by name and
 * sender, duplicate registrations, registering during delivery, released observers and removal by
 * name.
 */
#include "platform/foundation/NSNotification.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Shared by every Listener and every test below; a test clears it before each post whose output it
// checks separately.
std::vector<std::string> delivered;

// An observer with both shapes of method a centre may call.
class Listener : public NSObject {
    LUMIN_OBJECT(Listener, NSObject)
public:
    std::string label;
    // When set, the next noted: call registers this observer for ping on "n" and then clears the
    // pointer, so the extra registration happens only once.
    NSNotificationCenter* registerDuringDelivery = nullptr;

private:
    void ping() { delivered.push_back(label + " ping"); }
    // Declared for any object, as observers often are.
    void seen(NSObject* object) {
        // The cast yields null when the argument is not a notification, and that case is recorded
        // as "?".
        auto notification = objc::cast<NSNotification>(object);
        delivered.push_back(label + " seen " + (notification ? notification->name()->utf8() : "?"));
    }
    void noted(NSNotification* notification) {
        delivered.push_back(label + " noted " + notification->name()->utf8());
        if (registerDuringDelivery) {
            // Registering from inside a handler makes the centre's list change during its own
            // post.
            registerDuringDelivery->addObserver(this, objc::sel<"ping">(), NSString::from("n"),
                                                nullptr);
            registerDuringDelivery = nullptr;
        }
    }

public:
    using Ping = objc::Message<"ping", &Listener::ping>;
    using Seen = objc::Message<"seen:", &Listener::seen>;
    using Noted = objc::Message<"noted:", &Listener::noted>;
};

// Registers the class under the name "TestListener" and exposes the three methods under the
// selectors ping, seen: and noted:.
LUMIN_DEFINE_CLASS_NAMED(Listener, "TestListener", Ping, Seen, Noted)

Ref<Listener> listener(const std::string& label) {
    Ref<Listener> made = objc::make<Listener>();
    made->label = label;
    return made;
}

} // namespace

TEST(NotificationCenter, DeliversByNameAndSenderToEachShapeOfSelector) {
    auto center = NSNotificationCenter::defaultCenter();
    auto a = listener("a");
    auto b = listener("b");
    auto sender = listener("sender");
    center->addObserver(a, objc::sel<"ping">(), NSString::from("n"), nullptr);
    // b's noted: is filtered by sender, so it fires only for posts from sender.
    center->addObserver(b, objc::sel<"noted:">(), NSString::from("n"), sender);
    center->addObserver(b, objc::sel<"ping">(), nullptr, nullptr); // every name

    // Without a sender, b's noted: stays silent. The two pings arrive in the order their observers
    // registered.
    center->postNotificationName(NSString::from("n"), nullptr);
    EXPECT_EQ(delivered, (std::vector<std::string>{"a ping", "b ping"}));
    delivered.clear();
    // With the sender given, b's noted: fires, and it lands between a's ping and b's catch-all
    // ping, following registration order.
    center->postNotificationName(NSString::from("n"), sender);
    EXPECT_EQ(delivered, (std::vector<std::string>{"a ping", "b noted n", "b ping"}));
    delivered.clear();
    center->postNotificationName(NSString::from("other"), nullptr);
    EXPECT_EQ(delivered, (std::vector<std::string>{"b ping"}));
}

TEST(NotificationCenter, HandsTheNotificationToAMethodThatTakesAnyObject) {
    auto center = NSNotificationCenter::defaultCenter();
    auto c = listener("c");
    center->addObserver(c, objc::sel<"seen:">(), NSString::from("n"), nullptr);
    center->postNotificationName(NSString::from("n"), nullptr);
    EXPECT_EQ(delivered, (std::vector<std::string>{"c seen n"}));
}

TEST(NotificationCenter, NeverCallsAnObserverThatHasGone) {
    auto center = NSNotificationCenter::defaultCenter();
    auto staying = listener("staying");
    center->addObserver(staying, objc::sel<"ping">(), NSString::from("n"), nullptr);
    {
        // going is released at the end of this block while it is still registered. The expectation
        // below requires that the centre never call it after that.
        auto going = listener("going");
        center->addObserver(going, objc::sel<"ping">(), NSString::from("n"), nullptr);
    }
    center->postNotificationName(NSString::from("n"), nullptr);
    EXPECT_EQ(delivered, (std::vector<std::string>{"staying ping"}));
}

TEST(NotificationCenter, CountsRepeatedRegistrationsAndRegistrationsDuringDelivery) {
    auto center = NSNotificationCenter::defaultCenter();
    auto twice = listener("twice");
    center->addObserver(twice, objc::sel<"ping">(), NSString::from("n"), nullptr);
    center->addObserver(twice, objc::sel<"ping">(), NSString::from("n"), nullptr);
    // The two identical registrations are counted separately, so each post calls ping twice.
    EXPECT_EQ(center->registrationCount(twice.get(), "n"), 2u);

    auto late = listener("late");
    late->registerDuringDelivery = center.get();
    center->addObserver(late, objc::sel<"noted:">(), NSString::from("n"), nullptr);
    // late's ping, registered during this post, is not called until the next one.
    center->postNotificationName(NSString::from("n"), nullptr);
    // The registration made during delivery counts from the next post on.
    EXPECT_EQ(delivered, (std::vector<std::string>{"twice ping", "twice ping", "late noted n"}));
    delivered.clear();
    // Given only the observer, removal drops every registration it has, the duplicate included.
    center->removeObserver(twice);
    center->postNotificationName(NSString::from("n"), nullptr);
    // late now answers with noted: and with the ping it registered during the previous post.
    EXPECT_EQ(delivered, (std::vector<std::string>{"late noted n", "late ping"}));
}

TEST(NotificationCenter, RemovesAnObserversRegistrationsForOneName) {
    auto center = NSNotificationCenter::defaultCenter();
    auto observer = listener("o");
    center->addObserver(observer, objc::sel<"ping">(), NSString::from("n"), nullptr);
    center->addObserver(observer, objc::sel<"ping">(), NSString::from("n"), nullptr);
    center->addObserver(observer, objc::sel<"noted:">(), NSString::from("m"), nullptr);
    // Only the two "n" registrations go; the noted: registration for "m" remains.
    center->removeObserver(observer, NSString::from("n"), nullptr);
    center->postNotificationName(NSString::from("n"), nullptr);
    center->postNotificationName(NSString::from("m"), nullptr);
    EXPECT_EQ(delivered, (std::vector<std::string>{"o noted m"}));
}
