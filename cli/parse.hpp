#pragma once
// Parsing the process arguments into `Cli`, or into what to print instead.
#include <span>
#include <string>
#include <variant>

#include "cli/cli.hpp"

namespace tavik {

// Help, version or a parse error: the texts for each stream and the exit status.
struct Exit {
    int status = 0;
    std::string out;
    std::string err;
};

// `args` are the process arguments; the first one (the program's name) is skipped.
std::variant<Cli, Exit> parse_arguments(std::span<const std::string> args);

}  // namespace tavik
