#include "platform/objc/Message.h"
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

// A small class tree of our own: Animal <- Dog, each message declared once
// and sent through its declaration.
class Animal : public NSObject {
    LUMIN_OBJECT(Animal, NSObject)
public:
    int legs() const { return Legs::send(this); }
    std::string describe(const std::string& prefix, int times) const {
        return DescribeTimes::send(this, prefix, times);
    }
    Ref<Animal> offspring() const { return Offspring::send(this); }
    // Takes any animal: a dog will do.
    std::string greet(Borrowed<Animal> other) const { return Greet::send(this, other.get()); }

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
    std::string greetImpl(Animal* other) const {
        return other ? "hello, " + std::string(class_getName(other->isa())) : "hello, nobody";
    }
    static Ref<NSObject> named(const std::string& name) {
        return name == "rex" ? Ref<NSObject>(objc::make<Animal>()) : nullptr;
    }

public:
    using Legs = objc::Message<"legs", &Animal::legsImpl>;
    using DescribeTimes = objc::Message<"describe:times:", &Animal::describeImpl>;
    using Offspring = objc::Message<"offspring", &Animal::offspringImpl>;
    using Greet = objc::Message<"greet:", &Animal::greetImpl>;
    using AnimalNamed = objc::ClassMessage<"animalNamed:", &Animal::named>;
};

class Dog : public Animal {
    LUMIN_OBJECT(Dog, Animal)
public:
    std::string bark() const { return Bark::send(this); }

private:
    std::string barkImpl() const { return "woof"; }

public:
    using Bark = objc::Message<"bark", &Dog::barkImpl>;
};

LUMIN_IMPLEMENT_CLASS_NAMED(Animal, "TestAnimal", Legs, DescribeTimes, Offspring, Greet,
                            AnimalNamed)
LUMIN_IMPLEMENT_CLASS_NAMED(Dog, "TestDog", Bark)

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

TEST(Messages, TakeAnObjectOfAnySubclassWhereTheMethodNamesItsClass) {
    Ref<Animal> animal = objc::make<Animal>();
    EXPECT_EQ(animal->greet(objc::make<Dog>()), "hello, TestDog");
    EXPECT_EQ(animal->greet(nullptr), "hello, nobody");
    // A sender may name any object class for the argument and the result.
    EXPECT_EQ(
        (send<std::string(NSObject*)>(animal.get(), sel<"greet:">(), objc::make<Dog>().get())),
        "hello, TestDog");
    Ref<NSObject> child = send<Ref<NSObject>()>(animal.get(), sel<"offspring">());
    EXPECT_EQ(child->isa(), Animal::staticClass());
}

TEST(MessagesDeathTest, WithAnObjectOfAClassTheMethodCannotTakeAreCaughtLoudly) {
    Ref<Animal> animal = objc::make<Animal>();
    Ref<NSObject> plain = objc::make<NSObject>();
    EXPECT_DEATH((send<std::string(NSObject*)>(animal.get(), sel<"greet:">(), plain.get())),
                 "message greet: sent to an instance of TestAnimal with an instance of NSObject "
                 "where its implementation takes .*Animal\\*");
    EXPECT_DEATH((send<Ref<Dog>()>(animal.get(), sel<"offspring">())),
                 "message offspring sent to an instance of TestAnimal answered an instance of "
                 "TestAnimal where the sender expects Ref<.*Dog>");
    // A scalar where the method takes an object is no object at all.
    EXPECT_DEATH((send<std::string(long)>(animal.get(), sel<"greet:">(), 1L)),
                 "greet:.*implementation is");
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
    LUMIN_OBJECT(Puppy, Dog)
private:
    std::string barkImpl() const { return "yip, then " + Bark::sendSuper(this); }

public:
    using Bark = objc::Override<Dog::Bark, &Puppy::barkImpl>;
};
LUMIN_DEFINE_CLASS_NAMED(Puppy, "TestSuperPuppy", Bark)
} // namespace

TEST(Messages, ToSuperReachTheSuperclassImplementationAndItsHooks) {
    EXPECT_EQ(objc::make<Puppy>()->bark(), "yip, then woof");
}
