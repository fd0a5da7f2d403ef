#include "core/photo/export/photo_export.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "core/edit/masks/replay_paint.hpp"
#include "core/photo/export/read_back.hpp"
#include "io/export/encode.hpp"

namespace vantrel_core::photo {

void apply_look(Photo& photo, const edit::Edit& edit, const look::LookContext& context) {
    auto& pipeline = photo.source.pipeline;
    const auto size = pipeline.image_size();
    const std::uint32_t long_side = std::max(size.width, size.height);
    look::set_edit_parameters(look::look_parameters(photo.facts, edit, context, size.width, size.height, long_side),
                              pipeline);
}

void apply_edit(Photo& photo, const edit::Edit& edit, const look::LookContext& context) {
    apply_look(photo, edit, context);
    auto& pipeline = photo.source.pipeline;
    const auto size = pipeline.image_size();
    // set_parameters logs the stored record.
    pipeline.set_parameters(edit::masks::replay_paint(photo.context, size.width, size.height, edit.masks));
}

base::Result<image::Image> render_for_export(Photo& photo, const edit::Edit& edit, irisel::OutputSpace space,
                                             bool sixteen_bit) {
    auto& pipeline = photo.source.pipeline;
    const auto size = pipeline.image_size();
    edit::Crop crop = edit.crop;
    if (crop.image[0] != static_cast<float>(size.width) || crop.image[1] != static_cast<float>(size.height))
        crop = crop.rescaled(size.width, size.height);
    return read_back_for_export(pipeline, crop, space, sixteen_bit);
}

base::Result<void> export_photo(Photo& photo, const edit::Edit& edit, const look::LookContext& context,
                                const std::filesystem::path& output, const vantrel_core::options::ExportOptions& options,
                                const std::filesystem::path& source) {
    const bool sixteen_bit = exports_sixteen_bit(output);
    apply_edit(photo, edit, context);
    const auto space = options.space == vantrel_core::options::OutputSpace::DisplayP3 ? irisel::OutputSpace::display_p3
                                                                                 : irisel::OutputSpace::srgb;
    auto image = render_for_export(photo, edit, space, sixteen_bit);
    if (!image) return std::unexpected(image.error());
    return vantrel_io::export_::encode_and_write(output, std::move(*image), options, source);
}

}  // namespace vantrel_core::photo
