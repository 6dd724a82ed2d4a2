#pragma once

#include "platform/foundation/ResourceLimits.h"

#include <cstddef>
#include <string>

namespace lumin::plist {

// Bounds on what a property list may make this process do. Settings files and
// page descriptions are editable by anyone, so every read applies them before
// libplist sees a byte; writing applies them too, so that whatever is written
// can be read back.
struct Limits {
    // Largest input, in bytes. A file over it is not read at all.
    std::size_t maxBytes = lumin::limits::propertyListBytes;

    // Most arrays and dictionaries nested inside one another: a root array of
    // empty arrays is 2 deep, a scalar root 0 deep. libplist 2.2 parses, frees
    // and writes by recursion, one C stack frame per level, so this must stay
    // far below the depths that overflow its stack (tens of thousands).
    std::size_t maxDepth = lumin::limits::propertyListNesting;

    // Most keys in one dictionary. libplist 2.2 files the keys of an XML
    // dictionary in a hash table whose hash (djb2) is trivial to collide, so n
    // colliding keys cost n²/2 string comparisons: 16,000 short ones take over
    // 2 s. Capping the keys bounds that work for a whole file to about
    // maxBytes x cap / 2 character comparisons: a 1 MiB file packed with
    // colliding dictionaries of 1024 keys parses in about 0.2 s, of 4096 in
    // 0.6 s. 1024 is a hundred times what a settings file or a page
    // description holds (at most about ten keys in a dictionary).
    std::size_t maxDictionaryKeys = lumin::limits::propertyListDictionaryKeys;

    // A binary list may name one object from many places, and libplist copies
    // that object into every place that names it, so a small file can unfold
    // into an exponentially large tree. The unfolded tree may weigh at most
    // this many times maxBytes, where each value weighs valueWeight plus the
    // bytes of its string or data. An XML list cannot share, and is bounded by
    // maxBytes. An OpenStep list cannot share either, but spells a value in as
    // little as two bytes, so its tree is held to the same weight.
    static constexpr std::size_t unfoldingFactor = 16;
    static constexpr std::size_t valueWeight = 64;
};

// Why input nested beyond the limits was refused.
inline std::string nestingMessage(const Limits& limits) {
    return "arrays and dictionaries nested deeper than " + std::to_string(limits.maxDepth) +
           " levels";
}

// maxDepth may not be raised above this: libplist's recursion has to fit the
// stack of any thread that reads or writes a property list.
inline constexpr std::size_t deepestSupportedNesting = 4096;

} // namespace lumin::plist
