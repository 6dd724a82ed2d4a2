#pragma once

#include "platform/graphics/CGGeometry.h"

#include <ostream>

// Readable failures: gtest prints these instead of raw bytes.
inline void PrintTo(const CGRect& r, std::ostream* os) {
    *os << "{{" << r.origin.x << ", " << r.origin.y << "}, {" << r.size.width << ", "
        << r.size.height << "}}";
}
