// Runs the real program to check what reaches each stream and the exit status.
#include "tavik_process.hpp"

#include <cstdlib>
#include <regex>

namespace process_test {

using tavik_process::Ran;
using tavik_process::run_tavik;

// Repeats a few cases of the in-process tests on the built program, to show that the statuses and
// texts also arrive as a process exit status and on the right streams.
TEST(Tavik, ExitStatusesAndStreams) {
    const Ran none = run_tavik({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_TRUE(none.err.starts_with("VANTReL Image Processing Pipeline CLI\n")) << none.err;

    const Ran version = run_tavik({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavik 1.1.1\n");
    EXPECT_EQ(version.err, "");

    const Ran bad = run_tavik({"apply", "in.jpg", "-o", "out.jpg", "--size", "0x"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    // The start is enough here; the parser's own test compares the full text.
    EXPECT_TRUE(bad.err.starts_with("--size: not a size: 0\n")) << bad.err;

    // Refused before the GPU is asked for.
    const Ran onto_input = run_tavik({"apply", "in.jpg", "-o", "in.jpg"});
    // Status 1, not 2: the arguments parsed well and the command itself refused to go on.
    EXPECT_EQ(onto_input.status, 1);
    EXPECT_EQ(onto_input.out, "");
    EXPECT_EQ(onto_input.err, "Error: refusing to write in.jpg: it is the input photo\n");
}

// The full benchmark renders 40 MP several times: only on request (VANTREL_SLOW_TESTS=1).
TEST(Tavik, BenchmarkPrintsNineLinesWithUnits) {
    // Anything but exactly "1" skips the test, so an unset variable or "true" does too. The null
    // check must come first, as building a std::string from a null pointer is undefined.
    if (const char* slow = std::getenv("VANTREL_SLOW_TESTS"); slow == nullptr || std::string(slow) != "1")
        GTEST_SKIP() << "set VANTREL_SLOW_TESTS=1 to run the full benchmark";
    const Ran ran = run_tavik({"benchmark"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    std::istringstream lines(ran.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // The loop below reads up to got[8], so a short output has to end the test here.
    ASSERT_EQ(got.size(), 9u) << ran.out;
    EXPECT_EQ(got[0], "Executing pipeline benchmarks");
    const char* names[] = {"ImageManip GPU init", "GPU pipeline init", "Initial render", "Preview render",
                           "Consecutive render", "Exposure set", "Exposure render", "Exposure consecutive render"};
    // regex_match needs the whole line to fit, so text after the unit, as in "1.5s total", fails.
    const std::regex timed(R"(^[^:]+: [0-9]+(\.[0-9]+)?(s|ms|µs|ns)$)");
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(got[i + 1].starts_with(std::string(names[i]) + ": ")) << got[i + 1];
        EXPECT_TRUE(std::regex_match(got[i + 1], timed)) << got[i + 1];
    }
}

// Writes to /dev/full fail on Linux as on a full disk. Printing the help would otherwise exit with
// 0, so the failed write has to be noticed and turned into 101.
TEST(Tavik, FullStandardOutputExits101) {
    const Ran full = run_tavik({"--help"}, "/dev/full");
    EXPECT_EQ(full.status, 101);
    // Standard error isn't redirected to the full device, so the message can still be read there.
    EXPECT_NE(full.err.find("internal error"), std::string::npos) << full.err;
}

}  // namespace process_test
