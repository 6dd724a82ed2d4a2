#include "platform/objc/Fatal.h"
#include "platform/objc/Message.h"
#include "platform/objc/MessageSend.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

// The reports of programming errors in the use of the runtime.

namespace objc {
namespace {

std::string describeReceiver(const NSObject* receiver) {
    Class cls = receiver->isa();
    if (!cls) {
        return "an object without a class";
    }
    if (cls->isMetaclass) {
        return "class " + cls->name;
    }
    return "an instance of " + cls->name;
}

} // namespace

void fatal(std::string_view message) {
    std::fprintf(stderr, "lumin: programming error: %.*s\n", static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
    std::abort();
}

std::string demangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : type.name();
}

void unrecognizedSelector(const NSObject* receiver, SEL selector) {
    fatal(std::string("unrecognized selector ") + sel_getName(selector) + " sent to " +
          describeReceiver(receiver));
}

void signatureMismatch(const NSObject* receiver, SEL selector, const IMP& found,
                       const std::type_info& asked) {
    fatal(std::string("message ") + sel_getName(selector) + " sent to " +
          describeReceiver(receiver) + " as " + demangledName(asked) +
          ", but its implementation is " +
          (found.signature() ? demangledName(*found.signature()) : std::string("untyped")));
}

namespace binding {
void wrongReceiver(const NSObject* receiver, const std::type_info& expected) {
    fatal("a method of " + demangledName(expected) + " was run on " + describeReceiver(receiver));
}
} // namespace binding

namespace detail {

void wrongArgument(const NSObject* receiver, SEL selector, const NSObject* argument,
                   const std::type_info& expected) {
    fatal(std::string("message ") + sel_getName(selector) + " sent to " +
          describeReceiver(receiver) + " with " + describeReceiver(argument) + " where its " +
          "implementation takes " + demangledName(expected));
}

void wrongResult(const NSObject* receiver, SEL selector, const NSObject* result,
                 const std::type_info& expected) {
    fatal(std::string("message ") + sel_getName(selector) + " sent to " +
          describeReceiver(receiver) + " answered " + describeReceiver(result) +
          " where the sender expects " + demangledName(expected));
}

} // namespace detail
} // namespace objc
