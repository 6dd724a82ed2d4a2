#pragma once

// The platform's geometry values, in points: origin top-left, y growing
// downwards, as UIKit draws. Plain values compared exactly, as the platform's
// CGRectEqualToRect does.

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    friend constexpr bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
    friend constexpr bool operator==(const CGSize&, const CGSize&) = default;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    friend constexpr bool operator==(const CGRect&, const CGRect&) = default;
};

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};

constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) {
    return CGPoint{x, y};
}
constexpr CGSize CGSizeMake(CGFloat width, CGFloat height) {
    return CGSize{width, height};
}
constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
    return CGRect{CGPoint{x, y}, CGSize{width, height}};
}

constexpr bool CGPointEqualToPoint(const CGPoint& a, const CGPoint& b) {
    return a == b;
}
constexpr bool CGSizeEqualToSize(const CGSize& a, const CGSize& b) {
    return a == b;
}
constexpr bool CGRectEqualToRect(const CGRect& a, const CGRect& b) {
    return a == b;
}

// Edges and centre, as the platform reads them: a rectangle with a negative
// width or height stands for the one it spans, so widths and heights read
// non-negative and the minimum edge is the smaller of the two.
constexpr CGFloat CGRectGetWidth(const CGRect& r) {
    return r.size.width < 0 ? -r.size.width : r.size.width;
}
constexpr CGFloat CGRectGetHeight(const CGRect& r) {
    return r.size.height < 0 ? -r.size.height : r.size.height;
}
constexpr CGFloat CGRectGetMinX(const CGRect& r) {
    return r.size.width < 0 ? r.origin.x + r.size.width : r.origin.x;
}
constexpr CGFloat CGRectGetMinY(const CGRect& r) {
    return r.size.height < 0 ? r.origin.y + r.size.height : r.origin.y;
}
constexpr CGFloat CGRectGetMaxX(const CGRect& r) {
    return CGRectGetMinX(r) + CGRectGetWidth(r);
}
constexpr CGFloat CGRectGetMaxY(const CGRect& r) {
    return CGRectGetMinY(r) + CGRectGetHeight(r);
}
constexpr CGFloat CGRectGetMidX(const CGRect& r) {
    return CGRectGetMinX(r) + CGRectGetWidth(r) / 2;
}
constexpr CGFloat CGRectGetMidY(const CGRect& r) {
    return CGRectGetMinY(r) + CGRectGetHeight(r) / 2;
}
