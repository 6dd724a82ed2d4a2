#pragma once

#include <cstdint>
#include <vector>

namespace lumin::bench {

// A photo-like square picture, RGB bytes row by row: gradients in each
// channel with fine grain, so that neither a decoder nor a reduction meets
// flat, easy data.
std::vector<std::uint8_t> photoLikeRgb(int side);

// The picture as a JPEG of quality 90, 4:2:0, as a camera or a music service
// would deliver artwork; encoded here so that no binary image is committed.
std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgb, int side);

} // namespace lumin::bench
