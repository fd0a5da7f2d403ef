#pragma once
// The export options' size shown as four fields: the resize switch, the long-edge switch, a
// width and a height. The side the size doesn't give comes from the photo's proportions.
#include "records/options/export_options.hpp"

#include <cstdint>
#include <optional>
#include <utility>

namespace vantrel::ui::globals {
class SettingsState;
}

namespace vantrel::editor {

struct ExportSizeFields {
    bool resize = false;
    bool long_edge = true;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ExportSizeFields&) const = default;
};

// `aspect` is width ÷ height; anything not finite and above 0 counts as 1.5. `photo` (width,
// height) stands for the full size; without one the long side is 2048. A photo no longer than
// the long edge is written at its own size, and the fields show that size, unless the photo is
// the first of `several`: the edge is then what the batch is written at.
ExportSizeFields export_size_fields(const vantrel_core::options::ExportSize& size,
                                    std::optional<std::pair<std::uint32_t, std::uint32_t>> photo, float aspect,
                                    bool several = false);

// The fields as the dialog filled them and the stored size they stand for: fields left as they
// were keep that size when the options are stored, whatever photo they showed it for.
struct ExportSizeShown {
    ExportSizeFields fields;
    vantrel_core::options::ExportSize size;
};

// Writes the fields in the order resize, long edge, width, height; returns what it wrote.
ExportSizeFields push_export_size(ui::globals::SettingsState& settings, const vantrel_core::options::ExportSize& size,
                                  std::optional<std::pair<std::uint32_t, std::uint32_t>> photo, float aspect,
                                  bool several = false);

}  // namespace vantrel::editor
