#include "tweak/PreviewBulletinModule.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSProcessInfo.h"
#include "platform/foundation/NSString.h"

namespace lumin::tweak {

Ref<NSObject> PreviewBulletinModule::makeBulletin(const char* title, const char* message,
                                                  Borrowed<NSString> sectionID) {
    Ref<NSObject> bulletin = bulletinboard::newInstance(bulletinClass_.get());
    Ref<NSProcessInfo> process = NSProcessInfo::processInfo();
    bulletinboard::setTitle(bulletin.get(), NSString::stringWithUTF8String(title));
    bulletinboard::setMessage(bulletin.get(), NSString::stringWithUTF8String(message));
    bulletinboard::setSectionID(bulletin.get(), sectionID);
    bulletinboard::setBulletinID(bulletin.get(), process->globallyUniqueString());
    bulletinboard::setRecordID(bulletin.get(), process->globallyUniqueString());
    bulletinboard::setPublisherBulletinID(bulletin.get(), process->globallyUniqueString());
    bulletinboard::setDate(bulletin.get(), NSDate::date());
    return bulletin;
}

void PreviewBulletinModule::publish(Borrowed<NSObject> bulletin) {
    Ref<DispatchQueue> queue = serverQueue_.queue();
    if (!queue) {
        return; // nowhere to publish yet: the bulletin is dropped
    }
    dispatch_sync(queue, [&] {
        // Read when the block runs, not when the caller asked; held for the
        // send, so a server destroyed meanwhile is either whole or gone.
        Ref<NSObject> server = heldServer_.load();
        bulletinboard::publishBulletin(server.get(), bulletin, previewDestinations);
    });
}

} // namespace lumin::tweak
