#pragma once
// The export dialog's file-size estimate: measured off the UI thread on a small rendering, kept
// in the UI thread's slot, and turned into "≈ 2.4 MB" for the dialog's size texts.
#include "app/editor/editor.hpp"
#include "io/export/estimate.hpp"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::editor::export_dialog {

// The estimate kept for the dialog; none until a measurement arrived. UI thread only.
std::optional<vantrel_io::export_::SizeModel>& estimate_slot();

// Each opening of the dialog raises it; a measurement carrying an older value is dropped.
std::uint64_t next_estimate_generation();
std::uint64_t estimate_generation();

// "≈ 2.4 MB", "≈ 24 MB", "≈ 1.0 KB": GB, MB or KB (at least 1), one decimal below 10.
QString size_text(std::uint64_t bytes);

// The dialog's size text for a format index, a quality and a size, "≈ 2.4 MB (rough guide)";
// empty without an estimate.
QString estimate_text(const std::optional<vantrel_io::export_::SizeModel>& estimate, int format, float quality,
                      int width, int height);

// A measurement job: 8-bit RGB rows of the preview, and the generation it was started under.
struct EstimateJob {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint64_t generation = 0;
};

// The job thread's body: measures, then hands the result to the UI thread.
void estimate_size(EstimateJob job);
// The hand-back: kept and announced only while its generation is the latest.
void take_estimate(ui::MainWindowRoot& window, vantrel_io::export_::SizeModel model, std::uint64_t generation);

}  // namespace vantrel::editor::export_dialog
