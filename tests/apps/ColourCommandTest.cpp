// `lumin colour` run as a person runs it: the built tool on a folder of image
// files, its standard output, standard error and exit status.

#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSData.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "tests/platform/graphics/CorpusFiles.h"
#include "tests/platform/graphics/TestImages.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawn so the tool inherits this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace lumin::graphics::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Bytes = std::vector<std::uint8_t>;

// One run of the tool; status stays -1 when the spawn failed or the child did not exit normally.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;

    std::vector<std::string> outLines() const { return lines(out); }
    std::vector<std::string> errLines() const { return lines(err); }

    // Splits on newlines with getline, so a trailing newline adds no empty last line and empty
    // text gives no lines.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }
};

// A folder of images as a person would have them: icons and artwork, one grey
// PNG, and files that are not images at all.
class ColourCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a mutable string;
        // the ASSERT ends the test if no folder was made.
        std::string pattern = (fs::temp_directory_path() / "lumin-colour-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The accent's pink, 232, 79, 102.
        write("icon.png", uniformRgbaPng(180, 180, {232, 79, 102, 255}));
        // A greyscale PNG: per the expectations below, the dominant colour comes out clear for it
        // while the average gives grey 100.
        write("grey.png", uniformGreyPng(16, 16, 100));
        write("columns@3x.png", blockColumnsPng());
        // A valid PNG cut to half its bytes, so decoding fails with a PNG error rather than a
        // missing-file one.
        Bytes broken = uniformRgbaPng(32, 32, {1, 2, 3, 255});
        broken.resize(broken.size() / 2);
        write("broken.png", broken);
        // Five bytes of text, neither PNG nor JPEG.
        write("notes.txt", {'t', 'o', ' ', 'd', 'o'});
    }
    // Removes the images and the stdout and stderr capture files together.
    void TearDown() override { fs::remove_all(folder_); }

    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    void write(const std::string& name, const Bytes& bytes) const {
        // The temporary stream is written and closed at the end of the statement; write errors are
        // not checked.
        std::ofstream(folder_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // 180 × 180 RGB pixels of 3-pixel-wide columns: grey 100 where the
    // column's index is a multiple of 3, grey 200 elsewhere.
    static Bytes blockColumnsPng() {
        Bytes scanlines;
        for (int y = 0; y < 180; ++y) {
            // Each PNG scanline starts with its filter byte, 0 here for none.
            scanlines.push_back(0);
            for (int x = 0; x < 180; ++x) {
                // x / 3 is the column index: x 0 to 2 is column 0, grey 100; x 3 to 8 are columns
                // 1 and 2, grey 200; x 9 starts column 3, grey 100 again. One column in three is
                // grey 100.
                const std::uint8_t level = (x / 3) % 3 == 0 ? 100 : 200;
                scanlines.insert(scanlines.end(), {level, level, level});
            }
        }
        // 8 bits per sample and PNG colour type 2, truecolour RGB, matching the three bytes pushed
        // per pixel.
        return makePng({180, 180, 8, 2}, scanlines);
    }

    // The tool with these arguments after `lumin colour`.
    ToolRun colour(const std::vector<std::string>& arguments) const {
        // argv[0] is the tool's own path.
        std::vector<std::string> words = {LUMIN_TOOL, "colour"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // The pointers point into words, which lives until this function returns and so outlasts
        // the spawn.
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        // posix_spawn needs the argument vector to end with a null pointer.
        argv.push_back(nullptr);

        const fs::path out = folder_ / "stdout";
        const fs::path err = folder_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's descriptors 1 and 2 go to files in the temporary folder, truncated on each
        // call so runs in a loop never see earlier output.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t child = 0;
        // posix_spawn returns an error number instead of setting errno; no spawn attributes are
        // given.
        const int spawned =
            posix_spawn(&child, LUMIN_TOOL, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ToolRun run;
        // The returned run keeps status -1 and empty output, so the caller's expectations fail
        // too.
        if (spawned != 0) {
            ADD_FAILURE() << "could not run " << LUMIN_TOOL;
            return run;
        }
        int status = 0;
        // Waiting for the exit first means both capture files are complete before they are read.
        waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readText(out);
        run.err = readText(err);
        return run;
    }

    static std::string readText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file byte for byte, newlines included.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
};

// Each component is 8-bit value / 255 held as a float and printed with every digit of its double
// value: 232 / 255 is 0.9098039269447327.
const std::string pinkComponents =
    "red 0.9098039269447327 green 0.30980393290519714 blue 0.4000000059604645";
// 100 / 255, the grey PNG's level, printed the same way.
const std::string grey100Components =
    "red 0.3921568691730499 green 0.3921568691730499 blue 0.3921568691730499";

TEST_F(ColourCommand, PrintsOneLinePerFileInArgumentOrder) {
    // Lines come in argument order, each with the file, an #RRGGBBAA code, two spaces, then the
    // named components.
    const ToolRun run = colour({file("icon.png"), file("grey.png"), file("columns@3x.png")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The grey PNG is refused by the dominant colour, which is then clear.
    EXPECT_THAT(run.outLines(),
                ElementsAre(file("icon.png") + ": #E84F66FF  " + pinkComponents + " alpha 1",
                            file("grey.png") + ": #00000000  red 0 green 0 blue 0 alpha 0",
                            file("columns@3x.png") + ": #A6A6A6FF  red 0.6509804129600525 "
                                                     "green 0.6509804129600525 blue "
                                                     "0.6509804129600525 alpha 1"));
}

TEST_F(ColourCommand, OptionsChooseTheOperationAndItsArguments) {
    // Each case runs the tool once, on one file, with the options followed by that file.
    const struct {
        std::vector<std::string> options;
        std::string name;
        std::string expected; // after "FILE: "
    } cases[] = {
        // Sampled at 60 × 60 points, the mid-tone walk meets only the grey 100
        // columns; at 180 × 180 it meets all of them.
        {{"--method", "1"}, "columns@3x.png", "#646464FF  " + grey100Components + " alpha 1"},
        {{"--method", "1", "--scale", "1"},
         "columns@3x.png",
         "#A6A6A6FF  red 0.6509804129600525 green 0.6509804129600525 blue 0.6509804129600525 "
         "alpha 1"},
        {{"--average"}, "grey.png", "#646464FF  " + grey100Components + " alpha 1"},
        {{"--alpha", "0.3"},
         "icon.png",
         "#E84F664D  " + pinkComponents + " alpha 0.30000001192092896"},
        {{"--alpha", "0.5"}, "grey.png", "#00000000  red 0 green 0 blue 0 alpha 0"},
        {{"--method", "18446744073709551615"},
         "icon.png",
         "#E84F66FF  " + pinkComponents + " alpha 1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(file(c.name));
        // Names the failing case's arguments in any failure message.
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ToolRun run = colour(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // Exactly one line per file, ending in a newline.
        EXPECT_EQ(run.out, file(c.name) + ": " + c.expected + "\n");
    }
}

TEST_F(ColourCommand, JsonHasOneObjectPerLine) {
    // Quotes in the file name check JSON escaping: each becomes a backslash and quote in the
    // output.
    write("say \"hi\".png", uniformRgbaPng(2, 2, {232, 79, 102, 255}));
    const ToolRun run = colour({"--json", file("icon.png"), file("say \"hi\".png")});
    EXPECT_EQ(run.status, 0);
    const std::string numbers = ", \"red\": 0.9098039269447327, \"green\": 0.30980393290519714, "
                                "\"blue\": 0.4000000059604645, \"alpha\": 1}";
    // In the literal, \\\" is a backslash then a quote, as the escaped name must appear in the
    // JSON.
    EXPECT_THAT(run.outLines(), ElementsAre("{\"file\": \"" + file("icon.png") + "\"" + numbers,
                                            "{\"file\": \"" + folder_.string() +
                                                "/say \\\"hi\\\".png\"" + numbers));
}

TEST_F(ColourCommand, ReportsFilesItCannotUseAndGoesOn) {
    // Good and unusable files mixed: the tool must go on past each unusable one and still print
    // the good ones in order.
    const ToolRun run = colour({file("icon.png"), file("broken.png"), file("missing.png"),
                                file("notes.txt"), file("grey.png")});
    // Exit status 1 marks that some file failed even though others succeeded.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.outLines(), ElementsAre(StartsWith(file("icon.png") + ": "),
                                            StartsWith(file("grey.png") + ": ")));
    const std::vector<std::string> problems = run.errLines();
    // ASSERT guards the indexing below; the whole error text is printed on failure.
    ASSERT_EQ(problems.size(), 3u) << run.err;
    EXPECT_THAT(problems[0], StartsWith("lumin colour: " + file("broken.png") + ": "));
    EXPECT_THAT(problems[0], HasSubstr("PNG"));
    EXPECT_THAT(problems[1], StartsWith("lumin colour: " + file("missing.png") + ": "));
    EXPECT_THAT(problems[1], HasSubstr("no such file"));
    // Only this message is matched in full; the other two carry decoder or system text, so only
    // substrings are checked.
    EXPECT_EQ(problems[2], "lumin colour: " + file("notes.txt") + ": not a PNG or JPEG image");
}

// A FIFO or device where an image should be is refused at once, in every
// mode, and the files after it are still done.
TEST_F(ColourCommand, RefusesWhatIsNotARegularFileWithoutWaiting) {
    // Opening a FIFO for reading blocks with no writer and /dev/zero never ends, so the tool must
    // check the file type before reading or this test would hang.
    ASSERT_EQ(mkfifo(file("fifo.png").c_str(), 0600), 0);
    // The empty mode is the default dominant colour.
    for (const std::vector<std::string>& mode :
         std::vector<std::vector<std::string>>{{}, {"--average"}, {"--json"}}) {
        SCOPED_TRACE(::testing::PrintToString(mode));
        std::vector<std::string> arguments = mode;
        arguments.insert(arguments.end(), {file("fifo.png"), "/dev/zero", file("grey.png")});
        const ToolRun run = colour(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.outLines(), ElementsAre(HasSubstr(file("grey.png"))));
        EXPECT_THAT(run.errLines(),
                    ElementsAre("lumin colour: " + file("fifo.png") + ": is not a regular file",
                                "lumin colour: /dev/zero: is not a regular file"));
    }
}

// The dominant colour samples one pixel a point: 180 pixels at a scale of 0.01
// are 18000 × 18000 points, more than any image may hold.
TEST_F(ColourCommand, RefusesAScaleThatWouldSampleBeyondThePixelLimit) {
    // 180 / 0.01 is 18000 points a side; 18000 × 18000 is 324 million, above the 64-million limit.
    const ToolRun run = colour({"--scale", "0.01", file("icon.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "lumin colour: " + file("icon.png") +
                           ": at a scale of 0.01 the image has more points than the "
                           "64-megapixel limit\n");
    // The average asks for no bitmap sized by the scale, so the same scale succeeds there.
    const ToolRun average = colour({"--average", "--scale", "0.01", file("icon.png")});
    EXPECT_EQ(average.status, 0) << "a one-pixel average samples no bitmap of that size";
}

TEST_F(ColourCommand, WrongUsageExitsWithTwoAndTheUsage) {
    // Each line breaks one rule: no file; --method with --average; a negative, non-numeric or 2^64
    // method; an alpha beyond float range, not a number or NaN; a scale of zero, below zero or
    // infinite; an unknown option.
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"--method", "2", "--average", file("icon.png")},
        {"--method", "-1", file("icon.png")},
        {"--method", "two", file("icon.png")},
        {"--method", "18446744073709551616", file("icon.png")},
        {"--alpha", "1e39", file("icon.png")},
        {"--alpha", "-1e39", file("icon.png")},
        {"--alpha", "opaque", file("icon.png")},
        {"--alpha", "nan", file("icon.png")},
        {"--scale", "0", file("icon.png")},
        {"--scale", "-3", file("icon.png")},
        {"--scale", "inf", file("icon.png")},
        {"--frobnicate", file("icon.png")},
    };
    for (const auto& arguments : usages) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ToolRun run = colour(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr("Usage: "));
        // The usage text must list --average.
        EXPECT_THAT(run.err, HasSubstr("--average"));
    }
}

// A JPEG's colours are whatever its decoding gives: the tool's numbers must
// read back as exactly the category's answer in this process.
TEST_F(ColourCommand, NumbersReadBackAsTheCategorysColour) {
    const std::string photo = corpusPath("jpeg/libjpeg-turbo/testorig.jpg").string();
    // Decodes the JPEG in this process through the same category the tool uses, so the expected
    // colours come from the library, not from hard-coded numbers.
    Ref<UIImage> image = UIImage::imageWithData(NSData::from(readBytes(photo)));
    ASSERT_TRUE(image);
    const struct {
        std::vector<std::string> options;
        Ref<UIColor> expected;
    } cases[] = {
        {{"--average"}, lumin::colour::UIColorLumin::averageColorFromImage(image, 1.0f)},
        {{}, lumin::colour::UIColorLumin::dominantColorFromImage(image, 1.0f, 2)},
        {{"--method", "1"}, lumin::colour::UIColorLumin::dominantColorFromImage(image, 1.0f, 1)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(photo);
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ToolRun run = colour(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        double red = -1, green = -1, blue = -1, alpha = -1;
        // Only this prefix's length is used, to skip the path, the hex code and the two spaces
        // before the first component name.
        const std::string prefix = photo + ": #XXXXXXXX  ";
        ASSERT_GT(run.out.size(), prefix.size());
        std::istringstream numbers(run.out.substr(prefix.size()));
        std::string word;
        // Reads each component's name into word, then its number.
        numbers >> word >> red >> word >> green >> word >> blue >> word >> alpha;
        double r = 0, g = 0, b = 0, a = 0;
        c.expected->getRed(&r, &g, &b, &a);
        // Exact equality: the printed digits must read back to the very same doubles.
        EXPECT_EQ(red, r);
        EXPECT_EQ(green, g);
        EXPECT_EQ(blue, b);
        EXPECT_EQ(alpha, a);
        // Rules out both sides agreeing on an all-black or clear result.
        EXPECT_GT(red + green + blue, 0.0);
    }
}

} // namespace
