#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"

#include <gtest/gtest.h>

namespace {

class Platter : public NSObject {
public:
    static Class staticClass();
    Ref<NSString> title;
};

class Holder : public NSObject {
public:
    static Class staticClass();
    Ref<Platter> platterView;
};

class SpecialHolder : public Holder {
public:
    static Class staticClass();
};

Class Platter::staticClass() {
    static const Class cls =
        objc::registerClass<Platter>("TestKVCPlatter", NSObject::staticClass(), [](auto&) {});
    return cls;
}
Class Holder::staticClass() {
    static const Class cls =
        objc::registerClass<Holder>("TestKVCHolder", NSObject::staticClass(), [](auto& c) {
            c.template field<&Holder::platterView>("_platterView");
        });
    return cls;
}
Class SpecialHolder::staticClass() {
    static const Class cls = objc::registerClass<SpecialHolder>(
        "TestKVCSpecialHolder", Holder::staticClass(), [](auto&) {});
    return cls;
}

} // namespace

TEST(KeyValueCoding, FindsPrivateFieldsByNameWithOrWithoutTheUnderscore) {
    Ref<SpecialHolder> holder = objc::make<SpecialHolder>();
    holder->platterView = objc::make<Platter>();
    // Fields registered on a superclass are found too.
    EXPECT_EQ(valueForKey(holder.get(), "_platterView"), holder->platterView.get());
    EXPECT_EQ(valueForKey(holder.get(), "platterView"), holder->platterView.get());
    holder->platterView = nullptr;
    EXPECT_FALSE(valueForKey(holder.get(), "_platterView"));
}

TEST(KeyValueCoding, AnUnknownKeyOrNoObjectAnswersNone) {
    Ref<Holder> holder = objc::make<Holder>();
    EXPECT_FALSE(valueForKey(holder.get(), "_noSuchField"));
    EXPECT_FALSE(valueForKey(objc::make<Platter>().get(), "_platterView"));
    EXPECT_FALSE(valueForKey(nullptr, "_platterView"));
    EXPECT_FALSE(valueForKey(holder.get(), Borrowed<NSString>(nullptr)));
}
