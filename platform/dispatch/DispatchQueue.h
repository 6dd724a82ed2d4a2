#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <functional>
#include <memory>
#include <string>

namespace lumin::dispatch {
class SerialQueue;
}

// A block of work handed to a queue.
using dispatch_block_t = std::function<void()>;

// A dispatch queue as the platform's runtime object, so that weak references
// can point at it: either a serial queue with a thread of its own, or the
// main queue, whose work runs on the main thread's run loop.
//
// Queues are made with `dispatch_queue_create` and `dispatch_get_main_queue`
// and driven through the functions below, as on the platform.
class DispatchQueue : public NSObject {
    LUMIN_OBJECT(DispatchQueue, NSObject)
public:
    // A blank instance, for the runtime; queues come from the functions below.
    DispatchQueue();

    // A new serial queue with a thread of its own.
    static Ref<DispatchQueue> serial(std::string label);
    // The one main queue of the process, never destroyed.
    static Ref<DispatchQueue> mainQueue();

    const std::string& label() const { return label_; }
    // Whether the caller runs on the queue: one of its tasks for a serial
    // queue, the main thread for the main queue.
    bool isCurrent() const;

    // What `dispatch_async` and `dispatch_sync` do (see below).
    void async(dispatch_block_t block);
    void sync(const dispatch_block_t& block);

protected:
    ~DispatchQueue() override;

private:
    void requireQueue(const char* operation) const;

    std::string label_;
    // Set for a serial queue. A queue with neither (a blank instance made by
    // `alloc`) is no queue at all: handing it work is a programming error.
    std::unique_ptr<lumin::dispatch::SerialQueue> serial_;
    bool isMain_ = false;
};

// A queue held by its owners. The last owner to go ends the queue once the
// work already handed to it has run, even when it goes inside one of the
// queue's own tasks.
using dispatch_queue_t = Ref<DispatchQueue>;

// The attributes of a new queue. Every queue of the stand-in is serial.
struct dispatch_queue_attr_s;
using dispatch_queue_attr_t = const dispatch_queue_attr_s*;
inline constexpr dispatch_queue_attr_t DISPATCH_QUEUE_SERIAL = nullptr;

// A new serial queue, running the work handed to it on a thread of its own,
// one block at a time, in the order it was handed over.
dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attributes);

// The queue of the main thread. The host's main thread must have asked for
// the main run loop before another thread hands this queue work.
dispatch_queue_t dispatch_get_main_queue();

// Hands `block` to the queue and returns at once.
void dispatch_async(Borrowed<DispatchQueue> queue, dispatch_block_t block);

// Hands `block` to the queue and waits until it has run; its effects are
// visible to the caller on return. Onto the main queue from another thread it
// waits for the main run loop to run it. Waiting for a queue from that very
// queue (a task of a serial queue onto its own queue, the main thread onto
// the main queue) would never end, so it stops the process with a message.
void dispatch_sync(Borrowed<DispatchQueue> queue, const dispatch_block_t& block);
