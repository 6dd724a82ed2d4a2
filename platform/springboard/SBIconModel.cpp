#include "platform/springboard/SBIconModel.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/SBIcon.h"
#include "platform/uikit/UIImage.h"

#include <utility>

LUMIN_IMPLEMENT_CLASS(SBIconModel, ExpectedIconForDisplayIdentifier)

SBIconModel::SBIconModel() = default;
SBIconModel::~SBIconModel() = default;

Ref<NSObject> SBIconModel::expectedIconForDisplayIdentifier(Borrowed<NSString> identifier) const {
    return ExpectedIconForDisplayIdentifier::send(this, identifier.get());
}

void SBIconModel::addApplicationIcon(std::string_view bundleIdentifier, Ref<UIImage> artwork) {
    Ref<SBIcon> icon =
        artwork ? SBIcon::applicationIcon(bundleIdentifier, std::move(artwork)) : nullptr;
    // The replaced icon goes when the lock is no longer held.
    Ref<SBIcon> replaced;
    std::lock_guard lock(mutex_);
    if (icon) {
        Ref<SBIcon>& slot = icons_[std::string(bundleIdentifier)];
        replaced = std::exchange(slot, std::move(icon));
    } else if (auto found = icons_.find(bundleIdentifier); found != icons_.end()) {
        replaced = std::move(found->second);
        icons_.erase(found);
    }
}

Ref<NSObject> SBIconModel::expectedIconForDisplayIdentifierImpl(NSString* identifier) const {
    if (!identifier) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    auto found = icons_.find(identifier->utf8());
    return found != icons_.end() ? found->second : nullptr;
}
