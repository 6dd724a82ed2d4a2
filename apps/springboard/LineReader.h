#pragma once

#include <functional>
#include <string>
#include <thread>

namespace lumin::apps {

// Reads lines from a file descriptor (standard input) on a thread of its
// own, handing each line, without its newline, to `onLine` on that thread.
// A last line without a newline is handed over at the end of the input.
// The reader stops at the end of the input, on a read error, or when it is
// destroyed; destroying it wakes the thread and joins it, so `onLine` is
// never called afterwards. It never closes the descriptor. If the process
// is out of file descriptors it says so on standard error and reads nothing.
class LineReader {
public:
    LineReader(int descriptor, std::function<void(std::string line)> onLine);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

private:
    void readLines();

    int descriptor_;
    int stopEvent_ = -1; // an eventfd the destructor writes to
    std::function<void(std::string)> onLine_;
    std::thread thread_;
};

} // namespace lumin::apps
