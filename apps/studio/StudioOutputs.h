#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace lumin::apps {

// The four files the stand-ins rewrite (each replaced whole) in the
// studio's folder, kept in memory with a version that grows at each change.
enum class StudioOutput { LockScreenPicture, LockScreenReport, SettingsPicture, SettingsReport };
inline constexpr std::size_t studioOutputCount = 4;

// The file name of each output in the studio's folder.
std::string_view studioOutputFileName(StudioOutput output);

struct StudioOutputsSnapshot {
    std::array<std::uint64_t, studioOutputCount> versions{};
    bool closed = false;
};

// Watches the folder (inotify) on a thread of its own and keeps the latest
// contents; any thread may read them or wait for a change.
class StudioOutputs {
public:
    explicit StudioOutputs(std::filesystem::path folder);
    ~StudioOutputs();
    StudioOutputs(const StudioOutputs&) = delete;
    StudioOutputs& operator=(const StudioOutputs&) = delete;

    // The latest contents (none before the first write) and their version.
    std::pair<std::shared_ptr<const std::string>, std::uint64_t> latest(StudioOutput output) const;
    StudioOutputsSnapshot snapshot() const;
    // Waits until a version differs from `seen`, the outputs are closed, or
    // the time passes; answers the snapshot then.
    StudioOutputsSnapshot waitForChange(const StudioOutputsSnapshot& seen,
                                        std::chrono::milliseconds timeout) const;
    // Wakes every waiter for good (the studio is stopping).
    void close();

private:
    void watch();
    void load(StudioOutput output);

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::array<std::shared_ptr<const std::string>, studioOutputCount> contents_;
    StudioOutputsSnapshot state_;
    int inotify_ = -1;
    int wakeup_ = -1; // an eventfd the destructor writes to
    std::thread thread_;
};

} // namespace lumin::apps
