#pragma once

// Writes small JPEG files in memory with libjpeg, with an APP1 segment of the
// test's making, so that a test states exactly what the Exif data says.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace lumin::graphics::testing {

using Rgb8 = std::array<std::uint8_t, 3>;

// A JPEG of width × height pixels whose colours `colourAt(x, y)` gives, at
// quality 100 without chroma subsampling, so that blocks of flat colour
// aligned to 8 pixels decode back to their colour. `app1` (the payload, from
// "Exif\0\0" on) is written after the JFIF header when not empty.
inline std::vector<std::uint8_t> makeJpeg(int width, int height,
                                          const std::function<Rgb8(int, int)>& colourAt,
                                          const std::vector<std::uint8_t>& app1 = {}) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int component = 0; component < 3; ++component) {
        cinfo.comp_info[component].h_samp_factor = 1;
        cinfo.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    if (!app1.empty()) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1.data(),
                          static_cast<unsigned int>(app1.size()));
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            const Rgb8 colour = colourAt(x, static_cast<int>(cinfo.next_scanline));
            std::copy(colour.begin(), colour.end(), row.begin() + 3 * x);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

// An Exif APP1 payload whose first image directory holds an entry before the
// orientation (as cameras write the make first) and the Orientation tag with
// the value, in big-endian ("MM") or little-endian ("II") byte order.
inline std::vector<std::uint8_t> exifWithOrientation(int orientation, bool bigEndian) {
    std::vector<std::uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](unsigned value) {
        const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
        const std::uint8_t low = static_cast<std::uint8_t>(value);
        out.insert(out.end(), bigEndian ? std::initializer_list<std::uint8_t>{high, low}
                                        : std::initializer_list<std::uint8_t>{low, high});
    };
    auto u32 = [&](unsigned long value) {
        if (bigEndian) {
            u16(static_cast<unsigned>(value >> 16));
            u16(static_cast<unsigned>(value & 0xFFFF));
        } else {
            u16(static_cast<unsigned>(value & 0xFFFF));
            u16(static_cast<unsigned>(value >> 16));
        }
    };
    out.insert(out.end(), bigEndian ? std::initializer_list<std::uint8_t>{'M', 'M'}
                                    : std::initializer_list<std::uint8_t>{'I', 'I'});
    u16(42);
    u32(8); // the directory right after the header
    u16(2); // entries
    // Make (0x010F), ASCII, 4 bytes held in the value field: "Cam\0".
    u16(0x010F);
    u16(2);
    u32(4);
    out.insert(out.end(), {'C', 'a', 'm', 0});
    // Orientation (0x0112), SHORT, one value, padded to four bytes.
    u16(0x0112);
    u16(3);
    u32(1);
    u16(static_cast<unsigned>(orientation));
    u16(0);
    u32(0); // no next directory
    return out;
}

} // namespace lumin::graphics::testing
