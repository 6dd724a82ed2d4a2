// Reading standard input's lines on a thread of their own.

#include "apps/springboard/LineReader.h"

#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <unistd.h>

namespace {

using lumin::apps::LineReader;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A pipe whose write end the test holds; both ends closed at the end.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        ::close(read);
        closeWriteEnd();
    }
    void send(const std::string& text) const {
        ASSERT_EQ(::write(write, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void closeWriteEnd() {
        if (write >= 0) {
            ::close(write);
            write = -1;
        }
    }
};

// The lines handed over, from the reader's thread.
class Lines {
public:
    void add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
        changed_.notify_all();
    }
    std::vector<std::string> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return lines_.size() >= count; });
        return lines_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

TEST(LineReader, HandsOverWholeLinesHoweverTheInputIsCut) {
    Pipe input;
    Lines lines;
    LineReader reader(input.read, [&](std::string line) { lines.add(std::move(line)); });
    input.send("first\nsec");
    EXPECT_THAT(lines.waitFor(1), ElementsAre("first"));
    input.send("ond\n\nthi");
    input.send("rd");
    // The last line needs no newline: the end of the input ends it.
    input.closeWriteEnd();
    EXPECT_THAT(lines.waitFor(4), ElementsAre("first", "second", "", "third"));
}

TEST(LineReader, StopsWhenDestroyedEvenWhileWaitingForInput) {
    Pipe input;
    Lines lines;
    {
        LineReader reader(input.read, [&](std::string line) { lines.add(std::move(line)); });
    } // would never return if the thread stayed blocked in its read
    input.send("late\n");
    EXPECT_THAT(lines.waitFor(0), IsEmpty());
}

} // namespace
