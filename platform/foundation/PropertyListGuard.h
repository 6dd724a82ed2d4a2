#pragma once

#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/Result.h"

#include <string_view>

// Checks made on the raw bytes of a property list before libplist 2.2 parses
// them, for what that parser gets wrong on hostile input: it recurses once per
// nesting level (a deep list overflows its stack), unfolds shared binary
// objects without bound, hashes dictionary keys with a collidable hash, wraps
// integers over 64 bits, and turns malformed numbers and dates into 0 or 1970
// without a word. Each check walks the bytes once, with explicit stacks.
// Errors are ErrorKind::Invalid and say what is wrong and where.
namespace lumin::plist::guard {

// An XML list: the elements nest properly, are property-list elements only
// (<plist> outermost), no deeper than limits.maxDepth in arrays and
// dictionaries; a dictionary's children alternate key and value, with at most
// limits.maxDictionaryKeys keys; the text of each <integer> fits 64 bits, and
// that of each <real>, <date> and <data> is well formed and free of comments
// and CDATA. A DTD internal subset is refused.
Result<void> checkXml(std::string_view text, const Limits& limits);

// A binary list: trailer, offsets and references inside the file, no
// reference cycle, nesting and key counts within limits, dictionary keys that
// are strings, no integer over 64 bits, no value types that have no plain
// value (null, UID, set), and sharing that unfolds to no more than
// Limits::unfoldingFactor x limits.maxBytes.
Result<void> checkBinary(std::string_view bytes, const Limits& limits);

} // namespace lumin::plist::guard
