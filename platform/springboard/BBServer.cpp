#include "platform/springboard/BBServer.h"

#include "platform/objc/Message.h"
#include "platform/springboard/BBBulletin.h"

#include <string>
#include <utility>

constinit AtomicWeakRef<DispatchQueue> __BBServerQueue;

LUMIN_IMPLEMENT_CLASS(BBServer, InitWithQueue, InitWithCollaborators, PublishBulletinDestinations)

Ref<NSObject> BBServer::initWithQueue(Borrowed<DispatchQueue> queue) {
    return InitWithQueue::send(this, queue.get());
}
Ref<NSObject>
BBServer::initWithQueue(Borrowed<DispatchQueue> queue, Borrowed<NSObject> dataProviderManager,
                        Borrowed<NSObject> syncService, Borrowed<NSObject> dismissalSyncCache,
                        Borrowed<NSObject> observerListener, Borrowed<NSObject> utilitiesListener,
                        Borrowed<NSObject> conduitListener, Borrowed<NSObject> systemStateListener,
                        Borrowed<NSObject> settingsListener) {
    return InitWithCollaborators::send(
        this, queue.get(), dataProviderManager.get(), syncService.get(), dismissalSyncCache.get(),
        observerListener.get(), utilitiesListener.get(), conduitListener.get(),
        systemStateListener.get(), settingsListener.get());
}
void BBServer::publishBulletin(Borrowed<BBBulletin> bulletin, unsigned long long destinations) {
    PublishBulletinDestinations::send(this, bulletin.get(), destinations);
}

Ref<DispatchQueue> BBServer::queue() const {
    return queue_;
}

void BBServer::setBulletinSink(BulletinSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

std::vector<BBServer::Publication> BBServer::publishedBulletins() const {
    std::lock_guard lock(mutex_);
    return published_;
}

Ref<NSObject> BBServer::setUp(DispatchQueue* queue) {
    if (!queue) {
        objc::fatal("a BBServer was initialised without a queue to work on");
    }
    queue_ = Ref<DispatchQueue>::retaining(queue);
    __BBServerQueue.store(queue);
    return Ref<NSObject>::retaining(this);
}

Ref<NSObject> BBServer::initWithQueueImpl(DispatchQueue* queue) {
    return setUp(queue);
}

Ref<NSObject> BBServer::initWithCollaboratorsImpl(DispatchQueue* queue, NSObject*, NSObject*,
                                                  NSObject*, NSObject*, NSObject*, NSObject*,
                                                  NSObject*, NSObject*) {
    return setUp(queue);
}

void BBServer::publishBulletinImpl(NSObject* bulletin, unsigned long long destinations) {
    if (!queue_) {
        objc::fatal("publishBulletin:destinations: sent to a BBServer that was never initialised");
    }
    auto typed = objc::cast<BBBulletin>(bulletin);
    if (bulletin && !typed) {
        objc::fatal(std::string("publishBulletin:destinations: was given an instance of ") +
                    class_getName(object_getClass(bulletin)) + ", not a BBBulletin");
    }
    if (!typed) {
        return; // nothing to publish
    }
    Publication publication{Ref<BBBulletin>::retaining(typed), destinations, queue_->isCurrent()};
    if (publication.sentOnServerQueue) {
        publishOnQueue(std::move(publication));
    } else {
        // The server's state belongs to its queue.
        dispatch_sync(queue_, [&] { publishOnQueue(std::move(publication)); });
    }
}

void BBServer::publishOnQueue(Publication publication) {
    BulletinSink sink;
    {
        std::lock_guard lock(mutex_);
        published_.push_back(publication);
        sink = sink_;
    }
    // Outside the lock: the sink may look at the server again.
    if (sink) {
        sink(publication.bulletin, publication.destinations);
    }
}
