#pragma once

#include "platform/objc/NSObject.h"

#include <memory>
#include <mutex>
#include <utility>

namespace objc::detail {

// The values kept with one object, made when the first is asked for and
// destroyed with the object.
struct Associations;
// The object's values under the key: the one kept, or `made` kept from now on
// when there is none yet. Safe from any thread.
std::shared_ptr<void> associatedValue(const NSObject* object, const void* key,
                                      std::shared_ptr<void> (*make)());
void destroyAssociations(Associations* associations) noexcept;

} // namespace objc::detail

namespace objc {

// A value of the caller's own type kept with an object for the rest of the
// object's life, as the phone's runtime keeps associated objects: it goes
// when the object goes, so an object made later at the same address never
// sees it. The key is the address of a variable the caller owns; every use of
// one key must name the same type. The first call makes the value
// (default-constructed), later ones answer the same; safe from any thread,
// and the value guards its own state.
template <class T>
std::shared_ptr<T> associatedValue(const NSObject* object, const void* key) {
    return std::static_pointer_cast<T>(detail::associatedValue(
        object, key, [] { return std::shared_ptr<void>(std::make_shared<T>()); }));
}

} // namespace objc
