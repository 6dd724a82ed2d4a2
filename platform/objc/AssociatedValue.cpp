#include "platform/objc/AssociatedValue.h"

#include "platform/objc/Runtime.h"

#include <vector>

namespace objc::detail {

struct Associations {
    std::mutex mutex;
    // Few keys per object: a list is quicker than a table.
    std::vector<std::pair<const void*, std::shared_ptr<void>>> values;
};

std::shared_ptr<void> associatedValue(const NSObject* object, const void* key,
                                      std::shared_ptr<void> (*make)()) {
    auto& slot = ObjectAccess::associationsSlot(object);
    Associations* associations = slot.load(std::memory_order_acquire);
    if (!associations) {
        auto fresh = std::make_unique<Associations>();
        if (slot.compare_exchange_strong(associations, fresh.get(), std::memory_order_acq_rel)) {
            associations = fresh.release();
        } // otherwise another thread made them first, and `associations` holds them
    }
    std::lock_guard lock(associations->mutex);
    for (const auto& [held, value] : associations->values) {
        if (held == key) {
            return value;
        }
    }
    return associations->values.emplace_back(key, make()).second;
}

void destroyAssociations(Associations* associations) noexcept {
    std::unique_ptr<Associations> gone(associations);
}

} // namespace objc::detail
