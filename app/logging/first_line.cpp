/*
 * Composes the log's opening line from the version, the build kind, the architecture and, when
 * given, the program file's time.
 */
#include "app/logging/first_line.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include "app/logging/line_format.hpp"

namespace vantrel::logging {
namespace {

// Every build the project makes is optimised.
constexpr const char* build_kind = "release";

#if defined(__x86_64__)
constexpr const char* architecture = "x86_64";
#elif defined(__aarch64__)
constexpr const char* architecture = "aarch64";
#else
constexpr const char* architecture = "unknown";
#endif

}  // namespace

std::string first_line(std::optional<std::chrono::sys_seconds> program_time) {
    std::string built;
    if (program_time) {
        // "2025-03-14T09:26:53Z" becomes "2025-03-14 09:26:53".
        std::string text = time_text(Time(*program_time), Output::terminal);
        // A whole second has no fraction in the terminal form, so the last character is the Z, and
        // index 10, just after the ten characters of the date, is the T.
        text.pop_back();
        text[10] = ' ';
        built = fmt::format(" of {} UTC", text);
    }
    return fmt::format("Starting VANTReL {} ({} build{}, linux {}; features: none)", VANTREL_VERSION, build_kind, built,
                       architecture);
}

std::optional<std::chrono::sys_seconds> program_file_time() {
    struct stat info {};
    // stat follows this link to the running executable, so the time is that of the file itself.
    if (::stat("/proc/self/exe", &info) != 0) return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(info.st_mtim.tv_sec));
}

}  // namespace vantrel::logging
