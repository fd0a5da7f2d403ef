/*
 * Checks how command lines turn into either arguments or an exit with its status and texts, and
 * which value is suggested for a mistyped one. Tests hand their words to a helper that adds the
 * program's path and fails when the other outcome comes back. Malformed lines and suggestions run
 * from tables, one named test per row, and the similarity measure is checked on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/args/args.hpp"
#include "app/args/crash_test_value.hpp"

namespace vantrel::args {
namespace {

// The first word stands for the program itself and is no argument: {"a.jpg"} goes in as two words
// and gives one path.
std::variant<Args, Exit> parse_words(std::vector<std::string> words) {
    words.insert(words.begin(), "/usr/bin/vantrel");
    return parse(words);
}

// An exit fails the test here with its status and message. The fatal macros return void and
// wouldn't compile in a function with a result, so the failure is added and an empty Args
// returned.
Args parsed(std::vector<std::string> words) {
    auto result = parse_words(std::move(words));
    if (auto* exit = std::get_if<Exit>(&result)) {
        ADD_FAILURE() << "status " << exit->status << ": " << exit->err;
        return {};
    }
    return std::get<Args>(result);
}

Exit exited(std::vector<std::string> words) {
    auto result = parse_words(std::move(words));
    if (!std::holds_alternative<Exit>(result)) {
        ADD_FAILURE() << "parsed instead of exiting";
        return {};
    }
    return std::get<Exit>(result);
}

TEST(Args, NoArgumentsGiveNeitherPathNorCrashTest) {
    const Args args = parsed({});
    EXPECT_FALSE(args.path);
    EXPECT_FALSE(args.crash_test);
    // Only the program's path, or not even that.
    EXPECT_TRUE(std::holds_alternative<Args>(parse(std::vector<std::string>{})));
}

// The bytes aren't valid UTF-8, so a detour through checked text would change or refuse them. The
// relative path shows that "./" isn't normalized away either.
TEST(Args, PathIsKeptByteForByte) {
    const std::string latin1 = "/photos/caf\xe9/\xff\xfe.raf";
    const Args args = parsed({latin1});
    // Ends the test when no path came, as the next line dereferences it.
    ASSERT_TRUE(args.path);
    EXPECT_EQ(args.path->native(), latin1);
    EXPECT_EQ(parsed({"relative/./photo.jpg"}).path->native(), "relative/./photo.jpg");
    EXPECT_EQ(parsed({"--", "-dash.jpg"}).path->native(), "-dash.jpg");
}

TEST(Args, CrashTestValuesAndPathTogether) {
    EXPECT_EQ(parsed({"--crash-test", "panic"}).crash_test, CrashTest::Panic);
    EXPECT_EQ(parsed({"--crash-test=error"}).crash_test, CrashTest::Error);
    const Args args = parsed({"photo.jpg", "--crash-test", "native"});
    EXPECT_EQ(args.crash_test, CrashTest::Native);
    EXPECT_EQ(args.path->native(), "photo.jpg");
    EXPECT_EQ(display_name(CrashTest::Panic), "Panic");
    EXPECT_EQ(display_name(CrashTest::Error), "Error");
    EXPECT_EQ(display_name(CrashTest::Native), "Native");
}

struct Malformed {
    const char* name;
    std::vector<std::string> words;
    // Texts the message must hold, and one it must not.
    std::vector<std::string> says;
    // For rows that forbid no text. The test expects not to find it, and an empty string wouldn't
    // do: find reports that at position 0 of every message.
    std::string never = "\x01";
    friend void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }
};

class MalformedCommandLine : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedCommandLine, EndsWithStatusTwoAndTheUsage) {
    const Exit exit = exited(GetParam().words);
    EXPECT_EQ(exit.status, 2);
    EXPECT_TRUE(exit.out.empty());
    EXPECT_NE(exit.err.find("Usage: vantrel"), std::string::npos) << exit.err;
    for (const std::string& text : GetParam().says) EXPECT_NE(exit.err.find(text), std::string::npos) << exit.err;
    EXPECT_EQ(exit.err.find(GetParam().never), std::string::npos) << exit.err;
}

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits and
// underscores. "empty_value" forbids photo.jpg, as the word after "--crash-test=" must not be
// taken for its value. In the last row the byte ff, never valid in UTF-8, must show as U+FFFD,
// encoded ef bf bd.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedCommandLine,
    testing::Values(
        Malformed{"two_paths", {"a.jpg", "b.jpg"}, {"not expected: b.jpg"}},
        Malformed{"capital_panic", {"--crash-test", "Panic"}, {"--crash-test <CRASH_TEST>: invalid value 'Panic'", "a similar value exists: 'panic'"}},
        Malformed{"panik", {"--crash-test", "panik"}, {"invalid value 'panik'", "a similar value exists: 'panic'"}},
        Malformed{"xyz", {"--crash-test", "xyz"}, {"possible values: panic, error, native"}, "similar"},
        Malformed{"empty_value", {"--crash-test=", "photo.jpg"}, {"possible values"}, "photo.jpg"},
        Malformed{"missing_value", {"--crash-test"}, {"--crash-test <CRASH_TEST>: 1 required CRASH_TEST missing"}},
        Malformed{"not_utf8_value", {"--crash-test", "pan\xff"}, {"invalid UTF-8"}},
        Malformed{"unknown_option", {"--open", "a.jpg"}, {"--open"}},
        Malformed{"second_path_not_utf8", {"a.jpg", "b\xff.jpg"}, {"b\xef\xbf\xbd.jpg"}}),
    [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

TEST(Args, HelpListsThePathButNotTheCrashTest) {
    const Exit exit = exited({"--help"});
    EXPECT_EQ(exit.status, 0);
    EXPECT_TRUE(exit.err.empty());
    for (const char* text : {"VANTReL: GPU-accelerated photo editor", "Usage: vantrel", "PATH",
                             "A photo to open in the editor, or a folder to open in the library", "--help", "--version"})
        EXPECT_NE(exit.out.find(text), std::string::npos) << text << " in\n" << exit.out;
    EXPECT_EQ(exit.out.find("crash"), std::string::npos) << exit.out;
    EXPECT_EQ(exited({"-h"}).out, exit.out);
}

TEST(Args, VersionNamesProgramAndVersion) {
    const Exit exit = exited({"--version"});
    EXPECT_EQ(exit.status, 0);
    EXPECT_EQ(exit.out, "vantrel 1.1.1\n");
    EXPECT_EQ(exited({"-V"}).out, "vantrel 1.1.1\n");
}

struct Similar {
    const char* name;
    std::string value;
    std::optional<std::string_view> suggested;
    friend void PrintTo(const Similar& s, std::ostream* os) { *os << s.name; }
};

class Suggestion : public testing::TestWithParam<Similar> {};

TEST_P(Suggestion, NamesTheMostSimilarValueAboveSevenTenths) {
    EXPECT_EQ(suggestion(GetParam().value), GetParam().suggested);
}

// The tie in numbers: "panive" matches "panic" in 4 letters, (4/6 + 4/5 + 1) / 3, and "native" in
// 5 with one swap, (5/6 + 5/6 + 4/5) / 3; both are 37/45, about 0.822.
INSTANTIATE_TEST_SUITE_P(Cases, Suggestion,
                         testing::Values(Similar{"capital", "Panic", "panic"}, Similar{"panik", "panik", "panic"},
                                         Similar{"xyz", "xyz", std::nullopt}, Similar{"eror", "eror", "error"},
                                         Similar{"nativ", "nativ", "native"}, Similar{"empty", "", std::nullopt},
                                         // As similar to "panic" as to "native": the later wins.
                                         Similar{"tie_to_later", "panive", "native"}),
                         [](const testing::TestParamInfo<Similar>& info) { return std::string(info.param.name); });

// The measure is the mean of the matched share of each text and the share of matches in order.
// MARTHA and MARHTA match in 6 letters with one swap: (1 + 1 + 5/6) / 3 = 0.944. Case counts, so
// "Panic" matches "panic" in 4 of 5: (4/5 + 4/5 + 1) / 3 = 13/15. Counted in bytes, the accented
// word would have 5 units and give about 0.783 instead of 0.833.
TEST(Jaro, KnownValues) {
    EXPECT_DOUBLE_EQ(jaro("panic", "panic"), 1.0);
    EXPECT_DOUBLE_EQ(jaro("xyz", "panic"), 0.0);
    EXPECT_DOUBLE_EQ(jaro("", ""), 1.0);
    EXPECT_DOUBLE_EQ(jaro("", "a"), 0.0);
    EXPECT_NEAR(jaro("MARTHA", "MARHTA"), 0.944444, 1e-6);
    EXPECT_NEAR(jaro("DIXON", "DICKSONX"), 0.766667, 1e-6);
    EXPECT_NEAR(jaro("Panic", "panic"), 13.0 / 15.0, 1e-12);
    // Code points, not bytes: one differing accented letter counts once.
    EXPECT_NEAR(jaro("caf\xc3\xa9", "cafe"), jaro("cafx", "cafe"), 1e-12);
}

}  // namespace
}  // namespace vantrel::args
