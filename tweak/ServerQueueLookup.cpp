#include "tweak/ServerQueueLookup.h"

#include "platform/objc/AtomicWeakRef.h"

#include <dlfcn.h>
#include <memory>

namespace lumin::tweak {
namespace {

// Reads the queue out of the process's own symbol. The variable holds the
// queue weakly; what it refers to now is kept.
Ref<DispatchQueue> lookUpServerQueue() {
    // The process's global symbol scope. Darwin spells "global" as mode 8;
    // glibc's flag differs and it also needs a binding mode.
    std::unique_ptr<void, int (*)(void*)> process(dlopen(nullptr, RTLD_LAZY | RTLD_GLOBAL),
                                                  &dlclose);
    if (!process) {
        return nullptr;
    }
    auto* announced =
        static_cast<AtomicWeakRef<DispatchQueue>*>(dlsym(process.get(), "__BBServerQueue"));
    return announced ? announced->load() : nullptr;
}

} // namespace

Ref<DispatchQueue> ServerQueueLookup::queue() {
    if (DispatchQueue* queue = foundQueue_.load(std::memory_order_acquire)) {
        return Ref<DispatchQueue>::retaining(queue); // found_ keeps it alive
    }
    std::lock_guard lock(lookUpMutex_);
    if (!found_) {
        found_ = lookUpServerQueue();
        foundQueue_.store(found_.get(), std::memory_order_release);
    }
    return found_;
}

} // namespace lumin::tweak
