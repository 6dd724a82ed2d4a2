#include "platform/graphics/ImageDecoder.h"

#include "platform/foundation/RegularFile.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/PngDecoder.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

namespace lumin::graphics {
namespace {

constexpr std::string_view unknownFormatMessage = "not a PNG or JPEG image";

// The error of a file's content, naming the file.
Error fileError(const std::filesystem::path& path, const Error& problem) {
    return Error{problem.kind, path.string() + ": " + problem.message};
}

ErrorKind kindOf(foundation::RegularFileRead::Problem problem) {
    switch (problem) {
    case foundation::RegularFileRead::Problem::missing:
        return ErrorKind::FileMissing;
    case foundation::RegularFileRead::Problem::tooLarge:
        return ErrorKind::TooLarge;
    case foundation::RegularFileRead::Problem::none:
    case foundation::RegularFileRead::Problem::unreadable:
        break;
    }
    return ErrorKind::FileUnreadable;
}

} // namespace

ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes) {
    if (hasPngSignature(bytes)) {
        return ImageFormat::png;
    }
    if (hasJpegSignature(bytes)) {
        return ImageFormat::jpeg;
    }
    return ImageFormat::unknown;
}

Result<ImageInfo> readImageInfo(std::span<const std::uint8_t> bytes) {
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::png:
        return readPngInfo(bytes);
    case ImageFormat::jpeg:
        return readJpegInfo(bytes);
    case ImageFormat::unknown:
        break;
    }
    if (bytes.empty()) {
        return Error{ErrorKind::Invalid, "no image data (0 bytes)"};
    }
    return Error{ErrorKind::Unsupported, std::string(unknownFormatMessage)};
}

Result<Bitmap> decodeImage(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::png:
        return decodePng(bytes, options);
    case ImageFormat::jpeg:
        return decodeJpeg(bytes, options);
    case ImageFormat::unknown:
        break;
    }
    if (bytes.empty()) {
        return Error{ErrorKind::Invalid, "no image data (0 bytes)"};
    }
    return Error{ErrorKind::Unsupported, std::string(unknownFormatMessage)};
}

Result<std::vector<std::uint8_t>> readImageFileBytes(const std::filesystem::path& path,
                                                     std::size_t maxBytes) {
    lumin::foundation::RegularFileRead read = lumin::foundation::readRegularFile(path, maxBytes);
    if (!read) {
        return Error{kindOf(read.problem), std::move(read.message)};
    }
    return std::move(read.bytes);
}

Result<Bitmap> loadImageFile(const std::filesystem::path& path, const DecodeOptions& options) {
    Result<std::vector<std::uint8_t>> bytes = readImageFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    Result<Bitmap> bitmap = decodeImage(bytes.value(), options);
    if (!bitmap) {
        return fileError(path, bitmap.error());
    }
    return bitmap;
}

double scaleFromFileName(const std::filesystem::path& path) {
    std::string stem = path.stem().string();
    // A device modifier ("~iphone", "~ipad") comes after the scale suffix.
    if (const std::size_t tilde = stem.rfind('~'); tilde != std::string::npos) {
        stem.erase(tilde);
    }
    const std::string_view name = stem;
    if (name.ends_with("@2x")) {
        return 2;
    }
    if (name.ends_with("@3x")) {
        return 3;
    }
    return 1;
}

} // namespace lumin::graphics
