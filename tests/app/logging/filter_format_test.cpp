/*
 * Checks which log messages are kept and the exact text written for them, on the terminal and in
 * the file. Tables of rows drive the filter and time tests, each row's name becoming the test's
 * suffix. Times are built from one fixed instant plus a fraction, so whole strings can be compared
 * without reading the clock. The Qt test passes its converted lines back through the filter, which
 * ties the two rules together.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/logging/filter.hpp"
#include "app/logging/first_line.hpp"
#include "app/logging/line_format.hpp"
#include "app/logging/qt_message.hpp"

namespace vantrel::logging {
namespace {

using base::log::Level;
using namespace std::chrono;

// One target and the least severe level that should pass for it.
struct Kept {
    const char* name;
    const char* target;
    // The lowest level kept (every target keeps errors).
    Level lowest;
    // GoogleTest finds this friend through the argument's type and prints the row's name in
    // failures instead of its raw bytes.
    friend void PrintTo(const Kept& k, std::ostream* os) { *os << k.name; }
};

// The parameterised tests run under the prefix Cases, so the plain TEST(Filter, ...) further down
// forms a separate suite.
class Filter : public testing::TestWithParam<Kept> {};

TEST_P(Filter, KeepsLevelsDownToTheTargetsLowest) {
    // More severe levels compare as smaller. For a target whose lowest is info, error, warn and
    // info pass the comparison, while debug and trace do not.
    for (Level level : {Level::error, Level::warn, Level::info, Level::debug, Level::trace})
        EXPECT_EQ(keep(level, GetParam().target), level <= GetParam().lowest && level != Level::trace)
            << base::log::level_name(level);
}

// The rows mark the edges of target matching. The bare names vantrel and irisel, and anything
// after them and a double colon, keep debug. Names that merely begin with vantrel, such as
// vantrel_store or vantrel:x, keep info. Everything else keeps warnings, including my::vantrel,
// because the name counts only at the start.
INSTANTIATE_TEST_SUITE_P(Cases, Filter,
                         testing::Values(Kept{"vantrel", "vantrel", Level::debug}, Kept{"irisel", "irisel", Level::debug},
                                         Kept{"own_module", "vantrel::library::thumbnails", Level::debug},
                                         Kept{"engine_module", "irisel::pipeline::stages", Level::debug},
                                         Kept{"store", "vantrel_store::catalog", Level::info},
                                         Kept{"core", "vantrel_core", Level::info},
                                         Kept{"one_colon", "vantrel:x", Level::info},
                                         Kept{"platform", "wgpu_hal::vulkan", Level::warn},
                                         Kept{"toolkit", "qt.qpa.xcb", Level::warn}, Kept{"empty", "", Level::warn},
                                         Kept{"inner_name", "my::vantrel", Level::warn}),
                         [](const testing::TestParamInfo<Kept>& info) { return std::string(info.param.name); });

TEST(Filter, TraceIsNeverKept) {
    // The list includes targets that keep debug, so even the most talkative ones must refuse
    // trace.
    for (const char* target : {"vantrel", "vantrel::args", "irisel::gpu", "vantrel_store", "other"})
        EXPECT_FALSE(keep(Level::trace, target)) << target;
}

// Takes a duration since the 1970 epoch; coarser units such as seconds convert to nanoseconds
// without loss.
Time at(nanoseconds since_epoch) { return Time(since_epoch); }

// 2025-03-14T09:26:53Z
constexpr seconds base_time{1741944413};

// The fraction is added to base_time, and the same instant is then expected in two forms.
struct TimeCase {
    const char* name;
    nanoseconds fraction;
    const char* terminal;
    const char* file;
    friend void PrintTo(const TimeCase& t, std::ostream* os) { *os << t.name; }
};

class TimeForm : public testing::TestWithParam<TimeCase> {};

// The terminal uses no fraction or 3, 6 or 9 digits, the shortest group that loses nothing. The
// file always has three digits, so its lines keep one width.
TEST_P(TimeForm, ShortestExactFractionOnTerminalMillisecondsInFile) {
    const Time time = at(base_time + GetParam().fraction);
    EXPECT_EQ(time_text(time, Output::terminal), GetParam().terminal);
    EXPECT_EQ(time_text(time, Output::file), GetParam().file);
}

// 100ms stays .100 and is not shortened to .1, while 589'001us needs six digits. The file form
// cuts and never rounds: 999'999'999ns gives .999, where rounding would carry into the next
// second.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeForm,
    testing::Values(TimeCase{"zero", 0ns, "2025-03-14T09:26:53Z", "2025-03-14T09:26:53.000Z"},
                    TimeCase{"milliseconds", 589ms, "2025-03-14T09:26:53.589Z", "2025-03-14T09:26:53.589Z"},
                    TimeCase{"whole_tenth", 100ms, "2025-03-14T09:26:53.100Z", "2025-03-14T09:26:53.100Z"},
                    TimeCase{"microseconds", 589'001us, "2025-03-14T09:26:53.589001Z", "2025-03-14T09:26:53.589Z"},
                    TimeCase{"nanoseconds", 589'000'001ns, "2025-03-14T09:26:53.589000001Z", "2025-03-14T09:26:53.589Z"},
                    TimeCase{"first_nanosecond", 1ns, "2025-03-14T09:26:53.000000001Z", "2025-03-14T09:26:53.000Z"},
                    TimeCase{"last_nanosecond", 999'999'999ns, "2025-03-14T09:26:53.999999999Z",
                             "2025-03-14T09:26:53.999Z"}),
    [](const testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

// Covers the epoch itself and the last second of a leap day, where an error in the calendar
// arithmetic would show as a wrong date.
TEST(TimeForm, CalendarEdges) {
    EXPECT_EQ(time_text(at(0ns), Output::terminal), "1970-01-01T00:00:00Z");
    // 2024-02-29T23:59:59.5Z
    EXPECT_EQ(time_text(at(1709251199s + 500ms), Output::file), "2024-02-29T23:59:59.500Z");
}

TEST(LineForm, TerminalColoursTheLevelWordAndFileHasNone) {
    const Time time = at(base_time + 589ms);
    const base::log::Line error{Level::error, "vantrel::single_instance", "Not listening for other starts: x"};
    // The reset code comes straight after the level word, so the target and message keep the
    // terminal's normal colour. The newline is part of the returned text.
    EXPECT_EQ(line_text(error, time, Output::terminal),
              "[2025-03-14T09:26:53.589Z \x1b[31mERROR\x1b[0m vantrel::single_instance] Not listening for other starts: x\n");
    EXPECT_EQ(line_text(error, time, Output::file),
              "[2025-03-14T09:26:53.589Z ERROR vantrel::single_instance] Not listening for other starts: x\n");
    const struct {
        Level level;
        const char* coloured;
    } words[] = {{Level::warn, "\x1b[33mWARN\x1b[0m"}, {Level::info, "\x1b[37mINFO\x1b[0m"},
                 {Level::debug, "\x1b[37mDEBUG\x1b[0m"}, {Level::trace, "\x1b[37mTRACE\x1b[0m"}};
    // These lines use base_time without a fraction, so the time ends in 53Z with no decimals.
    for (const auto& word : words)
        EXPECT_EQ(line_text({word.level, "t", "m"}, at(base_time), Output::terminal),
                  fmt::format("[2025-03-14T09:26:53Z {} t] m\n", word.coloured));
}

// The expected text fixes the version, the release kind, the system and the empty feature list, so
// a change to any of these must be made here as well.
TEST(FirstLine, NamesVersionBuildDateSystemAndFeatures) {
    const std::string kind = "release";
    EXPECT_EQ(first_line(sys_seconds(base_time)),
              "Starting VANTReL 1.1.1 (" + kind + " build of 2025-03-14 09:26:53 UTC, linux x86_64; features: none)");
    // Without a build time, the whole "of ... UTC" part is left out, not filled with a
    // placeholder.
    EXPECT_EQ(first_line(std::nullopt), "Starting VANTReL 1.1.1 (" + kind + " build, linux x86_64; features: none)");
    EXPECT_TRUE(program_file_time().has_value());
}

// The category default and an empty category both become qt; other categories are passed on
// unchanged. Critical and fatal share the error level.
TEST(QtMessages, EnterUnderANonOwnTargetWithTheirLevel) {
    const struct {
        QtMessageType type;
        const char* category;
        Level level;
        const char* target;
    } cases[] = {{QtMessageType::debug, "default", Level::debug, "qt"},
                 {QtMessageType::info, "", Level::info, "qt"},
                 {QtMessageType::warning, "qt.qpa.xcb", Level::warn, "qt.qpa.xcb"},
                 {QtMessageType::critical, "qml", Level::error, "qml"},
                 {QtMessageType::fatal, "default", Level::error, "qt"}};
    // None of these targets is one of the program's own, so the filter applies its warning limit:
    // the debug and info rows are converted but then refused.
    for (const auto& c : cases) {
        const base::log::Line line = qt_message_line(c.type, c.category, "text");
        EXPECT_EQ(line.level, c.level) << c.category;
        EXPECT_EQ(line.target, c.target);
        EXPECT_EQ(line.message, "text");
        // Only the toolkit's warnings and errors reach the log.
        EXPECT_EQ(keep(line.level, line.target), c.level <= Level::warn);
    }
}

}  // namespace
}  // namespace vantrel::logging
