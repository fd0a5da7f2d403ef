/*
 * Renders the open photo small for a measurement and carries the result back to the user
 * interface. measure_open_photo posts the measurement to the render worker; the measurement may
 * call measuring_render there and returns an outcome, which is handed to the UI and run against
 * the editor. The load generation ties the two ends together, so a result is dropped when another
 * load has begun in between.
 */
#include "app/editor/auto/measure.hpp"

#include "app/editor/frame/request_frame.hpp"
#include "app/editor/render_worker/render_worker.hpp"
#include "app/editor/shared/jobs.hpp"
#include "base/log.hpp"
#include "core/photo/export/photo_export.hpp"

namespace vantrel::editor::auto_ {

// Applies the edit to the photo's own pipeline and does not put the earlier settings back, so a
// later rendering has to apply its own edit.
std::optional<irisel::RgbaImage8> measuring_render(vantrel_core::photo::Photo& photo,
                                                   const vantrel_core::look::LookContext& looks,
                                                   const vantrel_core::edit::Edit& copy, Measure kind) {
    // The edit's masks as the editor shows them, then the measured look.
    vantrel_core::photo::apply_edit(photo, copy, looks);
    // For the white balance, the settings that shift or weight colours are set to fixed values, so
    // that they do not colour the measurement. This follows apply_edit, whose look parameters are
    // replaced here; a tone measurement keeps them.
    if (kind == Measure::WhiteBalance) {
        const auto size = photo.source.pipeline.image_size();
        auto parameters = vantrel_core::look::look_parameters(photo.facts, copy, looks, size.width, size.height,
                                                              std::max(size.width, size.height));
        auto& d = parameters.develop;
        d.look.reset();
        d.saturation = 1;
        d.vibrance = 0;
        d.color_depth = 0;
        d.blue_depth = 0;
        d.hue_shift = 0;
        d.tone_curve = vantrel_core::edit::ToneCurve::defaults();
        vantrel_core::look::set_edit_parameters(std::move(parameters), photo.source.pipeline);
    }
    auto image = photo.source.pipeline.render_fitting(kMeasureSide, kMeasureSide, irisel::OutputSpace::srgb,
                                                      irisel::OutputSpace::srgb);
    if (image.width == 0 || image.height == 0 || image.samples.empty()) return std::nullopt;
    return image;
}

// False means that nothing was posted. True promises only that the work is queued: the photo may
// still fail to open, the measurement may find nothing, or the outcome may be dropped.
bool measure_open_photo(Editor& editor, Measurement measurement) {
    const auto key = render_worker::key_of(editor);
    if (!key || !editor.looks || !editor.render_worker) return false;
    const std::uint64_t generation = editor.load_generation;
    // The looks and the generation are copied into the job, so the worker does not reach into the
    // editor while the UI may be changing it.
    editor.render_worker->post(*key, [measurement = std::move(measurement), looks = *editor.looks,
                                      generation](render_worker::Opened photo) {
        if (!photo) {
            base::log::warn(kLogTarget, "Couldn't measure the photo: {}", photo.error().full());
            return;
        }
        auto outcome = measurement(**photo, looks);
        if (!outcome) return;
        shared::hand_to_ui(shared::Job([outcome = std::move(outcome), generation](Editor& e, ui::MainWindowRoot& w) {
            // If the job left with generation 7 and the editor is now at 8, the outcome belongs to
            // an earlier load and must not change the current edit.
            if (e.load_generation != generation || !e.open) return;
            outcome(e, w);
            // What the outcome changed is drawn by a frame of its own, once the borrow is over.
            ui_timers().once(Millis{0}, [] {
                // The editor is looked up again when the timer fires, as it may be gone by then.
                if (auto cell = current_editor()) frame::request_frame(cell);
            });
        }));
    });
    return true;
}

}  // namespace vantrel::editor::auto_
