#pragma once

#include "platform/graphics/PixelView.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumin::uikit {

// Encodes premultiplied pixels as a PNG with straight alpha, RGB when every
// pixel is opaque, with the channel values cairo's own writer gives (so both
// files decode to the same pixels), but unfiltered and with the fastest
// deflate: several times quicker than the adaptive filters, for a picture that
// is replaced often and read once.
//
// The rows are compressed in bands, each its own IDAT chunk holding a deflate
// stream that starts afresh and ends on a byte boundary, so a band depends on
// its own rows only. An encoder keeps the rows it last encoded and each band's
// chunk: a band whose pixels are what they were is neither converted nor
// compressed again, and the file is the same as if it had been. A page in
// which one view changed is written in a fraction of the time.
//
// One thread at a time.
class FastPngEncoder {
public:
    // Appends the file to `png`; answers why it could not, or nothing.
    std::optional<std::string> encode(const graphics::PixelView& pixels, std::string& png);

private:
    // After a failure: the next call encodes every band.
    void forget();

    struct Band {
        std::vector<std::uint8_t> source; // the band's rows as last given, packed
        bool opaque = false;
        std::string chunk;        // the whole IDAT chunk, for `channels_`
        std::uint32_t adler = 1;  // of the band's filtered rows
        std::size_t rawBytes = 0; // their length
    };

    int width_ = 0;
    int height_ = 0;
    graphics::PixelOrder order_ = graphics::PixelOrder::bgraPremultiplied;
    int channels_ = 0;
    std::vector<Band> bands_;
};

// The same with an encoder of its own, that keeps nothing.
std::optional<std::string> encodeFastPng(const graphics::PixelView& pixels, std::string& png);

} // namespace lumin::uikit
