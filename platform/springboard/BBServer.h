#pragma once

#include "platform/dispatch/DispatchQueue.h"
#include "platform/objc/AtomicWeakRef.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/springboard/BBBulletin.h"

#include <functional>
#include <mutex>
#include <vector>

// SpringBoard's bulletin server: it takes the bulletins that apps and
// services publish and hands them to the lock screen. It works on a serial
// queue of its own, given to its initialiser, and announces that queue in
// `__BBServerQueue` (below) for code that must run beside it.
//
// Messages take and answer the bulletin board's own objects as `NSObject`
// (see BBAction.h). A server is destroyed through `dealloc`, inherited from
// the root class, so a hook of `dealloc` on this class sees every server go.
class BBServer : public NSObject {
    LUMIN_OBJECT(BBServer, NSObject)
public:
    // Where a published bulletin goes: the lock screen's notification list,
    // once the host connects one. Called on the server's queue, one bulletin
    // at a time.
    using BulletinSink =
        std::function<void(const Ref<BBBulletin>& bulletin, unsigned long long destinations)>;

    // One `publishBulletin:destinations:` as the server received it.
    struct Publication {
        Ref<BBBulletin> bulletin;
        unsigned long long destinations = 0;
        // Whether the sender was already on the server's queue, as senders
        // should be; the server moves there itself otherwise.
        bool sentOnServerQueue = false;
    };

    // The two initialisers SpringBoard may use. Each sets the server up on its
    // own (neither sends the other), so a hook of one alone sees only the
    // servers made through it. The collaborators of the long one are
    // accepted and not used by the stand-in.
    Ref<NSObject> initWithQueue(Borrowed<DispatchQueue> queue);
    Ref<NSObject>
    initWithQueue(Borrowed<DispatchQueue> queue, Borrowed<NSObject> dataProviderManager,
                  Borrowed<NSObject> syncService, Borrowed<NSObject> dismissalSyncCache,
                  Borrowed<NSObject> observerListener, Borrowed<NSObject> utilitiesListener,
                  Borrowed<NSObject> conduitListener, Borrowed<NSObject> systemStateListener,
                  Borrowed<NSObject> settingsListener);

    // Publishes a bulletin to the destinations (a bit set of the server's
    // own) on the server's queue: records it, then hands it to the sink.
    // Sent from any other thread it waits while the queue does the work;
    // callers are expected to be on the queue already.
    void publishBulletin(Borrowed<BBBulletin> bulletin, unsigned long long destinations);

    // For the host and tests, not messages of the platform. Safe from any
    // thread.
    Ref<DispatchQueue> queue() const;
    void setBulletinSink(BulletinSink sink);
    // Every bulletin published so far, oldest first.
    std::vector<Publication> publishedBulletins() const;

private:
    Ref<DispatchQueue> queue_; // set once by the initialiser, before the server is shared

    mutable std::mutex mutex_;
    BulletinSink sink_;                  // guarded by mutex_
    std::vector<Publication> published_; // guarded by mutex_

    Ref<NSObject> setUp(DispatchQueue* queue);
    void publishOnQueue(Publication publication);

    Ref<NSObject> initWithQueueImpl(DispatchQueue* queue);
    Ref<NSObject> initWithCollaboratorsImpl(DispatchQueue* queue, NSObject* dataProviderManager,
                                            NSObject* syncService, NSObject* dismissalSyncCache,
                                            NSObject* observerListener, NSObject* utilitiesListener,
                                            NSObject* conduitListener,
                                            NSObject* systemStateListener,
                                            NSObject* settingsListener);
    void publishBulletinImpl(NSObject* bulletin, unsigned long long destinations);

public:
    // Its messages and named fields.
    using InitWithQueue = objc::Message<"initWithQueue:", &BBServer::initWithQueueImpl>;
    using InitWithCollaborators =
        objc::Message<"initWithQueue:dataProviderManager:syncService:dismissalSyncCache:"
                      "observerListener:utilitiesListener:conduitListener:systemStateListener:"
                      "settingsListener:",
                      &BBServer::initWithCollaboratorsImpl>;
    using PublishBulletinDestinations =
        objc::Message<"publishBulletin:destinations:", &BBServer::publishBulletinImpl>;
};

// The queue of the newest bulletin server, set by its initialiser. Exported
// under this plain name so that a library loaded into SpringBoard finds it
// with `dlsym`; safe to read from any thread while it is set.
extern "C" [[gnu::visibility("default")]] AtomicWeakRef<DispatchQueue> __BBServerQueue;
