#include "platform/dispatch/DispatchQueue.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/SerialQueue.h"
#include "platform/objc/Message.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

LUMIN_IMPLEMENT_CLASS_NAMED(DispatchQueue, "OS_dispatch_queue")

DispatchQueue::DispatchQueue() = default;

Ref<DispatchQueue> DispatchQueue::serial(std::string label) {
    auto queue = objc::make<DispatchQueue>();
    queue->serial_ = std::make_unique<lumin::dispatch::SerialQueue>(label);
    queue->label_ = std::move(label);
    return queue;
}

Ref<DispatchQueue> DispatchQueue::mainQueue() {
    // One for the process, never destroyed: work may be handed to it until
    // the process ends.
    static DispatchQueue* const queue = [] {
        Ref<DispatchQueue> made = objc::make<DispatchQueue>();
        made->label_ = "com.apple.main-thread";
        made->isMain_ = true;
        objc::makeImmortal(made.get());
        return made.leak();
    }();
    return Ref<DispatchQueue>::retaining(queue);
}

DispatchQueue::~DispatchQueue() {
    if (serial_ && serial_->isCurrent()) {
        // The last owner went inside one of the queue's own tasks. The
        // queue's thread cannot wait for itself to end, so another thread
        // does, once the queue has run what is still queued.
        std::thread([finishing = std::move(serial_)]() mutable { finishing.reset(); }).detach();
    }
}

bool DispatchQueue::isCurrent() const {
    if (serial_) {
        return serial_->isCurrent();
    }
    return isMain_ && lumin::dispatch::RunLoop::main().isCurrent();
}

void DispatchQueue::requireQueue(const char* operation) const {
    if (!serial_ && !isMain_) {
        objc::fatal(std::string(operation) + " onto a queue that was never made by " +
                    "dispatch_queue_create or dispatch_get_main_queue");
    }
}

void DispatchQueue::async(dispatch_block_t block) {
    if (!block) {
        objc::fatal("dispatch_async onto '" + label_ + "' without a block");
    }
    requireQueue("dispatch_async");
    if (serial_) {
        serial_->async(std::move(block));
    } else {
        lumin::dispatch::RunLoop::main().post(std::move(block));
    }
}

void DispatchQueue::sync(const dispatch_block_t& block) {
    if (!block) {
        objc::fatal("dispatch_sync onto '" + label_ + "' without a block");
    }
    requireQueue("dispatch_sync");
    if (serial_) {
        serial_->sync(block); // stops loudly when sent from the queue itself
        return;
    }
    auto& loop = lumin::dispatch::RunLoop::main();
    if (loop.isCurrent()) {
        objc::fatal("dispatch_sync onto the main queue from the main thread would deadlock");
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    loop.post([&] {
        block();
        // Signalled under the lock: the waiter cannot return and pop these
        // locals off its stack until this task has let go of them.
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t) {
    return DispatchQueue::serial(label ? label : "");
}

dispatch_queue_t dispatch_get_main_queue() {
    return DispatchQueue::mainQueue();
}

void dispatch_async(Borrowed<DispatchQueue> queue, dispatch_block_t block) {
    if (!queue) {
        objc::fatal("dispatch_async onto no queue");
    }
    queue->async(std::move(block));
}

void dispatch_sync(Borrowed<DispatchQueue> queue, const dispatch_block_t& block) {
    if (!queue) {
        objc::fatal("dispatch_sync onto no queue");
    }
    queue->sync(block);
}
