/*
 * Checks key-value coding over classes registered with the runtime. It reads named fields with or
 * without their leading underscore, including fields registered on a superclass. It reads and
 * writes keys through accessor messages, with numbers boxed as NSNumber. Unknown keys, values of
 * the wrong class and missing objects leave everything as it was and answer none.
 */
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <gtest/gtest.h>

namespace {

class Platter : public NSObject {
    LUMIN_OBJECT(Platter, NSObject)
public:
    Ref<NSString> title;
};

// Registers its platterView member as the runtime field _platterView; SpecialHolder registers no
// fields of its own and relies on this one.
class Holder : public NSObject {
    LUMIN_OBJECT(Holder, NSObject)
public:
    Ref<Platter> platterView;

public:
    // Its messages and named fields.
    using PlatterViewField = objc::Field<"_platterView", &Holder::platterView>;
};

class SpecialHolder : public Holder {
    LUMIN_OBJECT(SpecialHolder, Holder)
public:
};

// Each class is registered under the given runtime name, together with the messages and fields
// listed after it.
LUMIN_DEFINE_CLASS_NAMED(Platter, "TestKVCPlatter")
LUMIN_DEFINE_CLASS_NAMED(Holder, "TestKVCHolder", PlatterViewField)
LUMIN_DEFINE_CLASS_NAMED(SpecialHolder, "TestKVCSpecialHolder")

} // namespace

TEST(KeyValueCoding, FindsPrivateFieldsByNameWithOrWithoutTheUnderscore) {
    Ref<SpecialHolder> holder = objc::make<SpecialHolder>();
    holder->platterView = objc::make<Platter>();
    // Fields registered on a superclass are found too.
    EXPECT_EQ(valueForKey(holder.get(), "_platterView"), holder->platterView.get());
    EXPECT_EQ(valueForKey(holder.get(), "platterView"), holder->platterView.get());
    holder->platterView = nullptr;
    // A field holding no object reads as none, the same as an unknown key.
    EXPECT_FALSE(valueForKey(holder.get(), "_platterView"));
}

TEST(KeyValueCoding, AnUnknownKeyOrNoObjectAnswersNone) {
    Ref<Holder> holder = objc::make<Holder>();
    EXPECT_FALSE(valueForKey(holder.get(), "_noSuchField"));
    // Platter registers no _platterView field, so for it the key is unknown.
    EXPECT_FALSE(valueForKey(objc::make<Platter>().get(), "_platterView"));
    EXPECT_FALSE(valueForKey(nullptr, "_platterView"));
    EXPECT_FALSE(valueForKey(holder.get(), Borrowed<NSString>(nullptr)));
}

namespace {

// A class whose keys are reached through accessor methods, as cells and
// specifiers are.
class Switchboard : public NSObject {
    LUMIN_OBJECT(Switchboard, NSObject)
public:
    bool on = false;
    double level = 0;
    Ref<NSString> label;
    Ref<NSString> note;

private:
    bool isOnImpl() const { return on; }
    void setOnImpl(bool value) { on = value; }
    double levelImpl() const { return level; }
    void setLevelImpl(double value) { level = value; }
    Ref<NSString> labelImpl() const { return label; }
    // Takes a borrowed pointer and keeps its own reference to the string.
    void setLabelImpl(NSString* value) { label = Ref<NSString>::retaining(value); }

public:
    using IsOn = objc::Message<"isOn", &Switchboard::isOnImpl>;
    using SetOn = objc::Message<"setOn:", &Switchboard::setOnImpl>;
    using Level = objc::Message<"level", &Switchboard::levelImpl>;
    using SetLevel = objc::Message<"setLevel:", &Switchboard::setLevelImpl>;
    using Label = objc::Message<"label", &Switchboard::labelImpl>;
    using SetLabel = objc::Message<"setLabel:", &Switchboard::setLabelImpl>;
    using NoteField = objc::Field<"_note", &Switchboard::note>;
};
LUMIN_DEFINE_CLASS_NAMED(Switchboard, "TestKVCSwitchboard", IsOn, SetOn, Level, SetLevel, Label,
                         SetLabel, NoteField)

double numberIn(const Ref<NSObject>& value) {
    auto number = objc::cast<NSNumber>(value);
    return number ? number->doubleValue() : -1;
}

} // namespace

TEST(KeyValueCoding, ReadsAndWritesThroughAccessorsBoxingNumbers) {
    Ref<Switchboard> board = objc::make<Switchboard>();
    // The key on is written through setOn:, which gets the boolean unboxed from the NSNumber.
    setValueForKey(board.get(), NSNumber::numberWithBool(true), "on");
    setValueForKey(board.get(), NSNumber::numberWithDouble(0.25), "level");
    setValueForKey(board.get(), NSString::from("Tint"), "label");
    EXPECT_TRUE(board->on);
    EXPECT_EQ(board->level, 0.25);
    EXPECT_EQ(board->label->utf8(), "Tint");

    // The boolean getter's result comes back boxed, so true reads as 1.0.
    EXPECT_EQ(numberIn(valueForKey(board.get(), "on")), 1.0); // through isOn
    EXPECT_EQ(numberIn(valueForKey(board.get(), "level")), 0.25);
    EXPECT_EQ(valueForKey(board.get(), "label"), board->label.get());
}

TEST(KeyValueCoding, WritesNamedFieldsAndIgnoresWhatAKeyCannotHold) {
    Ref<Switchboard> board = objc::make<Switchboard>();
    setValueForKey(board.get(), NSString::from("kept"), "note"); // the field "_note"
    EXPECT_EQ(board->note->utf8(), "kept");

    // A string is no number for a setter that takes one, and a field keeps its class.
    setValueForKey(board.get(), NSString::from("YES"), "on");
    // The string was not turned into a boolean, so on keeps its starting false.
    EXPECT_FALSE(board->on);
    setValueForKey(board.get(), NSNumber::numberWithInt(3), "note");
    // An NSNumber does not fit the NSString field, so the earlier value remains.
    EXPECT_EQ(board->note->utf8(), "kept");
    // Unknown keys and no object change nothing and stop nothing.
    setValueForKey(board.get(), NSString::from("x"), "noSuchKey");
    setValueForKey(nullptr, NSString::from("x"), "label");
    setValueForKey(board.get(), nullptr, "label");
    // label was never set on this board, and none of the three calls above gave it a value.
    EXPECT_FALSE(board->label);
}
