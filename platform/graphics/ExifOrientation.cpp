#include "platform/graphics/ExifOrientation.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace lumin::graphics {
namespace {

constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;
constexpr std::size_t entrySize = 12;

// A TIFF stream read in its declared byte order; every read is checked
// against the stream's end, and a failed one answers nothing.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> tiff, bool bigEndian)
        : tiff_(tiff), bigEndian_(bigEndian) {}

    std::optional<std::uint16_t> u16(std::size_t offset) const {
        if (offset > tiff_.size() || tiff_.size() - offset < 2) {
            return std::nullopt;
        }
        const unsigned first = tiff_[offset];
        const unsigned second = tiff_[offset + 1];
        return static_cast<std::uint16_t>(bigEndian_ ? (first << 8) | second
                                                     : (second << 8) | first);
    }

    std::optional<std::uint32_t> u32(std::size_t offset) const {
        const auto high = u16(bigEndian_ ? offset : offset + 2);
        const auto low = u16(bigEndian_ ? offset + 2 : offset);
        if (!high || !low) {
            return std::nullopt;
        }
        return (std::uint32_t{*high} << 16) | *low;
    }

private:
    std::span<const std::uint8_t> tiff_;
    bool bigEndian_;
};

} // namespace

ExifOrientationTag exifOrientationOf(std::span<const std::uint8_t> app1) {
    static constexpr std::uint8_t exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < sizeof exifHeader ||
        std::memcmp(app1.data(), exifHeader, sizeof exifHeader) != 0) {
        return uprightOrientation;
    }
    // Offsets in the directory count from the TIFF header.
    const std::span<const std::uint8_t> tiff = app1.subspan(sizeof exifHeader);
    if (tiff.size() < 8) {
        return uprightOrientation;
    }
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        bigEndian = true;
    } else if (!(tiff[0] == 'I' && tiff[1] == 'I')) {
        return uprightOrientation;
    }
    const TiffReader reader(tiff, bigEndian);
    const auto magic = reader.u16(2);
    const auto directory = reader.u32(4);
    if (!magic || *magic != 42 || !directory) {
        return uprightOrientation;
    }
    const auto entries = reader.u16(*directory);
    if (!entries) {
        return uprightOrientation;
    }
    // Each entry is read through the checked reader, so a count that runs
    // past the segment's end stops at the first entry outside it.
    for (std::size_t i = 0; i < *entries; ++i) {
        const std::size_t entry = std::size_t{*directory} + 2 + i * entrySize;
        const auto tag = reader.u16(entry);
        const auto type = reader.u16(entry + 2);
        const auto count = reader.u32(entry + 4);
        const auto value = reader.u16(entry + 8); // a short sits first in the value field
        if (!tag || !type || !count || !value) {
            return uprightOrientation;
        }
        if (*tag != orientationTag) {
            continue;
        }
        if (*type != shortType || *count != 1 || *value < 1 || *value > 8) {
            return uprightOrientation;
        }
        return *value;
    }
    return uprightOrientation;
}

std::optional<Bitmap> turnedUpright(Bitmap stored, ExifOrientationTag orientation) {
    if (orientation < 2 || orientation > 8) {
        return stored;
    }
    const int width = stored.width();
    const int height = stored.height();
    const bool swaps = swapsWidthAndHeight(orientation);
    const int uprightWidth = swaps ? height : width;
    const int uprightHeight = swaps ? width : height;
    std::optional<Bitmap> upright =
        Bitmap::create(uprightWidth, uprightHeight, stored.colourModel(), stored.hasAlpha());
    if (!upright) {
        return std::nullopt;
    }
    for (int y = 0; y < uprightHeight; ++y) {
        std::uint8_t* target = upright->row(y);
        for (int x = 0; x < uprightWidth; ++x, target += 4) {
            // Where the upright pixel (x, y) is stored.
            int sx = x;
            int sy = y;
            switch (orientation) {
            case 2:
                sx = width - 1 - x;
                break;
            case 3:
                sx = width - 1 - x;
                sy = height - 1 - y;
                break;
            case 4:
                sy = height - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = height - 1 - x;
                break;
            case 7:
                sx = width - 1 - y;
                sy = height - 1 - x;
                break;
            case 8:
                sx = width - 1 - y;
                sy = x;
                break;
            default:
                break;
            }
            std::memcpy(target, stored.row(sy) + 4 * static_cast<std::size_t>(sx), 4);
        }
    }
    return upright;
}

} // namespace lumin::graphics
