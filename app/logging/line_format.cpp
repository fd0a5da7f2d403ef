/*
 * Turns a log record and its time into one line ending in a newline. line_text() chooses between a
 * plain form for the file and one with a coloured level for the terminal, and takes the UTC time
 * from time_text(), whose fraction also depends on the output.
 */
#include "app/logging/line_format.hpp"

#include <fmt/format.h>

namespace vantrel::logging {
namespace {

using namespace std::chrono;

// ANSI foreground codes: red for errors, yellow for warnings, white for the rest.
std::string_view colour(base::log::Level level) {
    switch (level) {
        case base::log::Level::error: return "31";
        case base::log::Level::warn: return "33";
        default: return "37";
    }
}

}  // namespace

std::string time_text(Time time, Output output) {
    // Rounding down rather than towards zero keeps the remainder within the day from going
    // negative, even for times before 1970.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const nanoseconds since_midnight = time - day;
    const hh_mm_ss<seconds> clock(floor<seconds>(since_midnight));
    const auto fraction = static_cast<long long>((since_midnight - floor<seconds>(since_midnight)).count());

    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   clock.hours().count(), clock.minutes().count(), clock.seconds().count());
    // The file gets three digits, cut off and not rounded; the terminal gets as many groups of
    // three as the value needs. A fraction of 120500000 ns is .120 in the file and .120500 on the
    // terminal; zero is .000 and nothing.
    if (output == Output::file || fraction % 1'000'000 == 0) {
        if (output == Output::file || fraction != 0) text += fmt::format(".{:03}", fraction / 1'000'000);
    } else if (fraction % 1'000 == 0) {
        text += fmt::format(".{:06}", fraction / 1'000);
    } else {
        text += fmt::format(".{:09}", fraction);
    }
    return text + "Z";
}

std::string line_text(const base::log::Line& line, Time time, Output output) {
    const std::string_view level = base::log::level_name(line.level);
    if (output == Output::file)
        return fmt::format("[{} {} {}] {}\n", time_text(time, output), level, line.target, line.message);
    return fmt::format("[{} \x1b[{}m{}\x1b[0m {}] {}\n", time_text(time, output), colour(line.level), level,
                       line.target, line.message);
}

}  // namespace vantrel::logging
