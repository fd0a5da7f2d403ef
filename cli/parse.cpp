/*
 * Turns the process arguments into a typed subcommand or into an Exit with finished texts.
 * parse_arguments() lets the parser run, maps its exceptions to help, version or an error text,
 * and then converts the matches of the chosen subcommand. Errors found by the parser and by the
 * conversion both end in parse_error(), so they share one layout and status 2. Nothing is printed
 * here; the caller writes the texts.
 */
#include "cli/parse.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/command_line.hpp"
#include "base/unicode.hpp"
#include "cli/command.hpp"
#include "cli/matches.hpp"

namespace tavik {
namespace {

constexpr std::string_view help_pointer = "Run with --help for more information.\n";

// Identifiers and types must agree with the declarations in Command::apply_arguments; a mismatch
// still compiles and shows only at run time, as an InternalError. required() is for arguments that
// are bound to have a value, while get() leaves the field empty when there is neither a given
// value nor a default.
Apply apply_from(const Matches& m) {
    Apply a;
    a.input = m.required<std::filesystem::path>("input");
    a.output = m.required<std::filesystem::path>("output");
    a.edit = m.get<std::filesystem::path>("edit");
    a.luts = m.get<std::filesystem::path>("luts");
    a.no_camera_look = m.required<bool>("no_camera_look");
    a.default_preset = m.get<std::string>("default_preset");
    a.no_defect_fix = m.required<bool>("no_defect_fix");
    a.raw_engine = m.required<RawEngine>("raw_engine");
    a.space = m.required<Space>("space");
    a.quality = m.required<std::uint8_t>("quality");
    a.long_edge = m.get<std::uint32_t>("long_edge");
    a.size = m.get<Size>("size");
    a.watermark_text = m.get<std::string>("watermark_text");
    a.watermark_graphic = m.get<std::filesystem::path>("watermark_graphic");
    a.sharpen = m.required<Sharpen>("sharpen");
    a.metadata = m.required<Metadata>("metadata");
    a.no_location = m.required<bool>("no_location");
    a.artist = m.get<std::string>("artist");
    a.copyright = m.get<std::string>("copyright");
    return a;
}

// The subcommand the parser had reached, and its path for the usage line ("tavik apply").
std::pair<const CLI::App*, std::string> reached(const CLI::App& root) {
    const CLI::App* app = &root;
    std::string name = root.get_name();
    // Each step goes to the first parsed subcommand; with none parsed, the result is the root and
    // its bare name.
    while (!app->get_subcommands().empty()) {
        app = app->get_subcommands().front();
        name += " " + app->get_name();
    }
    return {app, name};
}

Exit parse_error(const Command& command, const CLI::App& app, const std::string& name, const std::string& message) {
    // Arguments may hold any bytes; what reaches the terminal is UTF-8.
    return {2, "", fmt::format("{}\n{}{}", base::lossy_utf8(message), command.formatter->usage(app, name), help_pointer)};
}


// Arguments that no command took, in the order given.
std::optional<std::string> leftover_message(const CLI::App& root) {
    // The argument true also collects what the subcommands left over, not just the root's own
    // leftovers.
    const std::vector<std::string> left = root.remaining(true);
    if (left.empty()) return std::nullopt;
    // With no subcommand chosen, a first word such as "frob" is taken as a mistyped one. A leading
    // dash means an unknown option, which gets the general text below; two leftovers "a" and "b"
    // read "The following arguments were not expected: a b".
    if (root.get_subcommands().empty() && !left.front().starts_with('-'))
        return fmt::format("The subcommand '{}' wasn't recognized", left.front());
    return fmt::format("The following argument{} not expected: {}", left.size() > 1 ? "s were" : " was",
                       fmt::join(left, " "));
}

// `tavik help [SUBCOMMAND]`: the long help of the root or of that subcommand.
Exit help_subcommand(const Command& command, const CLI::App& help) {
    const CLI::App& root = *command.root;
    const auto& target = help.get_option("SUBCOMMAND")->results();
    if (target.empty()) return {0, command.formatter->help(root, root.get_name(), true), ""};
    // The empty filter yields every declared subcommand, whereas get_subcommands() without an
    // argument yields just the parsed ones.
    for (const CLI::App* sub : root.get_subcommands({}))
        if (sub->get_name() == target.front())
            return {0, command.formatter->help(*sub, root.get_name() + " " + sub->get_name(), true), ""};
    return parse_error(command, root, root.get_name(),
                       fmt::format("The subcommand '{}' wasn't recognized", target.front()));
}

}  // namespace

std::variant<Cli, Exit> parse_arguments(std::span<const std::string> args) {
    // Owns the parser that the option pointers, Matches and reached() refer to, so it must live
    // until the result is built.
    Command command = build_command();
    CLI::App& root = *command.root;
    // No arguments at all counts as a usage error: the short help goes to the error text with
    // status 2, unlike requested help, which goes to the normal output with status 0.
    if (args.size() <= 1) return Exit{2, "", command.formatter->help(root, root.get_name(), false)};

    try {
        // The parser signals help and version by exceptions too. These and the two specific errors
        // derive from CLI::ParseError, so the general handler has to stay last or it would take
        // them all.
        root.parse(base::parser_arguments(args.subspan(1)));
    } catch (const CLI::CallForHelp&) {
        auto [app, name] = reached(root);
        return Exit{0, command.formatter->help(*app, name, false), ""};
    } catch (const CLI::CallForAllHelp&) {
        auto [app, name] = reached(root);
        return Exit{0, command.formatter->help(*app, name, true), ""};
    } catch (const CLI::CallForVersion& version) {
        return Exit{0, fmt::format("{}\n", version.what()), ""};
    } catch (const CLI::ExtrasError& error) {
        // Listed in the order given (the parser's own text reverses several).
        auto [app, name] = reached(root);
        return parse_error(command, *app, name, leftover_message(root).value_or(error.what()));
    } catch (const CLI::RequiredError& error) {
        // The parser checks what is missing before what is left over; an unknown word explains more.
        auto [app, name] = reached(root);
        return parse_error(command, *app, name, leftover_message(root).value_or(error.what()));
    } catch (const CLI::ParseError& error) {
        auto [app, name] = reached(root);
        return parse_error(command, *app, name, error.what());
    }

    const std::vector<CLI::App*> chosen = root.get_subcommands();
    try {
        // Thrown only to reach the handler below, which words it like a failed conversion.
        if (chosen.empty()) throw ConversionFailure{"a subcommand is required but one was not provided"};
        const std::string& subcommand = chosen.front()->get_name();
        if (subcommand == "benchmark") return Cli{Benchmark{}};
        if (subcommand == "template") return Cli{Template{}};
        // An InternalError from a mismatched access is not caught here and passes on to the
        // caller.
        if (subcommand == "apply") return Cli{apply_from(Matches(command.apply_arguments))};
        if (subcommand == "help") return help_subcommand(command, *chosen.front());
        throw ConversionFailure{fmt::format("the subcommand '{}' wasn't recognized", subcommand)};
    } catch (const ConversionFailure& failure) {
        auto [app, name] = reached(root);
        return parse_error(command, *app, name, failure.message);
    }
}

}  // namespace tavik
