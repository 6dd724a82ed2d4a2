/*
 * Tests PSSpecifier in four areas: its property dictionary, how its identifier is derived, its
 * group-row factories, and how getter and setter calls reach its target. textOf turns any result
 * into a comparable string, so every check compares text instead of objects. ValueKeeper is
 * registered as a runtime class answering four selectors. It serves reads from a map keyed by row
 * identifier and logs every setter call with the row it received. Each test builds fresh rows, and
 * the table-driven tests put each case under SCOPED_TRACE so a failure names its case.
 */
#include "platform/preferences/PSSpecifier.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Nil becomes "(nil)", strings their UTF-8, and numbers "#" plus std::to_string of the double, so
// 3 reads "#3.000000" and true reads "#1.000000". Any other object becomes "(object)". Strings are
// tested before numbers, so text is never shown as a number.
std::string textOf(const Ref<NSObject>& object) {
    if (!object) {
        return "(nil)";
    }
    if (auto text = objc::cast<NSString>(object)) {
        return text->utf8();
    }
    if (auto number = objc::cast<NSNumber>(object)) {
        return "#" + std::to_string(number->doubleValue());
    }
    return "(object)";
}

// A row's owner that keeps values by row identifier, answering both the
// usual getter and setter and a pair of its own.
class ValueKeeper : public NSObject {
    LUMIN_OBJECT(ValueKeeper, NSObject)
public:
    // Keyed by the UTF-8 of a row's identifier; a key that is absent reads as nullptr.
    std::map<std::string, Ref<NSObject>> values;
    // One logged setter call. The defaulted equality and PrintTo let gtest compare these records
    // and print them readably.
    struct Write {
        std::string how; // which setter
        std::string row;
        std::string value;
        // The row the setter was handed; the test compares this address with its own row. It is
        // not owned.
        const PSSpecifier* specifier = nullptr;
        friend bool operator==(const Write&, const Write&) = default;
        friend void PrintTo(const Write& write, std::ostream* os) {
            *os << write.how << " " << write.row << " = " << write.value;
        }
    };
    // Setter calls in arrival order; the values test turns them into "how row = value" strings.
    std::vector<Write> writes;

private:
    // A null row, or one with no identifier, looks up the empty key, which no test fills, so the
    // read gives nullptr.
    Ref<NSObject> readImpl(PSSpecifier* row) {
        auto found = values.find(row && row->identifier() ? row->identifier()->utf8() : "");
        return found == values.end() ? nullptr : found->second;
    }
    // Prefixes "own:" to the usual read, so a stored "on" comes back as "own:on" and a test can
    // tell which getter ran.
    Ref<NSObject> readOwnImpl(PSSpecifier* row) {
        return NSString::from("own:" + textOf(readImpl(row)));
    }
    // Logs the setter label, the row's identifier or "(none)", and the value's text. The borrowed
    // value pointer is wrapped with Ref::retaining so that textOf can take it.
    void note(const char* how, NSObject* value, PSSpecifier* row) {
        writes.push_back({how, row && row->identifier() ? row->identifier()->utf8() : "(none)",
                          textOf(Ref<NSObject>::retaining(value)), row});
    }
    // Both setters share note and differ only in the label that the expectations match.
    void writeImpl(NSObject* value, PSSpecifier* row) { note("setPreferenceValue", value, row); }
    void writeOwnImpl(NSObject* value, PSSpecifier* row) { note("storeValue", value, row); }

public:
    using Read = objc::Message<"readPreferenceValue:", &ValueKeeper::readImpl>;
    using Write_ = objc::Message<"setPreferenceValue:specifier:", &ValueKeeper::writeImpl>;
    using ReadOwn = objc::Message<"valueForRow:", &ValueKeeper::readOwnImpl>;
    using WriteOwn = objc::Message<"storeValue:forRow:", &ValueKeeper::writeOwnImpl>;
};
// Registers the class under the runtime name "TestValueKeeper" with all four messages, so those
// selectors dispatch to the Impl methods. The alias is Write_ because Write already names the
// record struct.
LUMIN_DEFINE_CLASS_NAMED(ValueKeeper, "TestValueKeeper", ValueKeeper::Read, ValueKeeper::Write_,
                         ValueKeeper::ReadOwn, ValueKeeper::WriteOwn)

TEST(PSSpecifierProperties, SetReadRemoveAndReplace) {
    // The row has no target; only its properties are used here.
    Ref<PSSpecifier> row = PSSpecifier::make(NSString::from("Enabled"), nullptr, PSSwitchCell);
    const auto key = NSString::from("key");
    const auto defaults = NSString::from("defaults");

    // setPropertyForKey takes the value first and the key second.
    row->setPropertyForKey(NSString::from("enabled"), key);
    row->setPropertyForKey(NSString::from("com.example.prefs"), defaults);
    EXPECT_EQ(textOf(row->propertyForKey(key)), "enabled");
    // stringProperty takes a plain C string key and gives the text directly.
    EXPECT_EQ(row->stringProperty("defaults"), "com.example.prefs");

    // nil for a value removes the key; a nil key is ignored.
    row->setPropertyForKey(nullptr, defaults);
    // A nil value removed the key, so the lookup now comes back empty.
    EXPECT_FALSE(row->propertyForKey(defaults));
    row->setPropertyForKey(NSString::from("lost"), nullptr);
    // The nil key stored nothing, so a nil lookup finds nothing either.
    EXPECT_FALSE(row->propertyForKey(nullptr));

    row->removePropertyForKey(key);
    EXPECT_FALSE(row->propertyForKey(key));
    EXPECT_FALSE(row->stringProperty("key"));

    // A non-text property is no string property.
    row->setPropertyForKey(NSNumber::numberWithInt(3), NSString::from("max"));
    // stringProperty is empty for any value that is not a string, even when a value is present.
    EXPECT_FALSE(row->stringProperty("max"));
    EXPECT_EQ(textOf(row->propertyForKey(NSString::from("max"))), "#3.000000");

    // Replacing takes a copy: later changes to the given dictionary do not
    // reach the row, and keys the row had before are gone.
    Ref<NSMutableDictionary> given = NSMutableDictionary::dictionary();
    given->setObjectForKey(NSString::from("opacity"), "key");
    // The row now holds its own copy of given's single entry.
    row->setProperties(given);
    given->setObjectForKey(NSString::from("changed"), "key");
    given->setObjectForKey(NSString::from("added"), "label");
    EXPECT_EQ(row->stringProperty("key"), "opacity");
    EXPECT_FALSE(row->stringProperty("label"));
    // "max" was set before the replacement and does not survive it.
    EXPECT_FALSE(row->propertyForKey(NSString::from("max")));
}

// The identifier is the "id" property when it is text, and otherwise the name.
TEST(PSSpecifierIdentity, TheIdPropertyOrElseTheName) {
    struct Case {
        const char* name;
        const char* label; // nullptr for none
        std::function<void(PSSpecifier&)> change;
        std::string identifier;
    };
    // "(nil)" is expected when the row has neither a name nor a text id. The id-removed case shows
    // that setIdentifier writes the same "id" property.
    const Case cases[] = {
        {"a name only", "Enabled", [](PSSpecifier&) {}, "Enabled"},
        {"neither", nullptr, [](PSSpecifier&) {}, "(nil)"},
        {"an id property", "Enabled",
         [](PSSpecifier& row) {
             row.setPropertyForKey(NSString::from("enabledSwitch"), NSString::from("id"));
         },
         "enabledSwitch"},
        {"setIdentifier", "Enabled",
         [](PSSpecifier& row) { row.setIdentifier(NSString::from("viaSetter")); }, "viaSetter"},
        {"an id that is not text", "Enabled",
         [](PSSpecifier& row) {
             // A numeric id is ignored, so the identifier falls back to the name "Enabled".
             row.setPropertyForKey(NSNumber::numberWithInt(4), NSString::from("id"));
         },
         "Enabled"},
        {"an id removed again", "Enabled",
         [](PSSpecifier& row) {
             row.setIdentifier(NSString::from("gone"));
             row.removePropertyForKey(NSString::from("id"));
         },
         "Enabled"},
        {"renamed", "Enabled", [](PSSpecifier& row) { row.setName(NSString::from("On")); }, "On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PSSpecifier> row =
            PSSpecifier::make(c.label ? NSString::from(c.label) : nullptr, nullptr, PSSwitchCell);
        // Each change runs after construction, on a fresh row, so cases cannot leak into one
        // another.
        c.change(*row.get());
        EXPECT_EQ(textOf(row->identifier()), c.identifier);
    }
    // setIdentifier is the "id" property.
    Ref<PSSpecifier> row = PSSpecifier::make(NSString::from("Enabled"), nullptr, PSSwitchCell);
    row->setIdentifier(NSString::from("viaSetter"));
    EXPECT_EQ(row->stringProperty("id"), "viaSetter");
}

TEST(PSSpecifierGroups, AGroupRowHasTheGroupKindAndItsName) {
    Ref<PSSpecifier> named = PSSpecifier::groupSpecifierWithName(NSString::from("Look"));
    Ref<PSSpecifier> empty = PSSpecifier::emptyGroupSpecifier();
    EXPECT_EQ(named->cellType(), PSGroupCell);
    EXPECT_EQ(textOf(named->name()), "Look");
    EXPECT_EQ(empty->cellType(), PSGroupCell);
    EXPECT_FALSE(empty->name());
    // Each factory call builds a new row; two calls with the same name are separate objects.
    EXPECT_NE(named.get(), PSSpecifier::groupSpecifierWithName(NSString::from("Look")).get());
}

// The getter and setter reach the row's target, with the row; a target that
// does not answer them, or is gone, reads nothing and takes nothing.
TEST(PSSpecifierValues, GetterAndSetterGoToTheTargetWithTheRow) {
    struct Case {
        const char* name;
        const char* getter; // nullptr: the usual pair
        const char* setter;
        bool keeperTarget; // else a plain NSObject
        // When true, every strong reference is dropped before the row is called.
        bool releaseTarget;
        std::string read;
        std::vector<std::string> writes; // "how row = value"
    };
    // The boolean value true renders as "#1.000000" in every expected write. A target that does
    // not answer the selectors gives "(nil)" and no writes.
    const Case cases[] = {
        {"the usual pair",
         nullptr,
         nullptr,
         true,
         false,
         "on",
         {"setPreferenceValue enabled = #1.000000"}},
        {"a pair of the target's own",
         "valueForRow:",
         "storeValue:forRow:",
         true,
         false,
         "own:on",
         {"storeValue enabled = #1.000000"}},
        {"a pair the target does not answer",
         "missingValueFor:",
         "missingStore:forRow:",
         true,
         false,
         "(nil)",
         {}},
        {"a target that answers neither", nullptr, nullptr, false, false, "(nil)", {}},
        {"a target that is gone", nullptr, nullptr, true, true, "(nil)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh keeper for each case, so logged writes never carry over between cases.
        Ref<ValueKeeper> keeper = objc::make<ValueKeeper>();
        keeper->values["enabled"] = NSString::from("on");
        Ref<NSObject> plain = objc::make<NSObject>();
        Ref<NSObject> target = c.keeperTarget ? Ref<NSObject>(keeper) : plain;
        Ref<PSSpecifier> row = PSSpecifier::make(NSString::from("Enabled"), target, PSSwitchCell);
        row->setIdentifier(NSString::from("enabled"));
        if (c.getter) {
            // Selectors are registered by name and set only for cases that name a pair. Otherwise
            // the row keeps the usual readPreferenceValue: pair.
            row->setGetterAndSetter(sel_registerName(c.getter), sel_registerName(c.setter));
        }
        // A weak handle used to prove that the keeper is really gone once released.
        WeakRef<ValueKeeper> watched = keeper.get();
        // The log is captured before the keeper can be released; it is cleared below because the
        // log dies with the keeper.
        std::vector<ValueKeeper::Write>* writes = &keeper->writes;
        if (c.releaseTarget) {
            // The row holds its target weakly: once its owners let go, it is gone.
            target = nullptr;
            // Both strong references go, and the row's hold alone does not keep the keeper alive.
            keeper = nullptr;
            ASSERT_FALSE(watched.lock());
            EXPECT_FALSE(row->target());
            writes = nullptr;
        } else {
            EXPECT_EQ(row->target().get(), target.get());
        }
        EXPECT_EQ(textOf(row->performGetter()), c.read);
        // With the target gone, this call must have no effect and must not crash.
        row->performSetterWithValue(NSNumber::numberWithBool(true));
        if (writes) {
            std::vector<std::string> heard;
            for (const auto& write : *writes) {
                // Every write must carry this very row as its specifier argument.
                EXPECT_EQ(write.specifier, row.get());
                heard.push_back(write.how + " " + write.row + " = " + write.value);
            }
            EXPECT_EQ(heard, c.writes);
        } else {
            EXPECT_TRUE(c.writes.empty());
        }
    }
}

} // namespace
