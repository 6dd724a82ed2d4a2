#pragma once

#include "platform/foundation/ResourceLimits.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace lumin::apps {

// Reads lines from a file descriptor (standard input) on a thread of its
// own, handing each line, without its newline, to `onLine` on that thread.
// A last line without a newline is handed over at the end of the input.
//
// A line longer than `maxLineBytes` is not kept: it is skipped up to its
// newline and handed over as none, so that one endless line costs neither
// memory nor time beyond the bound. Reading is linear in the input: each
// byte is looked at once when searching for newlines.
//
// The reader stops at the end of the input, on a read error, or when it is
// destroyed; destroying it wakes the thread and joins it, so `onLine` is
// never called afterwards. It never closes the descriptor. If the process
// is out of file descriptors it says so on standard error and reads nothing.
class LineReader {
public:
    using LineHandler = std::function<void(std::optional<std::string> line)>;

    // A live-mode command is a few words; a mebibyte leaves room for any
    // title a person would type and stops a runaway producer early.
    static constexpr std::size_t defaultMaxLineBytes = limits::commandLineBytes;

    // `onEnd`, when given, is called on the reader's thread once the input
    // has ended (or failed), after its last line.
    LineReader(int descriptor, LineHandler onLine, std::size_t maxLineBytes = defaultMaxLineBytes,
               std::function<void()> onEnd = {});
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

private:
    void readLines();
    // Takes a chunk of input, handing over the lines it completes.
    void take(const char* bytes, std::size_t size);

    int descriptor_;
    int stopEvent_ = -1; // an eventfd the destructor writes to
    LineHandler onLine_;
    std::function<void()> onEnd_;
    std::size_t maxLineBytes_;
    // The reader thread's: the line read so far, and whether it already ran
    // over the bound (then it is dropped up to its newline).
    std::string pending_;
    bool overlong_ = false;
    std::thread thread_;
};

} // namespace lumin::apps
