/*
 * Sets up the command-line parser and returns it together with pointers to its two options. Both
 * options have empty callbacks, so their values are read from the options' results after parsing,
 * while the crash test's name is already checked during parsing.
 */
#include "app/args/command.hpp"

#include <fmt/format.h>

#include "app/args/crash_test_value.hpp"

namespace vantrel::args {
namespace {

constexpr const char* program_name = "vantrel";

}  // namespace

Command build_command() {
    Command command;
    // The parser lives on the heap, so the option pointers stay valid when the Command is moved.
    command.app = std::make_unique<CLI::App>("VANTReL: GPU-accelerated photo editor", program_name);
    CLI::App& app = *command.app;
    app.set_version_flag("-V,--version", fmt::format("{} {}", program_name, VANTREL_VERSION));

    // Raw bytes: the parser never converts or checks the path.
    command.path = app.add_option("PATH", CLI::callback_t{}, "A photo to open in the editor, or a folder to open in the library");
    command.path->type_name("");

    command.crash_test = app.add_option(
        "--crash-test", CLI::callback_t{},
        "Crash the program right after starting, to check crash reports while they are switched on: with an "
        "internal fatal error (panic), a logged error (error) or a native crash (native)");
    // The empty group keeps the option out of the help.
    command.crash_test->type_name("CRASH_TEST")->expected(1)->group("");
    command.crash_test->check(CLI::Validator(
        [](std::string& value) {
            // The parser takes an empty string as acceptance and any other text as the reason for
            // refusal.
            auto parsed = parse_crash_test(value);
            return parsed ? std::string() : parsed.error();
        },
        ""));
    return command;
}

}  // namespace vantrel::args
