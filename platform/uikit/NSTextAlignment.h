#pragma once

// Where a line of text sits between a label's edges, an NSInteger on the
// phone; the values are the platform's. Only left-to-right text is drawn, so
// the natural alignment is the left one.
using NSTextAlignment = long;
inline constexpr NSTextAlignment NSTextAlignmentLeft = 0;
inline constexpr NSTextAlignment NSTextAlignmentCenter = 1;
inline constexpr NSTextAlignment NSTextAlignmentRight = 2;
inline constexpr NSTextAlignment NSTextAlignmentNatural = 4;
