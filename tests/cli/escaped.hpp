/*
 * Writes bytes outside printable ASCII, spaces and backslashes as \x and two hex digits. The list
 * overload can therefore join with plain spaces: a space inside an argument shows as \x20.
 */
#pragma once
// Printable names for table cases whose texts hold any bytes.
#include <fmt/format.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

inline std::string escaped(std::string_view text) {
    std::string out;
    // Unsigned, so that 0xff prints as ff and not as a negative number.
    for (unsigned char c : text) {
        if (c >= 0x21 && c < 0x7f && c != '\\') out += static_cast<char>(c);
        else out += fmt::format("\\x{:02x}", c);
    }
    return out;
}

inline std::string escaped(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& arg : args) out += (out.empty() ? "" : " ") + escaped(arg);
    return out;
}
