#include "platform/graphics/ImageDecoder.h"

#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/PngDecoder.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

namespace graphics {
namespace {

constexpr std::string_view unknownFormatMessage = "not a PNG or JPEG image";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

Failure fileFailure(const std::filesystem::path& path, const std::string& problem) {
    return Failure{path.string() + ": " + problem};
}

std::string errnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

Result<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                           std::size_t maxBytes) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return fileFailure(path, error.message());
    }
    if (std::filesystem::is_directory(status)) {
        return fileFailure(path, "is a directory");
    }
    std::vector<std::uint8_t> bytes;
    if (std::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error) {
            return fileFailure(path, error.message());
        }
        if (size > maxBytes) {
            return fileFailure(path, "file of " + std::to_string(size) +
                                         " bytes is larger than the limit of " +
                                         std::to_string(maxBytes) + " bytes");
        }
        bytes.reserve(static_cast<std::size_t>(size));
    }

    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return fileFailure(path, errnoText(errno));
    }
    // Read in pieces up to the limit rather than trusting the size seen above:
    // the file may change, or be a pipe with no size at all.
    constexpr std::size_t pieceBytes = 64 * 1024;
    for (;;) {
        const std::size_t used = bytes.size();
        if (used > maxBytes) {
            return fileFailure(path, "file is larger than the limit of " +
                                         std::to_string(maxBytes) + " bytes");
        }
        bytes.resize(used + pieceBytes);
        const std::size_t got = std::fread(bytes.data() + used, 1, pieceBytes, file.get());
        bytes.resize(used + got);
        if (got < pieceBytes) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        return fileFailure(path, errnoText(errno));
    }
    if (bytes.size() > maxBytes) {
        return fileFailure(path, "file is larger than the limit of " + std::to_string(maxBytes) +
                                     " bytes");
    }
    return bytes;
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
        return Failure{"no image data (0 bytes)"};
    }
    return Failure{std::string(unknownFormatMessage)};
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
        return Failure{"no image data (0 bytes)"};
    }
    return Failure{std::string(unknownFormatMessage)};
}

Result<std::vector<std::uint8_t>> readImageFileBytes(const std::filesystem::path& path,
                                                     std::size_t maxBytes) {
    try {
        return readFile(path, maxBytes);
    } catch (const std::bad_alloc&) {
        return fileFailure(path, "out of memory while reading the file");
    }
}

Result<Bitmap> loadImageFile(const std::filesystem::path& path, const DecodeOptions& options) {
    Result<std::vector<std::uint8_t>> bytes = readImageFileBytes(path);
    if (!bytes) {
        return Failure{bytes.error()};
    }
    Result<Bitmap> bitmap = decodeImage(bytes.value(), options);
    if (!bitmap) {
        return fileFailure(path, bitmap.error());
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

} // namespace graphics
