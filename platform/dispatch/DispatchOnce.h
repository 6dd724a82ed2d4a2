#pragma once

#include <functional>
#include <mutex>

// The predicate of a one-time action: a static of its own, zero at load.
using dispatch_once_t = std::once_flag;

// Runs `block` the first time it is called with `predicate`, on that
// caller's thread; every other caller, at the same time or later, returns
// only once it has run, and sees its effects.
inline void dispatch_once(dispatch_once_t* predicate, const std::function<void()>& block) {
    std::call_once(*predicate, block);
}
