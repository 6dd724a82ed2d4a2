#pragma once

#include <cstdint>

// Where the alpha of a pixel lies and whether colour is premultiplied by it,
// with the platform's values.
enum CGImageAlphaInfo : std::uint32_t {
    kCGImageAlphaNone = 0,
    kCGImageAlphaPremultipliedLast = 1,  // red, green, blue, alpha
    kCGImageAlphaPremultipliedFirst = 2, // alpha, red, green, blue
    kCGImageAlphaLast = 3,
    kCGImageAlphaFirst = 4,
    kCGImageAlphaNoneSkipLast = 5,
    kCGImageAlphaNoneSkipFirst = 6,
    kCGImageAlphaOnly = 7,
};

// A pixel layout: an alpha info in the low bits, and the byte order in which
// a pixel's 32-bit word lies in memory.
using CGBitmapInfo = std::uint32_t;

inline constexpr CGBitmapInfo kCGBitmapAlphaInfoMask = 0x1F;
inline constexpr CGBitmapInfo kCGBitmapByteOrderMask = 0x7000;
inline constexpr CGBitmapInfo kCGBitmapByteOrderDefault = 0;
// 32-bit little-endian: with alpha first, a pixel lies in memory as blue,
// green, red, alpha (the layout of the platform's image canvases).
inline constexpr CGBitmapInfo kCGBitmapByteOrder32Little = 2 << 12;
inline constexpr CGBitmapInfo kCGBitmapByteOrder32Big = 4 << 12;
