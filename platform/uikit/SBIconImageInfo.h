#pragma once

// The record SpringBoard's icons render their image from, passed by value: the
// icon's width and height in points, the screen's scale (pixels per point) and
// the radius of the icon's continuous corners in points, in that order. A
// plain value shared by SpringBoard's icon classes and the code that sends to
// them, so that both name one type in the message's signature.
struct SBIconImageInfo {
    double width = 0;
    double height = 0;
    double scale = 0;
    double continuousCornerRadius = 0;

    friend bool operator==(const SBIconImageInfo&, const SBIconImageInfo&) = default;
};
