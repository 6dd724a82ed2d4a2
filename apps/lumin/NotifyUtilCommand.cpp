/*
 * Implements `lumin notifyutil`. parseArguments gathers the names to post and the waits (-w, or -N
 * with a count) into a Request. run builds a DarwinNotifyCenter for the device root, registers one
 * observer per wait, posts the names, and then turns the run loop until every counted wait is done
 * or a stop signal arrives. The observers share the counters `left`, `open` and `registrations`
 * with run by reference, and these live on run's stack. runNotifyUtilCommand connects StopSignals
 * to RunLoop::stop and lets it settle the exit status.
 */
#include "apps/lumin/NotifyUtilCommand.h"

#include "apps/common/CommandLine.h"
#include "apps/common/DefaultDeviceRoot.h"
#include "apps/common/StopSignals.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DarwinNotifyCenter.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <variant>

namespace lumin::apps {
namespace {

namespace fs = std::filesystem;
using foundation::DarwinNotifyCenter;

constexpr std::string_view usage =
    "usage: lumin notifyutil [--device-root DIR] ACTION...\n"
    "  -p NAME   post the notification NAME to every process of the device root\n"
    "  -w NAME   wait for NAME and print it at each post, until stopped\n"
    "  -N NAME   (N a number, as -1) print the first N posts of NAME, then stop "
    "waiting for it\n"
    "\n"
    "A NAME is 1 to 255 bytes. The device root defaults to $LUMIN_DEVICE_ROOT, else the\n"
    "build's device root beside the tool.\n";

// A usage error, in words.
struct UsageError {
    std::string message;
};

struct Wait {
    std::string name;
    std::optional<unsigned long> count; // none: every post, until stopped
};

struct Request {
    fs::path deviceRoot;
    std::vector<std::string> posts;
    std::vector<Wait> waits;
    bool help = false;
};

// The number of a "-N" word, or none if it is no such word.
std::optional<unsigned long> countFlag(std::string_view word) {
    // "-1" gives 1 and "-12" gives 12. "-0", "-p", "-1x" and a lone "-" give none.
    if (word.size() < 2 || word[0] != '-') {
        return std::nullopt;
    }
    unsigned long count = 0;
    const auto [end, error] = std::from_chars(word.data() + 1, word.data() + word.size(), count);
    if (error != std::errc() || end != word.data() + word.size() || count == 0) {
        return std::nullopt;
    }
    return count;
}

// Reports an empty name or one that is too long, in that order; otherwise it names an embedded NUL
// as the reason. Long names are cut to 40 characters in the message.
std::string describeName(std::string_view name) {
    if (name.empty()) {
        return "a notification name is empty";
    }
    if (name.size() > DarwinNotifyCenter::kMaxNameLength) {
        return "the notification name \"" + std::string(name.substr(0, 40)) + "...\" is " +
               std::to_string(name.size()) + " bytes long; names are at most " +
               std::to_string(DarwinNotifyCenter::kMaxNameLength);
    }
    return "the notification name \"" + std::string(name) + "\" holds a NUL byte";
}

std::variant<Request, UsageError> parseArguments(const std::vector<std::string>& arguments) {
    Request request{.deviceRoot = defaultDeviceRoot(), .posts = {}, .waits = {}};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "-h" || word == "--help") {
            request.help = true;
            return request;
        }
        const bool post = word == "-p";
        const bool wait = word == "-w";
        const std::optional<unsigned long> count = countFlag(word);
        // Each of these words takes the next argument. -w and -N share the wait branch, with a
        // count of none for -w.
        if (word == "--device-root" || post || wait || count) {
            if (i + 1 == arguments.size()) {
                return UsageError{word + " needs " +
                                  (word == "--device-root" ? "a folder" : "a NAME")};
            }
            const std::string& value = arguments[++i];
            if (word == "--device-root") {
                request.deviceRoot = value;
                continue;
            }
            if (!DarwinNotifyCenter::isValidName(value)) {
                return UsageError{describeName(value)};
            }
            if (post) {
                request.posts.push_back(value);
            } else {
                request.waits.push_back(Wait{value, count});
            }
        } else if (word.starts_with("--device-root=")) {
            request.deviceRoot = word.substr(std::string_view("--device-root=").size());
        } else {
            return UsageError{"unknown word \"" + word + "\""};
        }
    }
    // Only --device-root words, or no words at all, leave nothing to post or wait for.
    if (request.posts.empty() && request.waits.empty()) {
        return UsageError{"nothing to do: give -p NAME, -w NAME or -1 NAME"};
    }
    return request;
}

int fail(const std::string& problem) {
    std::fprintf(stderr, "lumin notifyutil: %s\n", problem.c_str());
    return 1;
}

int run(const Request& request, dispatch::RunLoop& loop, StopSignals& signals) {
    std::error_code error;
    if (!fs::is_directory(request.deviceRoot, error)) {
        return fail(request.deviceRoot.string() +
                    ": the device root does not exist or is not a folder");
    }
    const fs::path folder = DarwinNotifyCenter::participantFolder(request.deviceRoot);
    // Checked before the centre is built, so the message below can tell a folder that already
    // existed from one that did not.
    const bool hadFolder = fs::is_directory(folder, error);
    DarwinNotifyCenter centre(request.deviceRoot, loop);
    if (centre.transportProblem()) {
        return fail("cannot reach the processes of " + request.deviceRoot.string() + ": " +
                    *centre.transportProblem());
    }

    // Waits first, so that this command's own posts reach them.
    std::size_t open = request.waits.size();
    // Any wait without a count keeps the loop turning until a stop signal.
    bool endless = false;
    std::vector<DarwinNotifyCenter::ObserverRegistration> registrations;
    std::vector<unsigned long> left;
    left.reserve(request.waits.size());
    for (const Wait& wait : request.waits) {
        endless = endless || !wait.count;
        // The posts still to print for each wait, 0 for endless ones. Reserved so the vector does
        // not reallocate as waits are added.
        left.push_back(wait.count.value_or(0));
        const std::size_t index = left.size() - 1;
        // Each callback captures its index instead of element references, so the vectors can grow
        // while later waits register.
        registrations.push_back(centre.addObserver(wait.name, [&, index, name = wait.name] {
            // Posts that arrive after a count is used up are ignored, even before the removal
            // takes effect.
            if (request.waits[index].count && left[index] == 0) {
                return; // done with this name
            }
            std::printf("%s\n", name.c_str());
            std::fflush(stdout);
            // At the last counted post the observer is removed and open drops. For example, "-2
            // NAME" prints two posts, after which open falls from 1 to 0.
            if (request.waits[index].count && --left[index] == 0) {
                registrations[index].remove();
                --open;
            }
        }));
    }

    // Stays 0 unless a post reported problems; each problem is printed and sets it to 1.
    int status = 0;
    for (const std::string& name : request.posts) {
        const DarwinNotifyCenter::PostReport report = centre.post(name);
        for (const std::string& problem : report.problems) {
            status = fail(problem);
        }
        if (report.participantsReached == 0 && report.problems.empty()) {
            // Said, but no failure: nobody listening is a state, not an error.
            const std::string why = hadFolder ? "no process of the device root listens"
                                              : "the device root had no " + folder.string() +
                                                    " folder: no process ever listened";
            std::fprintf(stderr, "lumin notifyutil: \"%s\" reached no other process: %s\n",
                         name.c_str(), why.c_str());
        }
    }
    // Done when every counted wait has run out and no wait is endless, or once any stop signal has
    // arrived.
    auto done = [&] {
        return (open == 0 && !endless) || signals.received() != 0;
    };
    // With no waits the loop never turns, and the posts alone decide the status.
    while (!request.waits.empty() && !done()) {
        // A day is only a bound on one wait.
        loop.runUntil(done, std::chrono::hours(24));
    }
    return status;
}

} // namespace

// The status from run goes through signals.endAsStopped, which settles the exit status after a
// stop.
int runNotifyUtilCommand(const std::vector<std::string>& arguments) {
    auto parsed = parseArguments(arguments);
    if (const auto* problem = std::get_if<UsageError>(&parsed)) {
        return usageFailure("notifyutil", problem->message, usage);
    }
    const Request& request = std::get<Request>(parsed);
    if (request.help) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    dispatch::RunLoop& loop = dispatch::RunLoop::main();
    StopSignals signals([&loop] { loop.stop(); });
    const int status = run(request, loop, signals);
    return signals.endAsStopped(status);
}

} // namespace lumin::apps
