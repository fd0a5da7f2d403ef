/*
 * Rewrites the arguments in one forward pass, then reverses the list, so that a split-off empty
 * value ends up just before its name.
 */
#include "base/command_line.hpp"

#include <algorithm>

namespace base {

std::vector<std::string> parser_arguments(std::span<const std::string> args) {
    std::vector<std::string> out;
    bool options_end = false;
    for (const std::string& arg : args) {
        // The first '=' must also be the last character: "--a=" is split, "--a=b=" and "--=" pass
        // unchanged.
        if (!options_end && arg.size() > 3 && arg.starts_with("--") && arg.find('=') == arg.size() - 1) {
            out.push_back(arg.substr(0, arg.size() - 1));
            out.emplace_back();
            continue;
        }
        if (arg == "--") options_end = true;
        out.push_back(arg);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace base
