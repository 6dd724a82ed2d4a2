#include "platform/graphics/DecodeOptions.h"

#include <string>

namespace lumin::graphics {

std::optional<Error> checkPixelLimit(std::uint64_t width, std::uint64_t height,
                                     const DecodeOptions& options) {
    std::uint64_t pixels = 0;
    if (!__builtin_mul_overflow(width, height, &pixels) && pixels <= options.maxPixels) {
        return std::nullopt;
    }
    return Error{ErrorKind::TooLarge, "image of " + std::to_string(width) + "x" +
                                          std::to_string(height) +
                                          " pixels is larger than the limit of " +
                                          std::to_string(options.maxPixels) + " pixels"};
}

} // namespace lumin::graphics
