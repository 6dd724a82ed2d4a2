#include "apps/springboard/SpringBoardHost.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/objc/MessageSend.h"

namespace lumin::apps {

namespace fs = std::filesystem;

SpringBoardHost::SpringBoardHost(fs::path deviceRoot) : deviceRoot_(std::move(deviceRoot)) {
    foundation::DeviceRoot::set(deviceRoot_);
    dispatch::RunLoop::main();
}

Injection SpringBoardHost::injectLibraries() {
    return apps::injectLibraries(bundleIdentifier, executableName);
}

Ref<BBServer> SpringBoardHost::startBulletinServer(BulletinServerInitialiser initialiser) {
    dispatch_queue_t queue =
        dispatch_queue_create("com.apple.bulletinboard.BBServerQueue", DISPATCH_QUEUE_SERIAL);
    Ref<BBServer> blank = objc::alloc<BBServer>();
    Ref<NSObject> made;
    switch (initialiser) {
    case BulletinServerInitialiser::WithQueue:
        made = blank->initWithQueue(queue);
        break;
    case BulletinServerInitialiser::WithQueueAndCollaborators:
        // The stand-in's server needs none of its collaborators.
        made = blank->initWithQueue(queue, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr);
        break;
    }
    bulletinServer_ = objc::cast<BBServer>(made);
    if (bulletinServer_) {
        bulletinServer_->setBulletinSink(bulletinSink_);
    }
    return bulletinServer_;
}

void SpringBoardHost::stopBulletinServer() {
    bulletinServer_ = nullptr;
}

void SpringBoardHost::setBulletinSink(BBServer::BulletinSink sink) {
    bulletinSink_ = std::move(sink);
    if (bulletinServer_) {
        bulletinServer_->setBulletinSink(bulletinSink_);
    }
}

} // namespace lumin::apps
