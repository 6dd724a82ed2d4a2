#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace lumin::uikit {

// One impact a feedback generator played.
struct ImpactRecord {
    long style;       // a UIImpactFeedbackStyle
    double intensity; // 0 to 1
    friend bool operator==(const ImpactRecord&, const ImpactRecord&) = default;
};

// The haptic impacts the process has played. There is no motor on this
// platform; the log is how a host (which reports the count) or a test sees
// that an impact was played, and how strong it was.
//
// Records are kept in the order they were played, the latest `capacity` of
// them; `count()` counts every impact since the process started or the log
// was last cleared.
//
// One log for the process, made on first use; it belongs to the main
// thread, like the generators that write to it.
class HapticLog {
public:
    static constexpr std::size_t capacity = 256;

    static HapticLog& main();

    HapticLog(const HapticLog&) = delete;
    HapticLog& operator=(const HapticLog&) = delete;

    const std::deque<ImpactRecord>& records() const { return records_; }
    std::uint64_t count() const { return count_; }
    void clear();

    void record(long style, double intensity);

private:
    HapticLog() = default;

    std::deque<ImpactRecord> records_;
    std::uint64_t count_ = 0;
};

} // namespace lumin::uikit
