#pragma once
// The command definition handed to the parser; built afresh for every use.
#include <CLI/CLI.hpp>
#include <memory>

namespace vantrel::args {

struct Command {
    std::unique_ptr<CLI::App> app;
    CLI::Option* path = nullptr;
    CLI::Option* crash_test = nullptr;
};

Command build_command();

}  // namespace vantrel::args
