#pragma once

#include "platform/dispatch/RunLoop.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumin::foundation {

/// Notifications posted by name that reach every process sharing one device
/// root, this one included, delivered on each observing process's run loop.
///
/// Delivery. `post(name)` queues a delivery of `name` on this centre's run
/// loop at once and sends it to every other participant of the device root.
/// A delivery calls the observers that the name has when it runs, in the
/// order they were added.
///
/// Coalescing. While a delivery of a name is queued and has not run yet,
/// further arrivals of that name are dropped: a burst that comes in before
/// the loop gets to it costs one call. The delivery clears that state before
/// it calls anyone, so a post made after it started (even by an observer)
/// delivers again.
///
/// Transport. Every centre is a participant: it binds a Linux abstract-
/// namespace datagram socket, so no path length limit or leftover socket file
/// gets in the way, and lists itself as a file in `participantFolder` of the
/// device root, named after the socket (see `kSocketNamePrefix`). The file
/// name is a hash of the device root's canonical path, the process id and a
/// per-process number, so centres of different roots or processes never
/// share a socket. A post sends one datagram, the bytes
/// of `kDatagramMagic` followed by the name, to each listed participant. A
/// participant that refuses it has died without cleaning up; its file is
/// removed then. A participant whose queue stays full for a short while is
/// skipped and named in the report. No daemon is involved. A receive thread
/// per centre reads the socket and queues deliveries; datagrams that are
/// malformed or sent by another user are ignored.
///
/// Threads and lifetime. `post` and observer registration may be used from
/// any thread. Observers run on the delivery loop, which must outlive the
/// centre. Destroying the centre stops and joins its receive thread and
/// removes its participant file; deliveries still queued on the loop then do
/// nothing. A centre still alive when the process exits has its file removed
/// then.
///
/// Failures. If the device root cannot hold the participant folder or the
/// socket cannot be set up, the centre still delivers within this process
/// and says why in `transportProblem()` and in every post's report.
class DarwinNotifyCenter {
    struct State;
    struct Observer;

public:
    using Callback = std::function<void()>;

    /// Names are short strings: 1 to this many bytes, none of them NUL.
    static constexpr std::size_t kMaxNameLength = 255;
    /// The first bytes of every datagram; anything else is not ours.
    static constexpr std::string_view kDatagramMagic = "LMN1";
    /// A participant's socket is the abstract name made of this prefix and
    /// the name of its file in the participant folder.
    static constexpr std::string_view kSocketNamePrefix = "lumin-notify-";

    /// Keeps an observer registered; destroying it (or `remove`) unregisters.
    /// Once removed on the delivery loop's thread, the callback is not called
    /// again. Removed from another thread, a call already under way finishes.
    class ObserverRegistration {
    public:
        ObserverRegistration() = default;
        ObserverRegistration(ObserverRegistration&& other) noexcept = default;
        ObserverRegistration& operator=(ObserverRegistration&& other) noexcept;
        ObserverRegistration(const ObserverRegistration&) = delete;
        ObserverRegistration& operator=(const ObserverRegistration&) = delete;
        ~ObserverRegistration();

        void remove();
        [[nodiscard]] bool isRegistered() const;

    private:
        friend class DarwinNotifyCenter;
        ObserverRegistration(std::weak_ptr<State> state, std::shared_ptr<Observer> observer);

        std::weak_ptr<State> state_;
        std::shared_ptr<Observer> observer_;
    };

    /// What a post did beyond this process.
    struct PostReport {
        /// Other participants that took the datagram.
        int participantsReached = 0;
        /// Participant files of dead processes removed on the way.
        int staleParticipantsRemoved = 0;
        /// One line per thing that went wrong, naming the file or the name.
        std::vector<std::string> problems;

        [[nodiscard]] bool ok() const { return problems.empty(); }
    };

    DarwinNotifyCenter(std::filesystem::path deviceRoot, dispatch::RunLoop& deliveryLoop);
    ~DarwinNotifyCenter();
    DarwinNotifyCenter(const DarwinNotifyCenter&) = delete;
    DarwinNotifyCenter& operator=(const DarwinNotifyCenter&) = delete;

    /// Posts `name` to every participant of the device root, this one
    /// included. An invalid name (empty, too long, holding NUL) is reported
    /// and goes nowhere.
    PostReport post(std::string_view name);

    /// Calls `callback` on the delivery loop for each delivery of `name`.
    [[nodiscard]] ObserverRegistration addObserver(std::string name, Callback callback);

    /// Why this centre cannot reach other processes, or nothing if it can.
    [[nodiscard]] const std::optional<std::string>& transportProblem() const {
        return transportProblem_;
    }

    /// The folder under `deviceRoot` that lists the participants.
    [[nodiscard]] static std::filesystem::path
    participantFolder(const std::filesystem::path& deviceRoot);

    /// Removes the participant files of every centre of this process, as
    /// when it is about to end (a stop signal); its centres then reach only
    /// this process. Also done when the process exits normally, so that a
    /// centre that is never destroyed leaves no file behind.
    static void removeParticipantFilesOfThisProcess();

    /// Whether `name` may be posted and observed.
    [[nodiscard]] static bool isValidName(std::string_view name);

private:
    class Transport;

    // Declared before the transport so that the receive thread, which queues
    // deliveries through it, is joined before the state goes.
    std::shared_ptr<State> state_;
    std::optional<std::string> transportProblem_;
    std::unique_ptr<Transport> transport_;
};

} // namespace lumin::foundation
