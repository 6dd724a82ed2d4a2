/*
 * Tests the property-list reader and writer: `readFile`, `parse`, `readDictionaryFile`, `toXml`
 * and `writeFileAtomically`. Each returns a `Result` whose error carries an `ErrorKind` and a
 * message that names the file. Round-trip tests write values of every kind to a scratch folder or
 * to XML, and compare binary lists from libplist or `BinaryBuilder` with their XML twins. Error
 * tables check that bad bytes, oversized input, deep nesting and unwritable values are refused
 * with the problem named. Failed writes must leave the old file and no temporary behind. A corpus
 * of libplist's own test and fuzz files must each be read or refused without a crash.
 */
#include "platform/foundation/PropertyList.h"

#include "PropertyListTestSupport.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumin::plist {
namespace {

using testing::BinaryBuilder;
using testing::ScratchFolder;

namespace fs = std::filesystem;

// The integer edges shared by the round-trip values and the corpus checks.
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t uint64Max = std::numeric_limits<std::uint64_t>::max();

// `LUMIN_CORPUS_DIR` comes from the build; the corpus tests fail loudly if fewer than about a
// hundred files are found under it.
const fs::path corpus = fs::path(LUMIN_CORPUS_DIR) / "plist";

// Seconds from 2001 of a moment given in seconds from 1970.
constexpr double since2001(double unixSeconds) {
    // For example, `since2001(978307200)` is 0, the 2001 epoch, and any earlier moment comes out
    // negative.
    return unixSeconds - 978307200;
}

// Holds each of the 256 byte values once, in order. NUL and bytes that are not UTF-8 must survive
// a data round trip.
Data everyByte() {
    Data bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return bytes;
}

struct NamedValue {
    const char* label;
    Value value;
};

// Every kind, with the values at the edges of what XML and libplist carry.
std::vector<NamedValue> valuesOfEveryKind() {
    // The 3.0 row must stay a real and not turn into an integer. The row just over int64 max must
    // stay unsigned. The year-1000 and year-9999 dates are the outermost ones written; the
    // unwritable values below step one second past each.
    return {
        {"false", false},
        {"true", true},
        {"zero", 0},
        {"minus one", -1},
        {"int64 min", int64Min},
        {"int64 max", int64Max},
        {"just over int64 max", static_cast<std::uint64_t>(int64Max) + 1},
        {"uint64 max", uint64Max},
        {"a tenth", 0.1},
        {"a third", 1.0 / 3},
        {"huge real", 1.7976931348623157e308},
        {"tiny negative real", -2.5e-300},
        {"subnormal real", 4.9406564584124654e-324},
        {"whole real", 3.0},
        {"the 2001 epoch", Date{0}},
        {"a date after 2001", Date{since2001(1289567655)}},
        {"a date before 1970", Date{since2001(-3471292800)}},
        {"a date past 2069", Date{since2001(7273386611)}},
        {"the first second of year 1000", Date{since2001(-30610224000)}},
        {"the last second of year 9999", Date{since2001(253402300799)}},
        {"empty string", ""},
        {"markup in a string", "<key>&amp; \"quoted\" 'apostrophes' ]]> <!-- -->"},
        {"non-ASCII string", "Ünïcødé ✓ 🎨"},
        {"whitespace kept", "  two spaces, a tab\t, a return\r and a newline\n"},
        {"empty data", Data{}},
        {"every byte", everyByte()},
        {"empty array", Array{}},
        {"empty dictionary", Dictionary{}},
        {"settings", Dictionary{{"appearanceStyle", 1},
                                {"colorAlpha", 0.8},
                                {"colorizeWidgets", true},
                                {"enabled", false},
                                {"tintColor", "#FF8800"}}},
        {"nested", Array{Dictionary{{"", Array{Array{}, Dictionary{}}}, {"a<&>b", Data{9, 0, 9}}},
                         Array{Date{60}, -7, uint64Max, "x"}}},
    };
}

// ---- round trips ----------------------------------------------------------

TEST(PropertyListRoundTrip, EveryKindWrittenToAFileReadsBackEqual) {
    const ScratchFolder folder;
    // The same file is overwritten on every iteration, so each write replaces the previous value's
    // file.
    const fs::path file = folder / "Settings.plist";
    for (const auto& [label, value] : valuesOfEveryKind()) {
        SCOPED_TRACE(label);
        // The value goes to disk and back through the public file functions, not through an
        // in-memory string.
        const Result<void> written = writeFileAtomically(file, value);
        ASSERT_TRUE(written.ok()) << written.error().message;
        const Result<Value> read = readFile(file);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value(), value);
    }
}

TEST(PropertyListRoundTrip, BinaryTwinReadsTheSameAsTheXml) {
    for (const auto& [label, value] : valuesOfEveryKind()) {
        SCOPED_TRACE(label);
        const Result<std::string> xml = toXml(value);
        ASSERT_TRUE(xml.ok()) << xml.error().message;
        // libplist converts the XML to binary; checking the `bplist00` header makes sure `parse`
        // really takes the binary path.
        const std::string binary = testing::libplistBinaryFromXml(xml.value());
        ASSERT_TRUE(binary.starts_with("bplist00"));

        const Result<Value> fromXml = parse(xml.value());
        const Result<Value> fromBinary = parse(binary);
        ASSERT_TRUE(fromXml.ok()) << fromXml.error().message;
        ASSERT_TRUE(fromBinary.ok()) << fromBinary.error().message;
        // The two reads must agree with each other and with the original value, so a fault shared
        // by both readers is still caught.
        EXPECT_EQ(fromBinary.value(), fromXml.value());
        EXPECT_EQ(fromBinary.value(), value);
    }
}

// Binary dates carry fractions of a second, and libplist's getter would lose
// the sign of one within a second before 2001.
TEST(PropertyListRoundTrip, BinaryDatesKeepTheirExactSeconds) {
    // Includes two fractions within a second or so before 2001 and a fractional date far in the
    // past. `BinaryBuilder` writes the date directly, without going through libplist's writer.
    for (const double seconds : {-0.5, -1.25, 0.000001, 12345.678901234, -4165314208.5}) {
        SCOPED_TRACE(seconds);
        BinaryBuilder builder;
        const Result<Value> read = parse(builder.build(builder.date(seconds)));
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value(), Value(Date{seconds}));
    }
}

// XML dates hold whole seconds: a fraction is dropped toward the past.
TEST(PropertyListRoundTrip, XmlDatesAreWrittenInWholeSecondsRoundedDown) {
    const struct {
        double written;
        double read;
    } cases[] = {{10.75, 10}, {-0.5, -1}, {-86400.25, -86401}};
    for (const auto& [written, read] : cases) {
        SCOPED_TRACE(written);
        const Result<std::string> xml = toXml(Date{written});
        ASSERT_TRUE(xml.ok()) << xml.error().message;
        const Result<Value> back = parse(xml.value());
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(back.value(), Value(Date{read}));
    }
}

// libplist's own test files: each binary list and its XML twin read alike, and
// the integers at the signed/unsigned edges come out as the numbers they are.
TEST(PropertyListRoundTrip, CorpusBinaryFilesReadLikeTheirXmlTwins) {
    const fs::path data = corpus / "test" / "data";
    // Several binary files pair with the same `offxml.plist`, so each of them must read as that
    // one list.
    const std::vector<std::pair<std::string, std::string>> twins = {
        {"signed.plist", "signed.bplist"},
        {"unsigned.plist", "unsigned.bplist"},
        {"signedunsigned.plist", "signedunsigned.bplist"},
        {"order.plist", "order.bplist"},
        {"offxml.plist", "off1byte.bplist"},
        {"offxml.plist", "off3bytes.bplist"},
        {"offxml.plist", "off8bytes.bplist"},
        {"offxml.plist", "dictref1byte.bplist"},
        {"offxml.plist", "dictref5bytes.bplist"},
        {"offxml.plist", "dictref8bytes.bplist"},
    };
    for (const auto& [xmlName, binaryName] : twins) {
        SCOPED_TRACE(binaryName);
        const Result<Value> xml = readFile(data / xmlName);
        const Result<Value> binary = readFile(data / binaryName);
        ASSERT_TRUE(xml.ok()) << xml.error().message;
        ASSERT_TRUE(binary.ok()) << binary.error().message;
        EXPECT_EQ(binary.value(), xml.value());
    }

    // The signed and unsigned edges must keep their signedness: -1 and int64 min come back signed,
    // while uint64 max and int64 max + 1 come back unsigned.
    const Result<Value> edges = readFile(data / "signedunsigned.bplist");
    ASSERT_TRUE(edges.ok());
    EXPECT_EQ(edges.value(), Value(Array{-1, uint64Max, int64Max, int64Min,
                                         static_cast<std::uint64_t>(int64Max) + 1}));
}

// ---- reading: errors ------------------------------------------------------

struct BadContents {
    const char* label;
    // The raw bytes written to the file, which may contain NUL.
    std::string bytes;
    ErrorKind kind;
    std::string problem; // a part of the message
};

// `outer` lists reference 1 before a second object exists. The array added next refers back to
// `outer`, and reading this list must be refused with a message naming a cycle.
std::string binaryCycle() {
    BinaryBuilder builder;
    const auto outer = builder.array({1});
    builder.array({outer});
    return builder.build(outer);
}

std::string binaryOf(double real) {
    BinaryBuilder builder;
    // The real is wrapped in an array, so the non-finite check must happen on a child, not only on
    // the root.
    return builder.build(builder.array({builder.real(real)}));
}

std::string binaryInteger128(std::uint64_t high, std::uint64_t low) {
    BinaryBuilder builder;
    // The two 8-byte halves follow high then low, big-endian, so `(1, 0)` encodes 2^64, one past
    // uint64 max.
    return builder.build(
        builder.add("\x14" + testing::bigEndian(high, 8) + testing::bigEndian(low, 8)));
}

std::string xmlInteger(std::string_view digits) {
    // Wraps the digits unchanged, so the reader's own integer parsing decides whether they fit.
    return "<plist><integer>" + std::string(digits) + "</integer></plist>";
}

std::string xmlReal(std::string_view text) {
    return "<plist><array><real>" + std::string(text) + "</real></array></plist>";
}

std::vector<BadContents> badContents() {
    return {
        {"empty file", "", ErrorKind::Invalid, "empty"},
        {"random bytes", std::string("\x00\x01\x02garbage", 10), ErrorKind::Invalid,
         "line 1, column 1: the byte 0x00 starts neither an XML, a binary nor an OpenStep "
         "property list"},
        {"JSON", R"({"appearanceStyle": 1})", ErrorKind::Invalid,
         "line 1, column 19: expected '=' after the key \"appearanceStyle\", found ':'"},
        {"OpenStep with a ';' missing", "{\n  appearanceStyle = 1\n  colorAlpha = 0.5;\n}",
         ErrorKind::Invalid,
         "line 2, column 22: expected ';' after the value of \"appearanceStyle\""},
        {"XML cut short", "<plist><dict><key>colorAlpha</key><real>0.5</real>", ErrorKind::Invalid,
         "ends inside <dict>"},
        {"XML with a key and no value (libplist drops it)",
         "<plist><dict><key>a</key></dict></plist>", ErrorKind::Invalid, "key without a value"},
        {"XML libplist refuses", "<plist><array>text<true/></array></plist>", ErrorKind::Invalid,
         "not a valid XML property list"},
        {"binary header only", "bplist00", ErrorKind::Invalid, "too short"},
        {"binary of version 15", "bplist15" + std::string(40, '\0'), ErrorKind::Invalid, "version"},
        {"513 nested arrays in XML", testing::nestedArraysXml(513), ErrorKind::Invalid,
         "deeper than 512"},
        {"513 nested arrays in binary", testing::nestedArraysBinary(513), ErrorKind::Invalid,
         "deeper than 512"},
        {"binary reference cycle", binaryCycle(), ErrorKind::Invalid, "cycle"},
        {"20-digit integer", xmlInteger("18446744073709551616"), ErrorKind::Invalid,
         "does not fit in 64 bits"},
        {"25-digit integer", xmlInteger("9999999999999999999999999"), ErrorKind::Invalid,
         "does not fit in 64 bits"},
        {"integer below int64 min", xmlInteger("-9223372036854775809"), ErrorKind::Invalid,
         "does not fit in 64 bits"},
        {"hex integer over 64 bits", xmlInteger("0x10000000000000000"), ErrorKind::Invalid,
         "does not fit in 64 bits"},
        {"128-bit binary integer", binaryInteger128(1, 0), ErrorKind::Invalid,
         "does not fit in 64 bits"},
        {"XML nan", xmlReal("nan"), ErrorKind::Invalid, "not finite"},
        {"XML inf", xmlReal("inf"), ErrorKind::Invalid, "not finite"},
        {"XML +infinity, as libplist writes it", xmlReal("+infinity"), ErrorKind::Invalid,
         "not finite"},
        {"XML -infinity", xmlReal("-infinity"), ErrorKind::Invalid, "not finite"},
        {"XML real overflowing to infinity", xmlReal("1e999"), ErrorKind::Invalid, "not finite"},
        {"binary NaN", binaryOf(std::numeric_limits<double>::quiet_NaN()), ErrorKind::Invalid,
         "not finite"},
        {"binary infinity", binaryOf(-std::numeric_limits<double>::infinity()), ErrorKind::Invalid,
         "not finite"},
    };
}

TEST(PropertyListReadFile, BadContentsAreErrorsNamingTheFileAndTheProblem) {
    const ScratchFolder folder;
    const fs::path file = folder / "Settings.plist";
    // Every case overwrites the same file, and the message must start with that file's path and ":
    // " before naming the problem.
    for (const auto& [label, bytes, kind, problem] : badContents()) {
        SCOPED_TRACE(label);
        testing::writeBytes(file, bytes);
        const Result<Value> read = readFile(file);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().kind, kind);
        EXPECT_TRUE(read.error().message.starts_with(file.string() + ": ")) << read.error().message;
        EXPECT_NE(read.error().message.find(problem), std::string::npos) << read.error().message;
    }
}

TEST(PropertyListReadFile, AbsentFileIsFileMissing) {
    const ScratchFolder folder;
    for (const fs::path& file :
         {folder / "Absent.plist", folder / "absent-folder" / "Settings.plist"}) {
        SCOPED_TRACE(file);
        const Result<Value> read = readFile(file);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().kind, ErrorKind::FileMissing);
        EXPECT_EQ(read.error().message, file.string() + ": no such file");
    }
}

TEST(PropertyListReadFile, FolderIsUnreadable) {
    const ScratchFolder folder;
    // A folder exists but cannot be read as a list, so it is `FileUnreadable`, not `FileMissing`.
    const Result<Value> read = readFile(folder.path());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, ErrorKind::FileUnreadable);
    EXPECT_NE(read.error().message.find(folder.path().string()), std::string::npos);
}

TEST(PropertyListReadFile, FileWithoutReadPermissionIsUnreadable) {
    // Under root the permission change below has no effect, so the test would not test anything.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their permissions";
    }
    const ScratchFolder folder;
    const fs::path file = folder / "Settings.plist";
    testing::writeBytes(file, "<plist><dict/></plist>");
    fs::permissions(file, fs::perms::none);
    const Result<Value> read = readFile(file);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, ErrorKind::FileUnreadable);
    EXPECT_NE(read.error().message.find(file.string()), std::string::npos);
}

// A valid list padded with a comment to exactly `size` bytes.
std::string settingsOfSize(std::size_t size) {
    const std::string head = "<plist><dict><key>colorAlpha</key><real>0.5</real></dict><!--";
    const std::string tail = "--></plist>";
    // Padding is `size` minus the 61-byte head and the 11-byte tail. For 1048576 that is 1048504
    // spaces. A `size` below 72 would underflow.
    return head + std::string(size - head.size() - tail.size(), ' ') + tail;
}

TEST(PropertyListReadFile, SizeLimitIsOneMebibyteInclusive) {
    const ScratchFolder folder;
    const fs::path file = folder / "Settings.plist";
    constexpr std::size_t mebibyte = 1024 * 1024;

    testing::writeBytes(file, settingsOfSize(mebibyte));
    const Result<Value> atLimit = readFile(file);
    ASSERT_TRUE(atLimit.ok()) << atLimit.error().message;
    EXPECT_EQ(atLimit.value(), Value(Dictionary{{"colorAlpha", 0.5}}));

    testing::writeBytes(file, settingsOfSize(mebibyte + 1));
    const Result<Value> overLimit = readFile(file);
    ASSERT_FALSE(overLimit.ok());
    EXPECT_EQ(overLimit.error().kind, ErrorKind::TooLarge);
    // The message gives both the file's size and the limit in bytes.
    EXPECT_EQ(overLimit.error().message,
              file.string() + ": 1048577 bytes, over the limit of 1048576 bytes");
}

TEST(PropertyListReadFile, NestingLimitIs512Inclusive) {
    // Exactly 512 levels must read in both formats and equal the in-memory `nestedArrays(512)`,
    // making 512 the inclusive default.
    for (const auto& [format, list] : {std::pair{"XML", testing::nestedArraysXml(512)},
                                       std::pair{"binary", testing::nestedArraysBinary(512)}}) {
        SCOPED_TRACE(format);
        const Result<Value> read = parse(list);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value(), testing::nestedArrays(512));
    }
}

TEST(PropertyListReadFile, SmallerLimitsAreApplied) {
    Limits limits;
    limits.maxDepth = 2;
    // With `maxDepth` at 2, two levels pass and three are refused.
    EXPECT_TRUE(parse(testing::nestedArraysXml(2), limits).ok());
    EXPECT_FALSE(parse(testing::nestedArraysXml(3), limits).ok());
    // The 22-byte input below is over 10 bytes and is refused as `TooLarge`; its depth of 1 is
    // within the limit still set.
    limits.maxBytes = 10;
    const Result<Value> tooLarge = parse("<plist><true/></plist>", limits);
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error().kind, ErrorKind::TooLarge);
}

TEST(PropertyListReadFile, DictionaryFileRefusesAnotherRoot) {
    const ScratchFolder folder;
    const fs::path file = folder / "Root.plist";
    testing::writeBytes(file, "<plist><array><dict/></array></plist>");
    // A valid list whose root is an array is refused as `WrongRootType`; the message names the
    // root's kind.
    const Result<Dictionary> read = readDictionaryFile(file);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, ErrorKind::WrongRootType);
    EXPECT_EQ(read.error().message,
              file.string() + ": the root is array, where a dictionary was expected");

    testing::writeBytes(file, "<plist><dict><key>items</key><array/></dict></plist>");
    const Result<Dictionary> dictionary = readDictionaryFile(file);
    ASSERT_TRUE(dictionary.ok()) << dictionary.error().message;
    EXPECT_EQ(dictionary.value(), (Dictionary{{"items", Array{}}}));
}

TEST(PropertyListReadFile, ReadingNeverChangesTheFile) {
    const ScratchFolder folder;
    const fs::path file = folder / "Settings.plist";
    // A valid list, a truncated one and one 600 levels deep, over the 512 limit. Neither success
    // nor either kind of failure may write to the file.
    for (const std::string& contents :
         {std::string("<plist><dict><key>a</key><true/></dict></plist>"),
          std::string("<plist><dict><key>a</key>"), testing::nestedArraysXml(600)}) {
        testing::writeBytes(file, contents);
        // The modification time is kept to prove that not even an unchanged rewrite happened.
        const auto modified = fs::last_write_time(file);
        (void)readFile(file);
        (void)readDictionaryFile(file);
        EXPECT_EQ(testing::readBytes(file), contents);
        EXPECT_EQ(fs::last_write_time(file), modified);
        // No other entry may appear in the folder, such as a temporary or backup file.
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Settings.plist"});
    }
}

// A byte order mark is allowed in XML, but libplist refuses it.
TEST(PropertyListReadFile, XmlAfterAByteOrderMarkReads) {
    const Result<Value> read = parse("\xEF\xBB\xBF<plist><true/></plist>");
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value(), Value(true));
}

// ---- the corpus -----------------------------------------------------------

// libplist's own fuzzing regressions (inputs that once crashed or leaked in
// it) and its test files: each is read or refused, never a crash or a leak
// (this suite also runs under AddressSanitizer).
TEST(PropertyListCorpus, EveryFileIsReadOrRefusedWithAnError) {
    std::vector<fs::path> files;
    // Only fuzz subfolders ending in `-crashes` or `-leaks` are taken, and only their direct
    // entries.
    for (const auto& folder : fs::directory_iterator(corpus / "fuzz")) {
        const std::string name = folder.path().filename().string();
        if (folder.is_directory() && (name.ends_with("-crashes") || name.ends_with("-leaks"))) {
            for (const auto& file : fs::directory_iterator(folder)) {
                files.push_back(file.path());
            }
        }
    }
    for (const auto& file : fs::recursive_directory_iterator(corpus / "test")) {
        if (file.is_regular_file()) {
            files.push_back(file.path());
        }
    }
    // Guards against an empty or misplaced corpus making the loop below pass with nothing read.
    ASSERT_GT(files.size(), 100u) << "the corpus is missing from " << corpus;

    std::size_t read = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file);
        const Result<Value> value = readFile(file);
        if (value.ok()) {
            ++read;
            continue;
        }
        // A refusal may only be `Invalid` or `TooLarge`; any other kind for a file that exists
        // would point at the reader, not the file.
        EXPECT_TRUE(value.error().kind == ErrorKind::Invalid ||
                    value.error().kind == ErrorKind::TooLarge);
        EXPECT_TRUE(value.error().message.starts_with(file.string() + ": "));
    }
    // More than 30 files must read, so a reader that refused everything would fail here.
    EXPECT_GT(read, 30u);
}

TEST(PropertyListCorpus, KnownFilesGetKnownAnswers) {
    const fs::path data = corpus / "test" / "data";
    for (const char* name :
         {"1.plist", "2.plist", "3.plist", "4.plist", "7.plist", "cdata.plist", "entities.plist",
          "data.bplist", "o1.ostep", "o2.ostep", "test.strings"}) {
        SCOPED_TRACE(name);
        // Each of these files must read with a dictionary root.
        const Result<Dictionary> read = readDictionaryFile(data / name);
        EXPECT_TRUE(read.ok()) << read.error().message;
    }
    const struct {
        const char* name;
        std::string problem;
    } refused[] = {
        {"uid.bplist", "UID"},
        {"malformed_dict.bplist", "dictionary key but not a string"},
        {"recursion.bplist", "offset table"},
        {"j1.json", "line 1, column 8: expected '=' after the key \"test\", found ':'"},
    };
    for (const auto& [name, problem] : refused) {
        SCOPED_TRACE(name);
        const Result<Value> read = readFile(data / name);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().message.find(problem), std::string::npos) << read.error().message;
    }
}

// ---- writing --------------------------------------------------------------

class PropertyListWrite : public ::testing::Test {
protected:
    // The file as it was before a write that must fail.
    void writeOldSettings() {
        // Writes the old settings with the writer under test and keeps their exact bytes for later
        // comparison.
        ASSERT_TRUE(writeFileAtomically(file_, oldSettings_).ok());
        oldBytes_ = testing::readBytes(file_);
    }
    void expectOldSettingsIntact() {
        // Both the old bytes and a folder holding only `Settings.plist` are required, so a
        // leftover temporary file fails the check too.
        EXPECT_EQ(testing::readBytes(file_), oldBytes_);
        EXPECT_EQ(folder_.entries(), std::vector<std::string>{"Settings.plist"});
    }

    ScratchFolder folder_;
    // `file_` is built from `folder_`, which must stay declared first so that it is initialised
    // first.
    const fs::path file_ = folder_ / "Settings.plist";
    const Value oldSettings_ = Dictionary{{"appearanceStyle", 1}, {"colorizeWidgets", true}};
    const Value newSettings_ = Dictionary{{"appearanceStyle", 2}, {"colorAlpha", 0.25}};
    std::string oldBytes_;
};

TEST_F(PropertyListWrite, WritesXmlThatLibplistReadsAndLeavesNoTemporaryFile) {
    writeOldSettings();
    const Result<void> written = writeFileAtomically(file_, newSettings_);
    ASSERT_TRUE(written.ok()) << written.error().message;

    // After success the folder holds only the target, so the temporary file was renamed or
    // removed.
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"Settings.plist"});
    const std::string xml = testing::readBytes(file_);
    EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // libplist must parse the written XML on its own and find the two keys of `newSettings_`.
    const testing::PlistHolder byLibplist = testing::libplistFromXml(xml);
    ASSERT_TRUE(byLibplist);
    EXPECT_EQ(plist_get_node_type(byLibplist.get()), PLIST_DICT);
    EXPECT_EQ(plist_dict_get_size(byLibplist.get()), 2u);
    EXPECT_EQ(readFile(file_).value(), newSettings_);
}

TEST_F(PropertyListWrite, ReplacedFileKeepsItsPermissions) {
    writeOldSettings();
    // Sets owner read/write plus group read. Replacing the file must carry these permissions over
    // to the new file.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileAtomically(file_, newSettings_).ok());
    EXPECT_EQ(fs::status(file_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(PropertyListWrite, MissingFolderIsNamedAndNotCreated) {
    const fs::path inMissingFolder = folder_ / "Preferences" / "Settings.plist";
    // The writer must not create `Preferences`; the error names the folder that is absent.
    const Result<void> written = writeFileAtomically(inMissingFolder, newSettings_);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind, ErrorKind::FileMissing);
    EXPECT_EQ(written.error().message, "cannot write " + inMissingFolder.string() +
                                           ": the folder " + (folder_ / "Preferences").string() +
                                           " does not exist");
    EXPECT_TRUE(folder_.entries().empty());
}

TEST_F(PropertyListWrite, FolderInTheWayIsLeftAsItWas) {
    // A folder sits at the target path, and a file inside it must survive the failed write.
    fs::create_directory(file_);
    testing::writeBytes(file_ / "inside", "kept");
    const Result<void> written = writeFileAtomically(file_, newSettings_);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind, ErrorKind::WriteFailed);
    EXPECT_TRUE(written.error().message.starts_with("cannot write " + file_.string() + ": "));
    EXPECT_EQ(testing::readBytes(file_ / "inside"), "kept");
    EXPECT_EQ(folder_.entries(), std::vector<std::string>{"Settings.plist"});
}

TEST_F(PropertyListWrite, UnwritableFolderKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    writeOldSettings();
    // The folder is left readable and searchable but not writable, so no new file can be made in
    // it.
    fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const Result<void> written = writeFileAtomically(file_, newSettings_);
    // Full permissions come back before any assertion can return early, so the folder can still be
    // cleaned up.
    fs::permissions(folder_.path(), fs::perms::owner_all);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind, ErrorKind::WriteFailed);
    expectOldSettingsIntact();
}

// Caps the size of any file this process writes, as a full disk would, for
// the time it lives; writing past it fails with EFBIG instead of a signal.
class FileSizeCap {
public:
    // Only the soft limit changes. `SIGXFSZ` is ignored, so a write past the cap fails with
    // `EFBIG` instead of killing the process.
    explicit FileSizeCap(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit capped = previous_;
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;
    // Puts back both the saved limit and the saved signal handler.
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // Filled by `getrlimit` in the constructor and restored in the destructor.
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(PropertyListWrite, WriteFailingHalfWayKeepsTheOldFileAndRemovesTheTemporary) {
    writeOldSettings();
    // 64 KiB of data, far over the 4096-byte cap, so writing the temporary file fails part way
    // through.
    const Value large = Dictionary{{"blob", Data(64 * 1024, 0x5A)}};
    Result<void> written;
    {
        // The cap lasts only for this block, so the checks below and the fixture's own reads run
        // without it.
        const FileSizeCap cap(4096);
        written = writeFileAtomically(file_, large);
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind, ErrorKind::WriteFailed);
    // The message must say the write itself failed, telling this apart from a failure to create or
    // rename the file.
    EXPECT_NE(written.error().message.find("writing failed"), std::string::npos)
        << written.error().message;
    expectOldSettingsIntact();
}

std::vector<NamedValue> unwritableValues() {
    Dictionary tooManyKeys;
    // `i` runs from 0 to 1024 inclusive, giving 1025 keys.
    for (int i = 0; i <= 1024; ++i) {
        tooManyKeys.emplace("key" + std::to_string(i), i);
    }
    // The two dates fall one second outside the first and last seconds written in
    // `valuesOfEveryKind`. The 1 MiB of data is already at the size limit with no room for the
    // surrounding XML.
    return {
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"infinity", Array{std::numeric_limits<double>::infinity()}},
        {"string with NUL", std::string("on\0off", 6)},
        {"string with a control character", "bell\a"},
        {"key with a control character", Dictionary{{"escape\x1B", 1}}},
        {"key with a byte that is not UTF-8", Dictionary{{"ke\xFFy", 1}}},
        {"string cut inside a character", "caf\xC3"},
        {"string with an overlong slash", "\xC0\xAF"},
        {"string with a surrogate", "\xED\xA0\x80"},
        {"string beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"string with U+FFFE", "\xEF\xBF\xBE"},
        {"date before year 1000", Date{since2001(-30610224001)}},
        {"date after year 9999", Date{since2001(253402300800)}},
        {"513 nested arrays", testing::nestedArrays(513)},
        {"1025 keys", tooManyKeys},
        {"over the size limit", Data(1024 * 1024, 0)},
    };
}

TEST_F(PropertyListWrite, UnwritableValuesAreRefusedBeforeTouchingTheFile) {
    writeOldSettings();
    // The old file is checked after every refused value, so each must be refused before anything
    // is written.
    for (const auto& [label, value] : unwritableValues()) {
        SCOPED_TRACE(label);
        const Result<void> written = writeFileAtomically(file_, value);
        ASSERT_FALSE(written.ok());
        EXPECT_TRUE(written.error().kind == ErrorKind::Invalid ||
                    written.error().kind == ErrorKind::TooLarge);
        EXPECT_TRUE(written.error().message.starts_with("cannot write " + file_.string() + ": "))
            << written.error().message;
        expectOldSettingsIntact();
    }
}

// libplist's writer overflows its stack on nesting of about 25,000; the value
// must be refused before it gets there.
TEST_F(PropertyListWrite, VeryDeepValueIsRefusedWithoutACrash) {
    // A depth of 25000 is far over 512, and the refusal must happen before anything is written.
    // The fixture wrote no old settings here, so the folder must stay empty.
    const Result<void> written = writeFileAtomically(file_, testing::nestedArrays(25000));
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message.find("deeper than 512"), std::string::npos);
    EXPECT_TRUE(folder_.entries().empty());
}

} // namespace
} // namespace lumin::plist
