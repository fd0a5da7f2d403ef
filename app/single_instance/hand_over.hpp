#pragma once
// A start's offer to the running instance: its command-line path (or nothing) over loopback TCP.
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::single_instance {

// True when a running instance answered "ok": this process can end. Any failure on the way
// means there is no instance to hand to, and this one becomes the primary; nothing is logged
// then.
bool hand_over(const std::optional<std::filesystem::path>& path);

// The path as sent: absolute against the current folder without touching the disk ("." parts and
// repeated separators dropped, ".." kept), as UTF-8 with invalid sequences replaced; an empty one,
// or a relative one without a current folder, unchanged; none gives an empty text.
std::string handover_path(const std::optional<std::filesystem::path>& path);

}  // namespace vantrel::single_instance
