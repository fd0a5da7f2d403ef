/*
 * Measures how large an export would be and words the result for the dialog. `estimate_size` works
 * on a job thread and hands its model to `take_estimate` on the UI thread, which keeps it only if
 * the dialog hasn't been opened again since.
 */
#include "app/editor/export_dialog/estimate.hpp"

#include "app/editor/shared/jobs.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vantrel::editor::export_dialog {
namespace {

std::atomic<std::uint64_t> generation_counter{0};

}  // namespace

std::optional<vantrel_io::export_::SizeModel>& estimate_slot() {
    static std::optional<vantrel_io::export_::SizeModel> slot;
    return slot;
}

// Returns the raised value, so the caller holds exactly what `estimate_generation` reports until
// the next opening.
std::uint64_t next_estimate_generation() { return ++generation_counter; }
std::uint64_t estimate_generation() { return generation_counter.load(); }

QString size_text(std::uint64_t bytes) {
    const double size = static_cast<double>(bytes);
    double value = 0;
    const char* unit = "KB";
    if (size >= 1e9) value = size / 1e9, unit = "GB";
    else if (size >= 1e6) value = size / 1e6, unit = "MB";
    else value = std::max(size / 1000.0, 1.0);
    // The unrounded value picks the form: 9.96 MB reads "≈ 10.0 MB", 10.4 MB "≈ 10 MB", and
    // 999,999 bytes "≈ 1000 KB".
    const std::string text = value < 10 ? fmt::format("≈ {:.1f} {}", value, unit)
                                        : fmt::format("≈ {} {}", static_cast<std::uint64_t>(std::round(value)), unit);
    return QString::fromStdString(text);
}

QString estimate_text(const std::optional<vantrel_io::export_::SizeModel>& estimate, int format, float quality,
                      int width, int height) {
    if (!estimate) return {};
    // `clamp` lets NaN through, and `lround` has no defined result for it, so NaN counts as
    // quality 1.
    const auto q = std::isnan(quality) ? 1.0f : std::clamp(quality, 1.0f, 100.0f);
    const auto bytes = estimate->bytes(static_cast<std::uint8_t>(std::clamp(format, 0, 2)),
                                       static_cast<std::uint8_t>(std::lround(q)),
                                       static_cast<std::uint32_t>(std::max(width, 0)),
                                       static_cast<std::uint32_t>(std::max(height, 0)));
    // Measured on the small preview, the figure can be half or a fifth more than the file: it is
    // said as the rough guide it is.
    return size_text(bytes) + QStringLiteral(" (rough guide)");
}

void estimate_size(EstimateJob job) {
    const vantrel_io::export_::SizeSample sample{job.width, job.height, job.rgb};
    auto model = vantrel_io::export_::estimate_size(sample);
    shared::hand_to_ui(shared::Job([model, generation = job.generation](Editor&, ui::MainWindowRoot& window) {
        take_estimate(window, model, generation);
    }));
}

void take_estimate(ui::MainWindowRoot& window, vantrel_io::export_::SizeModel model, std::uint64_t generation) {
    if (generation != estimate_generation()) return;
    // The model is stored before the flag is raised, so whatever reacts to the flag finds it.
    estimate_slot() = model;
    ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>().set_export_estimate_ready(true);
}

}  // namespace vantrel::editor::export_dialog
