#pragma once

#include "platform/objc/AtomicWeakRef.h"
#include "platform/objc/Runtime.h"
#include "tweak/BulletinBoard.h"
#include "tweak/CachedClass.h"
#include "tweak/ServerQueueLookup.h"

namespace lumin::tweak {

// What one preview-bulletin module keeps of its own: the bulletin server it
// holds, its look-up of the server's queue and its cached classes. The two
// modules (fakeNotification and divaNotification) share no state; each has
// one of these. Safe from any thread.
//
// The held server is held weakly. A module that owned the server would keep
// SpringBoard's server alive for ever, so its `dealloc` (and the hook that
// lets go of it) could never run. Instead the server lives as long as
// SpringBoard keeps it; the `dealloc` hook clears the reference as the
// server goes, and each publish holds the server strongly for its own length,
// so a server that a publish has read stays whole until the publish is done.
// The reference is written on the thread that creates or destroys the server
// and read on the server's queue, hence an atomic one.
class PreviewBulletinModule {
public:
    // The destinations a preview bulletin is published to, as the bulletin
    // server numbers them.
    static constexpr unsigned long long previewDestinations = 14;

    // The server held now, or none (before SpringBoard creates it, after it
    // is destroyed).
    Ref<NSObject> heldServer() const { return heldServer_.load(); }
    void holdServer(Borrowed<NSObject> server) { heldServer_.store(server); }
    // Lets go of the server if it is the one held.
    void releaseServerIfHeld(const NSObject* server) { heldServer_.clearIfRefersTo(server); }

    Class actionClass() { return actionClass_.get(); }

    // A new bulletin with its title and message (UTF-8, none for a null
    // pointer), the section, three fresh identifiers and the date of now.
    Ref<NSObject> makeBulletin(const char* title, const char* message,
                               Borrowed<NSString> sectionID);

    // Publishes the bulletin to the held server on the server's queue, and
    // returns once that is done. Dropped without a word when the queue cannot
    // be found or no server is held. Not to be called from the server's queue.
    void publish(Borrowed<NSObject> bulletin);

private:
    AtomicWeakRef<NSObject> heldServer_;
    ServerQueueLookup serverQueue_;
    CachedClass bulletinClass_{"BBBulletin"};
    CachedClass actionClass_{"BBAction"};
};

// The three hooks of BBServer for one module, whose state `Module` answers.
// Each module instantiates its own, so each has its own replaced-
// implementation slots; a module installed later wraps the earlier one.
template <PreviewBulletinModule& (*Module)()>
class BulletinServerHooks {
public:
    static void install() {
        Class server = objc_getClass("BBServer");
        MSHookMessageEx(server, sel_registerName("initWithQueue:"), &initWithQueue,
                        &originalInitWithQueue);
        MSHookMessageEx(server, sel_registerName(bulletinboard::initWithCollaboratorsSelector),
                        &initWithCollaborators, &originalInitWithCollaborators);
        MSHookMessageEx(server, sel_registerName("dealloc"), &dealloc, &originalDealloc);
    }

private:
    static inline bulletinboard::InitWithQueue originalInitWithQueue = nullptr;
    static inline bulletinboard::InitWithCollaborators originalInitWithCollaborators = nullptr;
    static inline bulletinboard::Dealloc originalDealloc = nullptr;

    // The newest server made wins, whichever initialiser made it.
    static Ref<NSObject> initWithQueue(id self, SEL cmd, DispatchQueue* queue) {
        if (!originalInitWithQueue) {
            return nullptr; // the class never had the initialiser
        }
        Ref<NSObject> server = originalInitWithQueue(self, cmd, queue);
        Module().holdServer(server);
        return server;
    }

    static Ref<NSObject>
    initWithCollaborators(id self, SEL cmd, DispatchQueue* queue, NSObject* dataProviderManager,
                          NSObject* syncService, NSObject* dismissalSyncCache,
                          NSObject* observerListener, NSObject* utilitiesListener,
                          NSObject* conduitListener, NSObject* systemStateListener,
                          NSObject* settingsListener) {
        if (!originalInitWithCollaborators) {
            return nullptr;
        }
        Ref<NSObject> server =
            originalInitWithCollaborators(self, cmd, queue, dataProviderManager, syncService,
                                          dismissalSyncCache, observerListener, utilitiesListener,
                                          conduitListener, systemStateListener, settingsListener);
        Module().holdServer(server);
        return server;
    }

    static void dealloc(id self, SEL cmd) {
        Module().releaseServerIfHeld(self);
        originalDealloc(self, cmd); // the root class always has one
    }
};

} // namespace lumin::tweak
