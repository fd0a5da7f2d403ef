#pragma once
// Culling marks (stars and flags) set from the title bar, the shortcuts or the library: on the
// editor page onto the open photo, in the library onto the selection.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::editor::culling {

inline constexpr std::string_view kTarget = "vantrel::editor::culling";
// The flag value that leaves a photo's flag as it is.
inline constexpr std::uint8_t kFlagUnchanged = 255;

// A requested rating within 0..5.
std::uint8_t clamp_rating(int rating);
// 1 pick, 2 reject, anything else none.
std::uint8_t flag_of(int flag);
// "Picked", "Rejected" or "Unflagged".
std::string flag_label(std::uint8_t flag);
// "{name} · {label}" for one target, "{n} photos · {label}" for several (the targets' paths as text).
std::string marks_status(const std::vector<std::string>& targets, const std::string& label);

// Marks the targets: library entries and grid at once, the open photo's edit and its current
// history step without a step of its own, then the catalog on the store thread.
void apply_marks(Editor& editor, ui::MainWindowRoot& window, std::optional<std::uint8_t> rating, std::uint8_t flag);

void install_set_rating(const callbacks::Wiring& wiring);
void install_set_flag(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::culling
