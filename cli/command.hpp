#pragma once
// The declaration of tavik's command line, handed to the command-line parser.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/help_format.hpp"

namespace tavik {

// What an argument's value is parsed as; fixed by the declaration and checked on access.
enum class ValueKind { path, text, flag, raw_engine, space, sharpen, metadata, quality, long_edge, size };

std::string_view kind_name(ValueKind kind);

// One declared argument of a subcommand, found by its identifier (the field name of its record).
struct Argument {
    std::string id;
    ValueKind kind;
    // Required, defaulted or a flag: the conversion insists on a value.
    bool always_present = false;
    const CLI::Option* option = nullptr;
};

struct Command {
    std::unique_ptr<CLI::App> root;
    std::shared_ptr<HelpFormatter> formatter;
    // The arguments of `apply`, in declaration order.
    std::vector<Argument> apply_arguments;
};

Command build_command();

}  // namespace tavik
