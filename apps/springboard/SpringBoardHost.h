#pragma once

#include "apps/common/LibraryLoader.h"
#include "platform/springboard/BBServer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumin::apps {

// The SpringBoard stand-in: a process with a device root and a main run
// loop, into which the substrate loader's libraries are injected.
class SpringBoardHost {
public:
    // SpringBoard's bundle identifier, which a library's filter names.
    static constexpr const char* bundleIdentifier = "com.apple.springboard";
    static constexpr const char* executableName = "SpringBoard";

    // The two initialisers through which SpringBoard may create its
    // bulletin server.
    enum class BulletinServerInitialiser { WithQueue, WithQueueAndCollaborators };

    // Binds the process to the device root and makes the calling thread the
    // main thread. One host per process.
    explicit SpringBoardHost(std::filesystem::path deviceRoot);

    // Injects the substrate loader's libraries whose filter names SpringBoard
    // (see apps::injectLibraries).
    Injection injectLibraries();

    // Creates SpringBoard's bulletin server on a serial queue of its own
    // through the given initialiser, as SpringBoard does once the loader's
    // libraries are in, so that their hooks see it made. The server announces
    // its queue in `__BBServerQueue`. A server made earlier is let go: the
    // newest is SpringBoard's.
    Ref<BBServer> startBulletinServer(
        BulletinServerInitialiser initialiser = BulletinServerInitialiser::WithQueue);
    // Lets go of the bulletin server; it is destroyed unless somebody else
    // still holds it.
    void stopBulletinServer();
    // The server now, or none.
    const Ref<BBServer>& bulletinServer() const { return bulletinServer_; }
    // Where the server hands the bulletins it publishes (the lock screen's
    // notification list), for the server now and every later one. Called on
    // the server's queue.
    void setBulletinSink(BBServer::BulletinSink sink);

    const std::filesystem::path& deviceRoot() const { return deviceRoot_; }

private:
    std::filesystem::path deviceRoot_;
    Ref<BBServer> bulletinServer_;
    BBServer::BulletinSink bulletinSink_;
};

} // namespace lumin::apps
