/*
 * Writes a byte string as a file's whole content, so that a reader sees either the old content or
 * the new. writeAtomically sorts the path first: one of this process's own descriptors is written
 * to directly, a missing or regular file goes to replaceRegularFile, a symbolic link to a regular
 * file has the file it leads to replaced, a character device or FIFO goes to writeInto, and
 * anything else is refused. replaceRegularFile sweeps away stale temporary files for the same
 * target, then makes a TemporaryFile beside it, copies the old owner and mode onto it, writes,
 * optionally flushes, closes and renames it over the target. On any early return the TemporaryFile
 * destructor unlinks the temporary file, so the old file stays untouched. Each failure comes back
 * as an AtomicWriteResult whose message names the path the caller gave.
 */
#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/FileDescriptor.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumin::foundation {
namespace {

namespace fs = std::filesystem;
using Problem = AtomicWriteResult::Problem;

// Every temporary name ends with this suffix; isTemporaryFileFor and writerOf depend on it to
// recognise the names that temporaryName makes.
constexpr std::string_view temporarySuffix = ".tmp";

// A temporary file whose writer has been gone this long is stale even when
// its process number has been given to another process since.
constexpr auto staleAfter = std::chrono::hours(1);

std::string errnoText(int code) {
    return std::generic_category().message(code);
}

AtomicWriteResult failure(const fs::path& path, Problem problem, const std::string& what) {
    return AtomicWriteResult{problem, "cannot write " + path.string() + ": " + what};
}

// 0 or an errno value.
int writeAll(int descriptor, std::string_view bytes) {
    // write may accept fewer bytes than asked, so each pass drops what was written and tries again
    // with the rest; EINTR retries the same bytes.
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(descriptor, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

std::uint64_t randomTag() {
    std::uint64_t tag = 0;
    // GRND_NONBLOCK makes the call fail rather than wait when the kernel has too little entropy;
    // on a failed or short read the steady clock's tick count serves as the tag. A name that
    // collides anyway is caught by O_EXCL in createBeside and another name is tried.
    if (::getrandom(&tag, sizeof tag, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof tag)) {
        tag =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return tag;
}

// ".<target>.<process>.<tag>.tmp": the process number lets a later writer
// tell a file whose writer died from one still being written.
std::string temporaryName(const std::string& target) {
    // For example, target "config.json" written by process 4242 gives
    // ".config.json.4242.<tag>.tmp". The leading dot keeps it out of ordinary directory listings.
    return "." + target + "." + std::to_string(::getpid()) + "." + std::to_string(randomTag()) +
           std::string(temporarySuffix);
}

// The process number in a temporary file's name, or 0.
pid_t writerOf(std::string_view name, std::string_view target) {
    if (!isTemporaryFileFor(name, target)) {
        return 0;
    }
    // Drops the leading dot, the target's name and the dot after it, leaving
    // "<process>.<tag>.tmp". from_chars stops at the next dot; on a number too large for pid_t it
    // leaves process at 0, so the file counts as having no known writer.
    name.remove_prefix(target.size() + 2);
    pid_t process = 0;
    std::from_chars(name.data(), name.data() + name.size(), process);
    return process;
}

// Removes the temporary files for `target` in `folder` left by writers that
// are gone (killed before they could rename or remove them).
void removeStaleTemporaryFiles(const fs::path& folder, const std::string& target) {
    std::error_code error;
    // The error_code overload means that a folder that cannot be listed skips the sweep instead of
    // failing the write.
    fs::directory_iterator entries(folder, error);
    if (error) {
        return;
    }
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const pid_t writer = writerOf(name, target);
        // Skips names that are not temporaries for this target, files from this very process
        // (another thread may still be writing one), and entries that are not regular files.
        if (writer <= 0 || writer == ::getpid() || !entry.is_regular_file(error)) {
            continue;
        }
        // Signal 0 only probes whether the process exists, and ESRCH means it does not. EPERM
        // means the process exists under another user, so it counts as alive. The age test then
        // catches files whose process number has been reused; if the modification time cannot be
        // read, only writerGone decides.
        const bool writerGone = ::kill(writer, 0) != 0 && errno == ESRCH;
        const auto modified = entry.last_write_time(error);
        if (writerGone || (!error && now - modified > staleAfter)) {
            fs::remove(entry.path(), error);
        }
    }
}

// A new file beside the target, removed when it goes unless it was renamed
// into place.
class TemporaryFile {
public:
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // The source is marked as placed so that its destructor does not unlink the file the new
    // object now owns. createBeside depends on this when it moves a built TemporaryFile into the
    // optional.
    TemporaryFile(TemporaryFile&& other) noexcept
        : path_(std::move(other.path_)), file_(std::move(other.file_)),
          placed_(std::exchange(other.placed_, true)) {}
    // Runs on every exit where renameOver did not succeed, so a failed write leaves no temporary
    // file behind.
    ~TemporaryFile() {
        if (!placed_) {
            ::unlink(path_.c_str());
        }
    }

    // Made with 0666 less the umask; 0 and the file, or an errno value.
    static int createBeside(const fs::path& target, std::optional<TemporaryFile>& made) {
        const fs::path folder = target.parent_path();
        int code = EEXIST;
        // At most 16 attempts, and only an EEXIST name collision leads to another; any other errno
        // ends the loop and is returned. O_EXCL makes sure an existing file is never opened, and
        // O_NOFOLLOW refuses a symbolic link already lying at the name.
        for (int attempt = 0; attempt < 16 && code == EEXIST; ++attempt) {
            fs::path candidate = folder / temporaryName(target.filename().string());
            FileDescriptor file(::open(candidate.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
            if (file.isOpen()) {
                made.emplace(TemporaryFile(std::move(candidate), std::move(file)));
                return 0;
            }
            code = errno;
        }
        return code;
    }

    FileDescriptor& file() { return file_; }

    // 0 or an errno value.
    int renameOver(const fs::path& target) {
        // The temporary file sits in the target's own folder, so the rename stays inside one file
        // system and replaces the target in a single step. placed_ is set only after it succeeds.
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        placed_ = true;
        return 0;
    }

private:
    TemporaryFile(fs::path path, FileDescriptor file)
        : path_(std::move(path)), file_(std::move(file)) {}

    fs::path path_;
    FileDescriptor file_;
    bool placed_ = false;
};

// Best effort: the new file is in place whatever this says, and a failure
// here only leaves the rename to be flushed by the system later.
void flushFolder(const fs::path& folder) {
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isOpen()) {
        ::fsync(directory.get());
    }
}

AtomicWriteResult replaceRegularFile(const fs::path& shownPath, const fs::path& path,
                                     std::string_view bytes, const struct stat* replaced,
                                     const AtomicWriteOptions& options) {
    // A bare file name has no parent path; "." lets the folder be listed, opened and flushed.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    removeStaleTemporaryFiles(folder, path.filename().string());

    std::optional<TemporaryFile> temporary;
    if (const int code = TemporaryFile::createBeside(folder / path.filename(), temporary);
        code != 0) {
        // ENOENT from an O_CREAT open means the folder itself is missing. It gets its own Problem
        // so that callers can tell it apart from other failures.
        if (code == ENOENT) {
            return failure(shownPath, Problem::folderMissing,
                           "the folder " + folder.string() + " does not exist");
        }
        return failure(shownPath, Problem::failed,
                       "cannot make a temporary file in " + folder.string() + ": " +
                           errnoText(code));
    }
    // Only the number is borrowed here; the descriptor stays owned by temporary->file().
    const int file = temporary->file().get();
    if (replaced) {
        struct stat made {};
        // The new file's owner is compared first, so fchown is called only when it differs. A user
        // replacing their own file therefore needs no right to change owners.
        if (::fstat(file, &made) != 0) {
            return failure(shownPath, Problem::failed, errnoText(errno));
        }
        // Owner first: changing the owner may clear set-id bits the mode sets.
        if ((made.st_uid != replaced->st_uid || made.st_gid != replaced->st_gid) &&
            ::fchown(file, replaced->st_uid, replaced->st_gid) != 0) {
            return failure(shownPath, Problem::failed,
                           "cannot keep the file's owner and group: " + errnoText(errno));
        }
        // 07777 keeps the permission, set-id and sticky bits and drops the file-type bits that
        // st_mode also holds.
        if (::fchmod(file, replaced->st_mode & 07777) != 0) {
            return failure(shownPath, Problem::failed,
                           "cannot keep the file's permissions: " + errnoText(errno));
        }
    }
    if (const int code = writeAll(file, bytes); code != 0) {
        return failure(shownPath, Problem::failed, "writing failed: " + errnoText(code));
    }
    // Flushing before the rename means that after a crash the target name never leads to data that
    // was not yet written.
    if (options.durable && ::fsync(file) != 0) {
        return failure(shownPath, Problem::failed, "flushing to disk failed: " + errnoText(errno));
    }
    // close can report an error from the write itself; checking it before renaming keeps a failed
    // write from replacing the old file.
    if (const int code = temporary->file().close(); code != 0) {
        return failure(shownPath, Problem::failed, "closing failed: " + errnoText(code));
    }
    if (const int code = temporary->renameOver(path); code != 0) {
        return failure(shownPath, Problem::failed,
                       "renaming the temporary file over it failed: " + errnoText(code));
    }
    // After the rename, only the folder's entry still has to be flushed for the new name to
    // survive a crash.
    if (options.durable) {
        flushFolder(folder);
    }
    return {};
}

// Writes into a character device or FIFO in place.
AtomicWriteResult writeInto(const fs::path& path, std::string_view bytes, mode_t kind) {
    // Non-blocking, so that a FIFO nobody reads is refused instead of hanging.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // Opened without blocking, a FIFO with no reader fails with ENXIO, which gets its own message
    // here.
    if (!file.isOpen()) {
        if (errno == ENXIO && S_ISFIFO(kind)) {
            return failure(path, Problem::failed, "a FIFO that no program is reading");
        }
        return failure(path, Problem::failed, "cannot be opened: " + errnoText(errno));
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    // O_NONBLOCK is cleared after opening, so writes wait for a full pipe instead of failing with
    // EAGAIN.
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return failure(path, Problem::failed, errnoText(errno));
    }
    if (const int code = writeAll(file.get(), bytes); code != 0) {
        return failure(path, Problem::failed, "writing failed: " + errnoText(code));
    }
    if (const int code = file.close(); code != 0) {
        return failure(path, Problem::failed, "closing failed: " + errnoText(code));
    }
    return {};
}

// The descriptor a path names when it is one of this process's own open
// files (/dev/stdout, /dev/fd/3, /proc/self/fd/1). Reopening such a path
// would start at the file's beginning, and replacing what it leads to would
// throw away a log the output was meant to join: it is written to as it is.
std::optional<int> ownDescriptor(const std::filesystem::path& destination) {
    // Normalising first means that, for example, "/dev/./stdout" and "/dev/fd//3" match as well.
    // "/dev/fd/3" gives 3, while "/dev/fd/3x" is rejected because the number must reach the end of
    // the string.
    const std::string path = destination.lexically_normal().string();
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.starts_with(folder)) {
            const std::string_view number = std::string_view(path).substr(folder.size());
            int descriptor = -1;
            const auto [end, error] =
                std::from_chars(number.data(), number.data() + number.size(), descriptor);
            if (error == std::errc() && end == number.data() + number.size() && descriptor >= 0) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

// Used only to word the refusals in writeAtomically.
std::string kindName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return "not a regular file";
}

} // namespace

// With target "config.json": ".config.json.4242.123.tmp" is accepted. ".config.json.4242.tmp"
// fails because there is no dot in the middle, ".config.json.4242..tmp" fails because dot + 1
// equals the middle's size, and ".config.json.1.2.3.tmp" fails because of a second dot. The
// opening size check ensures a non-empty middle and keeps the name[target.size() + 1] index in
// range.
bool isTemporaryFileFor(std::string_view name, std::string_view target) {
    if (name.size() <= target.size() + 2 + temporarySuffix.size() || name[0] != '.' ||
        name.substr(1, target.size()) != target || name[target.size() + 1] != '.' ||
        !name.ends_with(temporarySuffix)) {
        return false;
    }
    // "<process>.<tag>" between the target's name and the suffix.
    std::string_view middle = name.substr(target.size() + 2);
    middle.remove_suffix(temporarySuffix.size());
    const std::size_t dot = middle.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == middle.size()) {
        return false;
    }
    return middle.find_first_not_of("0123456789.") == std::string_view::npos &&
           middle.find('.', dot + 1) == std::string_view::npos;
}

AtomicWriteResult writeAtomically(const fs::path& path, std::string_view bytes,
                                  const AtomicWriteOptions& options) {
    // An empty path, or one ending in a slash, has no file name to write.
    if (path.empty() || !path.has_filename()) {
        return failure(path, Problem::failed, "not a file name");
    }
    const bool writeThrough = options.otherTargets == OtherTargets::writeThrough;
    // Own descriptors are written to directly only under writeThrough. Under refuse the path falls
    // through to lstat like any other path.
    if (const std::optional<int> descriptor = ownDescriptor(path); descriptor && writeThrough) {
        if (const int code = writeAll(*descriptor, bytes); code != 0) {
            return failure(path, Problem::failed, "writing failed: " + errnoText(code));
        }
        return {};
    }
    struct stat status {};
    // lstat does not follow a symbolic link, so a link is seen as itself and the options decide
    // what happens to it.
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return replaceRegularFile(path, path, bytes, nullptr, options);
        }
        // errno is saved before building the message strings can change it.
        const int code = errno;
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        return failure(path, Problem::failed,
                       "the folder " + folder.string() + " cannot be reached: " + errnoText(code));
    }
    if (S_ISREG(status.st_mode)) {
        return replaceRegularFile(path, path, bytes, &status, options);
    }
    // A folder is refused even under writeThrough. Its message leaves out ", not a regular file"
    // because "a folder" already says so.
    if (!writeThrough || S_ISDIR(status.st_mode)) {
        return failure(path, Problem::failed,
                       "it is " + kindName(status.st_mode) +
                           (S_ISDIR(status.st_mode) ? "" : ", not a regular file"));
    }
    const bool link = S_ISLNK(status.st_mode);
    // stat follows the link; failing here means the chain ends nowhere.
    if (link && ::stat(path.c_str(), &status) != 0) {
        return failure(path, Problem::failed, "a symbolic link that leads nowhere");
    }
    if (link && S_ISREG(status.st_mode)) {
        // Replace what the link leads to; the link itself stays.
        std::error_code error;
        // canonical resolves the whole chain of links, so the rename replaces the final file while
        // every link stays. status now holds that file's mode and owner, which replaceRegularFile
        // keeps, and shownPath keeps the caller's path in messages.
        const fs::path target = fs::canonical(path, error);
        if (error) {
            return failure(path, Problem::failed, "a symbolic link that leads nowhere");
        }
        return replaceRegularFile(path, target, bytes, &status, options);
    }
    // For a link, status here describes what it leads to, so a link to a device or FIFO is written
    // through its own path.
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
        return writeInto(path, bytes, status.st_mode);
    }
    return failure(path, Problem::failed,
                   std::string(link ? "it leads to " : "it is ") + kindName(status.st_mode) +
                       ", which is never written");
}

} // namespace lumin::foundation
