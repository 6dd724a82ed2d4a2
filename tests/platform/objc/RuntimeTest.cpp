#include "platform/objc/ClassBuilder.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/WeakRef.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using objc::sel;
using objc::send;

namespace {

// A small class tree of our own: Animal <- Dog.
class Animal : public NSObject {
public:
    static Class staticClass();

    int legs() const { return send<int()>(this, sel<"legs">()); }
    std::string describe(const std::string& prefix, int times) const {
        return send<std::string(const std::string&, int)>(this, sel<"describe:times:">(), prefix,
                                                          times);
    }
    Ref<Animal> offspring() const { return send<Ref<Animal>()>(this, sel<"offspring">()); }

    int legCount = 4;

private:
    int legsImpl() const { return legCount; }
    std::string describeImpl(const std::string& prefix, int times) const {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += prefix;
        }
        return text + "animal";
    }
    Ref<Animal> offspringImpl() const { return objc::make<Animal>(); }
    static Ref<NSObject> named(const std::string& name) {
        return name == "rex" ? Ref<NSObject>(objc::make<Animal>()) : nullptr;
    }
};

class Dog : public Animal {
public:
    static Class staticClass();
    std::string bark() const { return send<std::string()>(this, sel<"bark">()); }

private:
    std::string barkImpl() const { return "woof"; }
};

Class Animal::staticClass() {
    static const Class cls =
        objc::registerClass<Animal>("TestAnimal", NSObject::staticClass(), [](auto& c) {
            c.template method<&Animal::legsImpl>("legs")
                .template method<&Animal::describeImpl>("describe:times:")
                .template method<&Animal::offspringImpl>("offspring")
                .template classMethod<&Animal::named>("animalNamed:");
        });
    return cls;
}

Class Dog::staticClass() {
    static const Class cls =
        objc::registerClass<Dog>("TestDog", Animal::staticClass(),
                                 [](auto& c) { c.template method<&Dog::barkImpl>("bark"); });
    return cls;
}

LUMIN_REGISTER_CLASS(Animal)
LUMIN_REGISTER_CLASS(Dog)

// Hook slots: one process-wide pointer per hooked pair, as hooks are written.
int (*originalLegs)(id, SEL) = nullptr;
int (*originalLegsSecond)(id, SEL) = nullptr;
std::string (*originalDescribe)(id, SEL, const std::string&, int) = nullptr;
std::vector<std::string> calls;

int fiveLegs(id self, SEL cmd) {
    calls.push_back("first");
    return originalLegs(self, cmd) + 1;
}
int tenTimesLegs(id self, SEL cmd) {
    calls.push_back("second");
    return originalLegsSecond(self, cmd) * 10;
}
std::string loudDescribe(id self, SEL cmd, const std::string& prefix, int times) {
    return "LOUD " + originalDescribe(self, cmd, prefix + "!", times);
}

void performLumination(id self, SEL) {
    calls.push_back(std::string("lumination on ") + class_getName(object_getClass(self)));
}

int legsOf(Class cls) {
    return objc::send<int()>(class_createInstance(cls).get(), sel<"legs">());
}

} // namespace

TEST(ClassTable, ClassesAreFoundByNameWithTheirSuperclass) {
    EXPECT_EQ(objc_getClass("TestAnimal"), Animal::staticClass());
    EXPECT_EQ(class_getSuperclass(objc_getClass("TestDog")), Animal::staticClass());
    EXPECT_EQ(class_getSuperclass(Animal::staticClass()), NSObject::staticClass());
    EXPECT_EQ(objc_getClass("NoSuchClass"), nullptr);
    EXPECT_EQ(objc_getClass(nullptr), nullptr);
}

TEST(Selectors, AreInternedOnceAndComparedByIdentity) {
    std::string name = "someSelector:";
    EXPECT_EQ(sel_registerName("someSelector:"), sel_registerName(name.c_str()));
    EXPECT_EQ(sel<"someSelector:">(), sel_registerName("someSelector:"));
    EXPECT_NE(sel_registerName("someSelector"), sel_registerName("someSelector:"));
    EXPECT_STREQ(sel_getName(sel<"dealloc">()), "dealloc");
}

TEST(Messages, ReachOwnAndInheritedMethodsWithTheirArguments) {
    Ref<Dog> dog = objc::make<Dog>();
    EXPECT_EQ(dog->bark(), "woof");
    EXPECT_EQ(dog->legs(), 4);
    EXPECT_EQ(dog->describe("a ", 2), "a a animal");
    EXPECT_TRUE(dog->isKindOfClass(Animal::staticClass()));
    EXPECT_FALSE(objc::make<Animal>()->isKindOfClass(Dog::staticClass()));
    EXPECT_TRUE(dog->respondsToSelector(sel<"bark">()));
    EXPECT_FALSE(objc::make<Animal>()->respondsToSelector(sel<"bark">()));
}

TEST(Messages, ClassMethodsAreSentToTheClass) {
    auto found = send<Ref<NSObject>(const std::string&)>(Animal::staticClass(),
                                                         sel<"animalNamed:">(), std::string("rex"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->isa(), Animal::staticClass());
    // Class methods are inherited through the metaclasses.
    EXPECT_FALSE(send<Ref<NSObject>(const std::string&)>(Dog::staticClass(), sel<"animalNamed:">(),
                                                         std::string("felix")));
    // `alloc` makes an instance of the class it is sent to.
    auto allocated = send<Ref<NSObject>()>(Dog::staticClass(), sel<"alloc">());
    ASSERT_TRUE(allocated);
    EXPECT_EQ(allocated->isa(), Dog::staticClass());
    EXPECT_EQ(allocated->init(), allocated);
}

TEST(Messages, ToNothingAnswerTheZeroValue) {
    Ref<Animal> nothing;
    EXPECT_EQ(nothing->legs(), 0);
    EXPECT_EQ(nothing->describe("x", 3), "");
    EXPECT_FALSE(nothing->offspring());
    EXPECT_FALSE(nothing->respondsToSelector(sel<"legs">()));
    send<void()>(nullptr, sel<"anything">()); // no effect, no crash
    struct Point {
        double x, y;
    };
    Point p = send<Point(int)>(nullptr, sel<"pointAt:">(), 3);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
}

TEST(MessagesDeathTest, WithMismatchedTypesAreCaughtLoudly) {
    Ref<Animal> animal = objc::make<Animal>();
    EXPECT_DEATH(send<double()>(animal.get(), sel<"legs">()),
                 "legs.*as double.*implementation is int");
    EXPECT_DEATH(send<std::string(const std::string&, long)>(animal.get(), sel<"describe:times:">(),
                                                             std::string("a"), 1L),
                 "describe:times:");
    EXPECT_DEATH(send<void()>(animal.get(), sel<"bark">()),
                 "unrecognized selector bark sent to an instance of TestAnimal");
}

TEST(Hooks, ReplaceKeepTheOldImplementationInTheSlotAndChain) {
    ASSERT_EQ(originalLegs, nullptr); // empty at load
    Ref<Animal> animal = objc::make<Animal>();
    MSHookMessageEx(Animal::staticClass(), sel<"legs">(), &fiveLegs, &originalLegs);
    ASSERT_NE(originalLegs, nullptr);
    // The replacement runs, and the old implementation still works through the slot.
    EXPECT_EQ(animal->legs(), 5);
    EXPECT_EQ(originalLegs(animal.get(), sel<"legs">()), 4);

    // Hooked again: the later replacement runs first and reaches the earlier one.
    calls.clear();
    MSHookMessageEx(Animal::staticClass(), sel<"legs">(), &tenTimesLegs, &originalLegsSecond);
    EXPECT_EQ(animal->legs(), 50);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(IMP(originalLegsSecond), IMP(&fiveLegs));
}

TEST(Hooks, PassReceiverSelectorAndArgumentsAndReturnTheResult) {
    MSHookMessageEx(Animal::staticClass(), sel<"describe:times:">(), &loudDescribe,
                    &originalDescribe);
    EXPECT_EQ(objc::make<Animal>()->describe("a", 2), "LOUD a!a!animal");
}

TEST(Hooks, OnAnInheritedMethodLeaveTheSuperclassUntouched) {
    MSHookMessageEx(Dog::staticClass(), sel<"legs">(), &fiveLegs, &originalLegs);
    EXPECT_EQ(objc::make<Dog>()->legs(), 5);
    EXPECT_EQ(objc::make<Animal>()->legs(), 4);
    // The slot holds what the dog ran before: the inherited implementation.
    EXPECT_EQ(IMP(originalLegs),
              class_getMethodImplementation(Animal::staticClass(), sel<"legs">()));
}

TEST(Hooks, AreSeenByTheMethodCache) {
    Ref<Dog> dog = objc::make<Dog>();
    EXPECT_EQ(dog->legs(), 4); // fills the cache for (Dog, legs)
    MSHookMessageEx(Animal::staticClass(), sel<"legs">(), &fiveLegs, &originalLegs);
    EXPECT_EQ(dog->legs(), 5); // inherited change seen through the cache
    EXPECT_EQ(legsOf(Dog::staticClass()), 5);
}

TEST(Hooks, OnAnAbsentClassDoNothing) {
    int (*slot)(id, SEL) = nullptr;
    MSHookMessageEx(objc_getClass("NoSuchClass"), sel<"legs">(), &fiveLegs, &slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(class_addMethod(objc_getClass("NoSuchClass"), sel<"performLumination">(),
                                 IMP(&performLumination), "v@:"));
}

TEST(HooksDeathTest, WithAnotherSignatureAreRefused) {
    double (*slot)(id, SEL) = nullptr;
    auto wrong = +[](id, SEL) {
        return 1.0;
    };
    EXPECT_DEATH(MSHookMessageEx(Animal::staticClass(), sel<"legs">(), wrong, &slot),
                 "replacement of legs on TestAnimal");
}

TEST(AddedMethods, AreAnsweredBySubclassInstancesAndNotAddedTwice) {
    calls.clear();
    ASSERT_TRUE(class_addMethod(Animal::staticClass(), sel<"performLumination">(),
                                IMP(&performLumination), "v@:"));
    send<void()>(objc::make<Dog>().get(), sel<"performLumination">());
    send<void()>(objc::make<Animal>().get(), sel<"performLumination">());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"lumination on TestDog", "lumination on TestAnimal"}));
    // A class that already has the method answers no; a subclass may override it.
    EXPECT_FALSE(class_addMethod(Animal::staticClass(), sel<"performLumination">(),
                                 IMP(&performLumination), "v@:"));
    EXPECT_TRUE(class_addMethod(Dog::staticClass(), sel<"performLumination">(),
                                IMP(&performLumination), "v@:"));
    EXPECT_FALSE(class_addMethod(Animal::staticClass(), sel<"legs">(), IMP(&fiveLegs), "i@:"));
}

TEST(AddedMethodsDeathTest, WithAWrongTypeStringAreRefused) {
    EXPECT_DEATH(class_addMethod(Animal::staticClass(), sel<"performLumination">(),
                                 IMP(&performLumination), "i@:"),
                 "declared as \"i@:\" but its implementation is \"v@:\"");
}

TEST(RuntimeClasses, MadeAtRunTimeInheritTheirSuperclassInstances) {
    Class puppy = objc_allocateClassPair(Dog::staticClass(), "TestPuppy");
    ASSERT_NE(puppy, nullptr);
    objc_registerClassPair(puppy);
    EXPECT_EQ(objc_allocateClassPair(Dog::staticClass(), "TestPuppy"), nullptr);
    Ref<NSObject> instance = class_createInstance(puppy);
    ASSERT_TRUE(instance);
    EXPECT_EQ(object_getClass(instance.get()), puppy);
    EXPECT_EQ(send<std::string()>(instance.get(), sel<"bark">()), "woof");
}

namespace {
bool deallocHookRan = false;
void (*originalDealloc)(id, SEL) = nullptr;
void recordingDealloc(id self, SEL cmd) {
    deallocHookRan = true;
    originalDealloc(self, cmd);
}
} // namespace

TEST(Lifetime, TheLastReferenceSendsDeallocAndClearsWeakReferences) {
    MSHookMessageEx(Dog::staticClass(), sel<"dealloc">(), &recordingDealloc, &originalDealloc);
    WeakRef<Dog> weak;
    {
        Ref<Dog> dog = objc::make<Dog>();
        weak = dog;
        Ref<Dog> second = dog;
        EXPECT_EQ(dog->retainCount(), 2u);
        EXPECT_EQ(weak.lock(), dog);
    }
    EXPECT_TRUE(deallocHookRan);
    EXPECT_FALSE(weak.lock());
    // Other classes are not affected by the dog's dealloc hook.
    deallocHookRan = false;
    objc::make<Animal>();
    EXPECT_FALSE(deallocHookRan);
}

namespace {
WeakRef<NSObject> observedDuringDealloc;
bool lockedDuringDealloc = true;
void (*originalAnimalDealloc)(id, SEL) = nullptr;
void lockingDealloc(id self, SEL cmd) {
    lockedDuringDealloc = static_cast<bool>(observedDuringDealloc.lock());
    originalAnimalDealloc(self, cmd);
}
} // namespace

TEST(Lifetime, AWeakReferenceReadsNoneWhileItsObjectIsBeingDestroyed) {
    MSHookMessageEx(Animal::staticClass(), sel<"dealloc">(), &lockingDealloc,
                    &originalAnimalDealloc);
    {
        Ref<Animal> animal = objc::make<Animal>();
        observedDuringDealloc = WeakRef<NSObject>(animal.get());
    }
    EXPECT_FALSE(lockedDuringDealloc);
}

TEST(Lifetime, ReferencesFromManyThreadsBalance) {
    Ref<Animal> animal = objc::make<Animal>();
    WeakRef<Animal> weak(animal);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                Ref<Animal> copy = animal;
                Ref<Animal> locked = weak.lock();
                EXPECT_TRUE(locked);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(animal->retainCount(), 1u);
}

TEST(Lifetime, WeakReferencesRacingTheLastReleaseNeverResurrect) {
    for (int round = 0; round < 200; ++round) {
        Ref<Animal> animal = objc::make<Animal>();
        WeakRef<Animal> weak(animal);
        std::atomic<bool> go{false};
        std::thread reader([&] {
            while (!go) {
            }
            for (int i = 0; i < 50; ++i) {
                if (Ref<Animal> locked = weak.lock()) {
                    EXPECT_EQ(locked->legCount, 4);
                }
            }
        });
        go = true;
        animal = nullptr;
        reader.join();
        EXPECT_FALSE(weak.lock());
    }
}

namespace {
class Puppy : public Dog {
public:
    static Class staticClass();

private:
    std::string barkImpl() const {
        return "yip, then " + objc::sendSuper<std::string()>(this, sel<"bark">());
    }
};
Class Puppy::staticClass() {
    static const Class cls =
        objc::registerClass<Puppy>("TestSuperPuppy", Dog::staticClass(),
                                   [](auto& c) { c.template method<&Puppy::barkImpl>("bark"); });
    return cls;
}
} // namespace

TEST(Messages, ToSuperReachTheSuperclassImplementationAndItsHooks) {
    EXPECT_EQ(objc::make<Puppy>()->bark(), "yip, then woof");
}
