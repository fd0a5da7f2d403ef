#include <cstdio>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/args/args.hpp"
#include "app/args/command.hpp"
#include "app/args/crash_test_value.hpp"
#include "base/command_line.hpp"
#include "base/unicode.hpp"

namespace vantrel::args {
namespace {

Exit parse_error(const CLI::App& app, std::string_view message) {
    // Arguments may hold any bytes; what reaches the terminal is UTF-8.
    return {2, "",
            fmt::format("{}\n{}Run with --help for more information.\n", base::lossy_utf8(message),
                        CLI::Formatter().make_usage(&app, app.get_name()))};
}

}  // namespace

std::string_view display_name(CrashTest test) {
    switch (test) {
        case CrashTest::Panic: return "Panic";
        case CrashTest::Error: return "Error";
        case CrashTest::Native: return "Native";
    }
    return "Panic";
}

std::variant<Args, Exit> parse(std::span<const std::string> argv) {
    Command command = build_command();
    CLI::App& app = *command.app;
    // The empty value of "--crash-test=" stays empty (and invalid).
    try {
        app.parse(base::parser_arguments(argv.empty() ? argv : argv.subspan(1)));
    } catch (const CLI::CallForHelp&) {
        return Exit{0, app.help(), ""};
    } catch (const CLI::CallForAllHelp&) {
        return Exit{0, app.help("", CLI::AppFormatMode::All), ""};
    } catch (const CLI::CallForVersion& version) {
        return Exit{0, fmt::format("{}\n", version.what()), ""};
    } catch (const CLI::ExtrasError&) {
        // Listed in the order given (the parser's own text reverses several).
        const std::vector<std::string> left = app.remaining(true);
        return parse_error(app, fmt::format("The following argument{} not expected: {}",
                                            left.size() > 1 ? "s were" : " was", fmt::join(left, " ")));
    } catch (const CLI::ParseError& error) {
        std::string message = error.what();
        // The parser leaves the names of hidden options out of its messages.
        if (message.starts_with(": ")) message.insert(0, "--crash-test <CRASH_TEST>");
        return parse_error(app, message);
    }

    Args args;
    if (!command.path->results().empty()) args.path = std::filesystem::path(command.path->results().front());
    if (!command.crash_test->results().empty()) {
        // The check has already accepted the value.
        args.crash_test = parse_crash_test(command.crash_test->results().back()).value();
    }
    return args;
}

int finish(const Exit& exit) {
    std::fwrite(exit.out.data(), 1, exit.out.size(), stdout);
    std::fflush(stdout);
    std::fwrite(exit.err.data(), 1, exit.err.size(), stderr);
    std::fflush(stderr);
    return exit.status;
}

}  // namespace vantrel::args
