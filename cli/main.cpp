#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "base/allocator.hpp"
#include "cli/run.hpp"

int main(int argc, char** argv) {
    base::keep_freed_memory();
    // A closed pipe on standard output is a failed write, reported like any other, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv, argv + argc);
    return tavik::run(args, std::cout, std::cerr, true);
}
