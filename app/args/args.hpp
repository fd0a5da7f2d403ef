#pragma once
// The desktop program's command line: an optional path to open and a hidden crash test.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vantrel::args {

enum class CrashTest { Panic, Error, Native };

// "Panic", "Error", "Native": the names in the log.
std::string_view display_name(CrashTest test);

struct Args {
    // The photo or folder to open, byte for byte as given (it need not be UTF-8).
    std::optional<std::filesystem::path> path;
    std::optional<CrashTest> crash_test;
};

// Help, version or a malformed command line: what to print on each stream and the exit status
// (0 for help and version, 2 for an error).
struct Exit {
    int status = 0;
    std::string out;
    std::string err;
};

// `argv` holds the process's arguments; the first (the program's own path) is skipped.
std::variant<Args, Exit> parse(std::span<const std::string> argv);

// Writes an Exit's texts to standard output and standard error; returns its status.
int finish(const Exit& exit);

}  // namespace vantrel::args
