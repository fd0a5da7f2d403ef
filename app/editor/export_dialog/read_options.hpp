#pragma once
// The export dialog's watermark and size choices read back out of the UI: the watermark record
// with its clamps, and the frame ratio the photo list draws with.
#include "records/options/export_options.hpp"

#include <filesystem>
#include <optional>

namespace vantrel::ui::globals {
class SettingsState;
}

namespace vantrel::editor::export_dialog {

// Percent fields become fractions within their ranges and the text loses the white space at
// both ends; `graphic` goes in unchanged.
vantrel_core::options::Watermark read_options(const ui::globals::SettingsState& settings,
                                              std::optional<std::filesystem::path> graphic);

}  // namespace vantrel::editor::export_dialog

namespace vantrel::editor::export_list {

// An exact size draws every photo at the export's width ÷ height; otherwise the photo's own ratio.
float fit_ratio(const ui::globals::SettingsState& settings, float ratio);

}  // namespace vantrel::editor::export_list
