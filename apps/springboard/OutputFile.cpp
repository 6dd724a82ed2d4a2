#include "apps/springboard/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumin::apps {
namespace {

namespace fs = std::filesystem;

std::string failure(const fs::path& file, const std::string& what) {
    return "cannot write " + file.string() + ": " + what + ": " + std::strerror(errno);
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        if (!kept_) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool open() {
        descriptor_ = ::mkostemp(path_.data(), O_CLOEXEC);
        return descriptor_ >= 0;
    }
    int descriptor() const { return descriptor_; }
    bool close() {
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        return closed == 0;
    }
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::string path_;
    int descriptor_ = -1;
    bool kept_ = false;
};

} // namespace

std::string writeOutputFile(const fs::path& destination, std::string_view bytes) {
    if (destination == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0) {
            return failure("standard output", "write");
        }
        return {};
    }
    const fs::path folder = destination.has_parent_path() ? destination.parent_path() : ".";
    TemporaryFile temporary(
        (folder / ("." + destination.filename().string() + ".XXXXXX")).string());
    if (!temporary.open()) {
        return failure(destination, "cannot make a temporary file in " + folder.string());
    }
    // mkostemp makes the file private; an output is for anyone to read. (Asking
    // for the umask would change it for every thread for a moment.)
    if (::fchmod(temporary.descriptor(), 0644) != 0 || !writeAll(temporary.descriptor(), bytes) ||
        !temporary.close()) {
        return failure(destination, "write");
    }
    if (::rename(temporary.path().c_str(), destination.c_str()) != 0) {
        return failure(destination, "rename");
    }
    temporary.keep();
    return {};
}

} // namespace lumin::apps
