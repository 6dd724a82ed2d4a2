#include "platform/foundation/DarwinNotifyCenter.h"

#include "platform/foundation/FileDescriptor.h"

#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace lumin::foundation {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kParticipantFolder = "var/run/notify";

// Several centres may live in one process (tests do this to stand for several
// processes); this numbers them so that their socket names differ. Shared by
// every thread that constructs a centre, hence atomic.
std::atomic<std::uint32_t> nextCentreNumber{0};

// The participant files this process has listed and not yet removed, so that
// they go when the process ends without destroying its centres (the process's
// own centre is never destroyed) or is told to stop by a signal. Made once and
// never destroyed, so that it is there for the exit handler.
class OwnParticipantFiles {
public:
    static OwnParticipantFiles& shared() {
        static auto* const files = [] {
            auto* made = new OwnParticipantFiles;
            std::atexit([] { shared().removeAll(); });
            return made;
        }();
        return *files;
    }

    void add(const fs::path& file) {
        std::lock_guard lock(mutex_);
        files_.insert(file);
    }

    void remove(const fs::path& file) {
        std::lock_guard lock(mutex_);
        files_.erase(file);
        std::error_code ignored; // already gone is fine
        fs::remove(file, ignored);
    }

    void removeAll() {
        std::lock_guard lock(mutex_);
        for (const fs::path& file : files_) {
            std::error_code ignored;
            fs::remove(file, ignored);
        }
        files_.clear();
    }

private:
    std::mutex mutex_;
    std::set<fs::path> files_; // guarded by mutex_
};

std::string errorText(int error) {
    return std::system_category().message(error);
}

// FNV-1a: stable across processes and builds, unlike std::hash.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The first part of every entry name of one device root's participants.
std::string rootTag(const fs::path& canonicalRoot) {
    char tag[24];
    std::snprintf(tag, sizeof tag, "%016llx-",
                  static_cast<unsigned long long>(fnv1a(canonicalRoot.native())));
    return tag;
}

std::string participantEntryName(const fs::path& canonicalRoot) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s%ld-%u", rootTag(canonicalRoot).c_str(),
                  static_cast<long>(getpid()), nextCentreNumber.fetch_add(1));
    return entry;
}

// Only names that participantEntryName could have made; stray files are left alone.
bool looksLikeParticipantEntry(std::string_view entry) {
    if (entry.empty() || entry.size() > 48) {
        return false;
    }
    for (const char c : entry) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// An abstract-namespace address: a leading NUL, then the name, no terminator.
SocketAddress abstractAddress(std::string_view entry) {
    SocketAddress result;
    result.address.sun_family = AF_UNIX;
    const std::string name =
        std::string(DarwinNotifyCenter::kSocketNamePrefix) + std::string(entry);
    assert(name.size() + 1 <= sizeof result.address.sun_path && "socket name too long");
    std::memcpy(result.address.sun_path + 1, name.data(), name.size());
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return result;
}

std::string describeInvalidName(std::string_view name) {
    if (name.empty()) {
        return "an empty notification name";
    }
    if (name.size() > DarwinNotifyCenter::kMaxNameLength) {
        return "a notification name of " + std::to_string(name.size()) + " bytes (at most " +
               std::to_string(DarwinNotifyCenter::kMaxNameLength) + ")";
    }
    return "a notification name holding a NUL byte";
}

} // namespace

struct DarwinNotifyCenter::Observer {
    Observer(std::string name, Callback callback)
        : name(std::move(name)), callback(std::move(callback)) {}
    const std::string name;
    const Callback callback;
    std::atomic<bool> active{true};
};

// What deliveries queued on the loop need; they hold it weakly, so a centre
// destroyed with deliveries still queued leaves them with nothing to do.
struct DarwinNotifyCenter::State : std::enable_shared_from_this<State> {
    explicit State(dispatch::RunLoop& loop) : loop(loop) {}

    void add(const std::shared_ptr<Observer>& observer) {
        std::lock_guard lock(mutex);
        observersByName[observer->name].push_back(observer);
    }

    void remove(const std::shared_ptr<Observer>& observer) {
        std::lock_guard lock(mutex);
        const auto found = observersByName.find(observer->name);
        if (found == observersByName.end()) {
            return;
        }
        std::erase(found->second, observer);
        if (found->second.empty()) {
            observersByName.erase(found);
        }
    }

    // Any thread: queues one delivery unless one is already waiting.
    void arrive(std::string_view name) {
        std::string key(name);
        std::lock_guard lock(mutex);
        if (!observersByName.contains(key)) {
            return;
        }
        if (!pendingNames.insert(key).second) {
            return; // coalesced into the delivery already queued
        }
        loop.post([weakState = weak_from_this(), key] {
            if (auto state = weakState.lock()) {
                state->deliver(key);
            }
        });
    }

    // The loop's thread.
    void deliver(const std::string& name) {
        std::vector<std::shared_ptr<Observer>> targets;
        {
            std::lock_guard lock(mutex);
            pendingNames.erase(name);
            if (const auto found = observersByName.find(name); found != observersByName.end()) {
                targets = found->second;
            }
        }
        // Called from a copy without the lock, so that callbacks may post,
        // add or remove observers.
        for (const auto& observer : targets) {
            if (observer->active.load()) {
                observer->callback();
            }
        }
    }

    dispatch::RunLoop& loop;
    std::mutex mutex;
    std::unordered_map<std::string, std::vector<std::shared_ptr<Observer>>>
        observersByName;                          // guarded by mutex
    std::unordered_set<std::string> pendingNames; // guarded by mutex
};

// The cross-process half: this participant's socket, its entry in the
// participant folder and the thread that reads the socket.
class DarwinNotifyCenter::Transport {
public:
    struct Opened {
        std::unique_ptr<Transport> transport;
        std::string problem;
    };

    static Opened open(const fs::path& deviceRoot, State& state) {
        const fs::path folder = participantFolder(deviceRoot);
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            return {nullptr, "cannot create the participant folder " + folder.string() + ": " +
                                 error.message()};
        }
        const fs::path canonicalRoot = fs::canonical(deviceRoot, error);
        if (error) {
            return {nullptr, "cannot resolve the device root " + deviceRoot.string() + ": " +
                                 error.message()};
        }

        FileDescriptor socketFd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (!socketFd.isOpen()) {
            return {nullptr, "cannot create a notification socket: " + errorText(errno)};
        }
        // Credentials on every datagram let the receiver ignore other users.
        const int enable = 1;
        if (::setsockopt(socketFd.get(), SOL_SOCKET, SO_PASSCRED, &enable, sizeof enable) != 0) {
            return {nullptr, "cannot configure the notification socket: " + errorText(errno)};
        }
        const std::string entry = participantEntryName(canonicalRoot);
        const SocketAddress address = abstractAddress(entry);
        if (::bind(socketFd.get(), reinterpret_cast<const sockaddr*>(&address.address),
                   address.length) != 0) {
            return {nullptr, "cannot bind the notification socket for " +
                                 (folder / entry).string() + ": " + errorText(errno)};
        }
        FileDescriptor wakeup(::eventfd(0, EFD_CLOEXEC));
        if (!wakeup.isOpen()) {
            return {nullptr, "cannot create the receive thread's wake-up: " + errorText(errno)};
        }
        // Listed only once the socket is bound: a poster that finds the entry
        // and is refused would take it for a dead participant's.
        const fs::path entryPath = folder / entry;
        OwnParticipantFiles::shared().add(entryPath);
        const FileDescriptor entryFile(
            ::open(entryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!entryFile.isOpen()) {
            OwnParticipantFiles::shared().remove(entryPath);
            return {nullptr, "cannot create the participant file " + entryPath.string() + ": " +
                                 errorText(errno)};
        }
        return {std::make_unique<Transport>(std::move(socketFd), std::move(wakeup), folder, entry,
                                            rootTag(canonicalRoot), state),
                {}};
    }

    // Use open(); public only so that make_unique can reach it.
    Transport(FileDescriptor socketFd, FileDescriptor wakeup, fs::path folder, std::string ownEntry,
              std::string rootTag, State& state)
        : socket_(std::move(socketFd)), wakeup_(std::move(wakeup)), folder_(std::move(folder)),
          ownEntry_(std::move(ownEntry)), rootTag_(std::move(rootTag)),
          receiver_([this, &state] { receive(state); }) {}

    ~Transport() {
        const std::uint64_t one = 1;
        if (::write(wakeup_.get(), &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
            std::fprintf(stderr, "lumin: cannot wake the notification receiver: %s\n",
                         errorText(errno).c_str());
        }
        receiver_.join();
        OwnParticipantFiles::shared().remove(folder_ / ownEntry_);
    }

    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    void sendToOthers(std::string_view name, PostReport& report) const {
        std::string datagram(kDatagramMagic);
        datagram.append(name);
        for (const std::string& entry : otherParticipants(report)) {
            const fs::path entryPath = folder_ / entry;
            const SocketAddress address = abstractAddress(entry);
            ssize_t sent = -1;
            // Never waits: a stopped participant whose queue is full is
            // skipped at once instead of holding up every post.
            do {
                sent = ::sendto(
                    socket_.get(), datagram.data(), datagram.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                    reinterpret_cast<const sockaddr*>(&address.address), address.length);
            } while (sent < 0 && errno == EINTR);
            if (sent >= 0) {
                ++report.participantsReached;
                continue;
            }
            const int error = errno;
            if (error == ECONNREFUSED) {
                // Nobody holds the socket name: the process died without
                // cleaning up after itself.
                std::error_code removeError;
                if (fs::remove(entryPath, removeError)) {
                    ++report.staleParticipantsRemoved;
                }
            } else if (error == EAGAIN || error == EWOULDBLOCK) {
                report.problems.push_back("participant " + entryPath.string() +
                                          " is not taking notifications (its queue is full); "
                                          "skipped '" +
                                          std::string(name) + "'");
            } else {
                report.problems.push_back("cannot send '" + std::string(name) +
                                          "' to participant " + entryPath.string() + ": " +
                                          errorText(error));
            }
        }
    }

private:
    std::vector<std::string> otherParticipants(PostReport& report) const {
        std::vector<std::string> entries;
        std::error_code error;
        for (fs::directory_iterator it(folder_, error), end; !error && it != end;
             it.increment(error)) {
            std::string entry = it->path().filename().string();
            // An entry of another root (copied here with the root's files)
            // names that root's process: posts never cross device roots.
            if (entry != ownEntry_ && looksLikeParticipantEntry(entry) &&
                entry.starts_with(rootTag_)) {
                entries.push_back(std::move(entry));
            }
        }
        if (error) {
            report.problems.push_back("cannot list the participants in " + folder_.string() + ": " +
                                      error.message());
        }
        return entries;
    }

    // The receive thread: waits for datagrams or the wake-up that ends it.
    void receive(State& state) {
        std::array<pollfd, 2> watched{{{socket_.get(), POLLIN, 0}, {wakeup_.get(), POLLIN, 0}}};
        while (true) {
            if (::poll(watched.data(), watched.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                reportReceiveFailure("poll", errno);
                return;
            }
            if (watched[1].revents != 0) {
                return;
            }
            if (watched[0].revents != 0 && !drainSocket(state)) {
                return;
            }
        }
    }

    // Reads every waiting datagram; false if the socket failed for good.
    bool drainSocket(State& state) {
        // One byte more than the longest valid datagram, so that a longer one
        // shows as truncated instead of passing as its prefix.
        std::array<char, kDatagramMagic.size() + kMaxNameLength + 1> buffer{};
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(ucred))> control{};
        while (true) {
            iovec bytes{buffer.data(), buffer.size()};
            msghdr message{};
            message.msg_iov = &bytes;
            message.msg_iovlen = 1;
            message.msg_control = control.data();
            message.msg_controllen = control.size();
            const ssize_t received = ::recvmsg(socket_.get(), &message, MSG_DONTWAIT);
            if (received < 0) {
                if (errno == EINTR) {
                    continue;
                }
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    return true;
                }
                reportReceiveFailure("recvmsg", errno);
                return false;
            }
            if (const auto name =
                    parseDatagram(message, std::string_view(buffer.data(), received))) {
                state.arrive(*name);
            }
        }
    }

    static std::optional<std::string_view> parseDatagram(const msghdr& message,
                                                         std::string_view bytes) {
        if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || !sentBySameUser(message)) {
            return std::nullopt;
        }
        if (!bytes.starts_with(kDatagramMagic)) {
            return std::nullopt;
        }
        const std::string_view name = bytes.substr(kDatagramMagic.size());
        if (!isValidName(name)) {
            return std::nullopt;
        }
        return name;
    }

    static bool sentBySameUser(const msghdr& message) {
        for (const cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(const_cast<msghdr*>(&message), const_cast<cmsghdr*>(header))) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS) {
                ucred credentials{};
                std::memcpy(&credentials, CMSG_DATA(header), sizeof credentials);
                return credentials.uid == ::getuid();
            }
        }
        return false;
    }

    void reportReceiveFailure(const char* call, int error) const {
        std::fprintf(stderr, "lumin: notifications for %s stop arriving: %s failed: %s\n",
                     folder_.c_str(), call, errorText(error).c_str());
    }

    FileDescriptor socket_;
    FileDescriptor wakeup_;
    const fs::path folder_;
    const std::string ownEntry_;
    const std::string rootTag_; // the start of every entry of this device root
    std::thread receiver_;      // last: starts once the rest is ready
};

DarwinNotifyCenter::ObserverRegistration::ObserverRegistration(std::weak_ptr<State> state,
                                                               std::shared_ptr<Observer> observer)
    : state_(std::move(state)), observer_(std::move(observer)) {}

DarwinNotifyCenter::ObserverRegistration&
DarwinNotifyCenter::ObserverRegistration::operator=(ObserverRegistration&& other) noexcept {
    if (this != &other) {
        remove();
        state_ = std::move(other.state_);
        observer_ = std::move(other.observer_);
    }
    return *this;
}

DarwinNotifyCenter::ObserverRegistration::~ObserverRegistration() {
    remove();
}

void DarwinNotifyCenter::ObserverRegistration::remove() {
    if (!observer_) {
        return;
    }
    // Cleared first: a delivery that already copied the observer list
    // checks this flag before each call.
    observer_->active = false;
    if (auto state = state_.lock()) {
        state->remove(observer_);
    }
    state_.reset();
    observer_.reset();
}

bool DarwinNotifyCenter::ObserverRegistration::isRegistered() const {
    return observer_ && !state_.expired();
}

DarwinNotifyCenter::DarwinNotifyCenter(fs::path deviceRoot, dispatch::RunLoop& deliveryLoop)
    : state_(std::make_shared<State>(deliveryLoop)) {
    Transport::Opened opened = Transport::open(deviceRoot, *state_);
    transport_ = std::move(opened.transport);
    if (!transport_) {
        transportProblem_ = std::move(opened.problem);
    }
}

DarwinNotifyCenter::~DarwinNotifyCenter() = default;

DarwinNotifyCenter::PostReport DarwinNotifyCenter::post(std::string_view name) {
    PostReport report;
    if (!isValidName(name)) {
        report.problems.push_back("cannot post " + describeInvalidName(name));
        return report;
    }
    state_->arrive(name);
    if (transport_) {
        transport_->sendToOthers(name, report);
    } else {
        report.problems.push_back("'" + std::string(name) +
                                  "' reached this process only: " + *transportProblem_);
    }
    return report;
}

DarwinNotifyCenter::ObserverRegistration DarwinNotifyCenter::addObserver(std::string name,
                                                                         Callback callback) {
    assert(isValidName(name) && "observing a name that can never be posted");
    assert(callback && "observing with an empty callback");
    auto observer = std::make_shared<Observer>(std::move(name), std::move(callback));
    state_->add(observer);
    return ObserverRegistration(state_, std::move(observer));
}

fs::path DarwinNotifyCenter::participantFolder(const fs::path& deviceRoot) {
    return deviceRoot / kParticipantFolder;
}

void DarwinNotifyCenter::removeParticipantFilesOfThisProcess() {
    OwnParticipantFiles::shared().removeAll();
}

bool DarwinNotifyCenter::isValidName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength &&
           name.find('\0') == std::string_view::npos;
}

} // namespace lumin::foundation
