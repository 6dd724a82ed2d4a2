#pragma once

#include "platform/dispatch/DispatchQueue.h"

#include <atomic>
#include <mutex>

namespace lumin::tweak {

// The bulletin server's queue, as SpringBoard announces it in its variable
// "__BBServerQueue". Looked up until it is found, then kept for the life of
// the process and never looked up again: a call made before SpringBoard has
// created its server finds nothing and leaves the next call to try again.
// Safe from any thread; at most one look-up runs at a time.
class ServerQueueLookup {
public:
    // The queue, or none if it cannot be found yet.
    Ref<DispatchQueue> queue();

private:
    std::mutex lookUpMutex_;
    Ref<DispatchQueue> found_; // written once, under lookUpMutex_, before foundQueue_
    std::atomic<DispatchQueue*> foundQueue_{nullptr};
};

} // namespace lumin::tweak
