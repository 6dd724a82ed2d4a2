#pragma once

#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/PropertyListValue.h"
#include "platform/foundation/Result.h"

#include <memory>
#include <plist/plist.h>

// The bridge between plain values and libplist 2.2's trees, through its C API
// only (its C++ wrapper misreads arrays). libplist is a private dependency of
// this layer: only its own sources and tests include this header.
namespace lumin::plist {

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};

// A libplist tree, owned through its root.
using Node = std::unique_ptr<void, NodeDeleter>;

// The plain value of a tree that libplist parsed. Walks with an explicit stack
// and checks every node's type; refuses nesting deeper than limits.maxDepth,
// reals and dates that are not finite, and node types with no plain value.
Result<Value> valueFromNode(plist_t root, const Limits& limits);

// A libplist tree holding `value`, refused (ErrorKind::Invalid) where the XML
// written from it could not be read back the same: nesting or key counts over
// the limits, non-finite reals, strings or keys with characters XML cannot
// carry (NUL and other control characters but tab, newline and return), and
// dates outside the years 1000 to 9999. Dates are written in whole seconds,
// rounded down, as XML property lists hold them.
Result<Node> nodeFromValue(const Value& value, const Limits& limits);

} // namespace lumin::plist
