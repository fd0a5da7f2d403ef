#include "app/editor/auto/measure.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "core/photo/export/photo_export.hpp"

namespace vantrel::editor::auto_ {

std::optional<irisel::RgbaImage8> measuring_render(Editor& editor, const vantrel_core::edit::Edit& copy, Measure kind) {
    if (!editor.open || !editor.looks) return std::nullopt;
    auto& photo = editor.open->photo;
    editor.edit_changed = true;
    editor.picker_render.reset();
    if (kind == Measure::Tone) {
        vantrel_core::photo::apply_edit(photo, copy, *editor.looks);
    } else {
        const auto size = photo.source.pipeline.image_size();
        auto parameters = vantrel_core::look::look_parameters(photo.facts, copy, *editor.looks, size.width, size.height,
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

}  // namespace vantrel::editor::auto_
