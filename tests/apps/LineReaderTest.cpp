// Reading standard input's lines on a thread of their own.

#include "apps/common/LineReader.h"

#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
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
    // A line too long to keep shows as "(too long)".
    void add(std::optional<std::string> line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line ? std::move(*line) : "(too long)");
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
    LineReader reader(input.read,
                      [&](std::optional<std::string> line) { lines.add(std::move(line)); });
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
        LineReader reader(input.read,
                          [&](std::optional<std::string> line) { lines.add(std::move(line)); });
    } // would never return if the thread stayed blocked in its read
    input.send("late\n");
    EXPECT_THAT(lines.waitFor(0), IsEmpty());
}

// A line over the bound is skipped to its newline however it is cut, and
// the lines around it come through whole; at the bound it is still kept.
TEST(LineReader, SkipsALineLongerThanTheBoundAndKeepsTheRest) {
    Pipe input;
    Lines lines;
    LineReader reader(
        input.read, [&](std::optional<std::string> line) { lines.add(std::move(line)); }, 8);
    input.send("12345678\n123456789\nshort\n1234");
    input.send("56789012");
    input.send("345\nafter\n123456789");
    input.closeWriteEnd();
    EXPECT_THAT(lines.waitFor(6), ElementsAre("12345678", "(too long)", "short", "(too long)",
                                              "after", "(too long)"));
}

// A line of just the bound, arriving in many small pieces, is kept whole.
TEST(LineReader, KeepsALineOfTheBoundArrivingInManyPieces) {
    Pipe input;
    Lines lines;
    LineReader reader(input.read,
                      [&](std::optional<std::string> line) { lines.add(std::move(line)); });
    const std::string piece(64, 'x');
    const std::size_t pieces = LineReader::defaultMaxLineBytes / piece.size();
    std::thread writer([&] {
        for (std::size_t i = 0; i < pieces; ++i) {
            input.send(piece);
        }
        input.send("\nnext\n");
    });
    const std::vector<std::string> got = lines.waitFor(2);
    writer.join();
    ASSERT_EQ(got.size(), 2U);
    EXPECT_EQ(got[0].size(), LineReader::defaultMaxLineBytes);
    EXPECT_EQ(got[1], "next");
}

} // namespace
