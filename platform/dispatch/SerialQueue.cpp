#include "platform/dispatch/SerialQueue.h"

#include "platform/objc/Fatal.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <utility>

namespace lumin::dispatch {

namespace {

void nameCurrentThread(const std::string& label) {
    // Linux caps thread names at 15 bytes plus the terminator.
    const std::string shortName = label.substr(0, 15);
    pthread_setname_np(pthread_self(), shortName.c_str());
}

} // namespace

SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label)), worker_([this] { runTasks(); }) {}

SerialQueue::~SerialQueue() {
    if (isCurrent()) {
        objc::fatal("serial queue '" + label_ + "' was destroyed by one of its own tasks");
    }
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        wake_.notify_one();
    }
    worker_.join();
}

void SerialQueue::async(Task task) {
    assert(task && "queueing an empty task");
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    wake_.notify_one();
}

void SerialQueue::sync(const Task& task) {
    assert(task && "running an empty task");
    if (isCurrent()) {
        objc::fatal("sync onto serial queue '" + label_ +
                    "' from one of its own tasks would deadlock");
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    async([&] {
        task();
        // Signalled under the lock: the caller cannot wake and pop these
        // locals off its stack until this task has let go of them.
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

bool SerialQueue::isCurrent() const {
    return std::this_thread::get_id() == worker_.get_id();
}

void SerialQueue::runTasks() {
    nameCurrentThread(label_);
    while (true) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
            if (tasks_.empty()) {
                return; // closing, and everything queued has run
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

} // namespace lumin::dispatch
