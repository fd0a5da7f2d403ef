#pragma once
// The file "instance" in the configuration folder: the running instance's loopback port and the
// token a later start must show, one a line.
#include "base/error.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::single_instance {

inline constexpr std::string_view log_target = "vantrel::single_instance";

struct Marker {
    std::uint16_t port = 0;
    std::string token;
};

// "instance" in the configuration folder; none without one.
std::optional<std::filesystem::path> marker_path();

// Decimal digits with an optional leading "+", 0 to 65535.
std::optional<std::uint16_t> parse_port(std::string_view text);
// The file's text: lines split at line feeds (a carriage return before one dropped, no line after
// a final line feed); the port on the first, the token on the second.
std::optional<Marker> parse_marker(std::string_view text);
std::string marker_text(const Marker& marker);

// Reads the marker; none when there is no file, it cannot be read, is not UTF-8 or is malformed.
std::optional<Marker> read_marker();
// Replaces the file through a temporary one, readable by its owner only: whoever reads the token
// can drive the running program.
base::Result<void> write_marker(const Marker& marker);
// Deletes the file; errors are ignored.
void remove_marker();
// Deletes the file only while it still names this instance: a later start that became the running
// instance meanwhile keeps its own.
void remove_own_marker(const Marker& own);

}  // namespace vantrel::single_instance
