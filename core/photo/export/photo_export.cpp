#include "core/photo/export/photo_export.hpp"

#include <algorithm>
#include <future>

#include "base/async.hpp"
#include "base/huge_pages.hpp"
#include "base/log.hpp"
#include "core/masks/replay_paint.hpp"
#include "core/photo/graphic_codecs.hpp"
#include "core/photo/export/read_back.hpp"
#include "engine/readback/readback.hpp"
#include "io/export/destination.hpp"
#include "io/export/encode.hpp"

namespace vantrel_core::photo {
namespace {

edit::Crop export_crop(const Photo& photo, const edit::Edit& edit) {
    const auto size = photo.source.pipeline.image_size();
    edit::Crop crop = edit.crop;
    if (crop.image[0] != static_cast<float>(size.width) || crop.image[1] != static_cast<float>(size.height))
        crop = crop.rescaled(size.width, size.height);
    return crop;
}

// The whole rendering as a JPEG, encoded from the top down on a thread of its own while the
// rows below are still being read back.
base::Result<void> export_arriving(Photo& photo, const std::filesystem::path& output,
                                   const vantrel_core::options::ExportOptions& options,
                                   const std::filesystem::path& source, irisel::OutputSpace space) {
    namespace out = vantrel_io::export_;
    if (auto allowed = out::check_destination(output, source); !allowed) return allowed;
    auto& pipeline = photo.source.pipeline;
    const auto rendered = pipeline.render(false);
    // Once the rendering is done, the memory its upload staged is free again for the read-back
    // (a 24 MP export peaks about 16 MB lower); the CPU has nothing to do meanwhile.
    pipeline.gpu().device.poll(true);
    const auto size = rendered.image->size;
    auto image =
        image::Image::rgba8(size.width, size.height, base::zeroed_on_huge_pages<std::uint8_t>(std::size_t{size.width} * size.height * 4));
    const image::Image& arriving = image;
    out::RowGate gate;
    auto encoding = base::run_async("jpeg-encode", [&] {
        return out::encode_arriving(output, arriving, options, std::optional<std::filesystem::path>(source), gate);
    });
    // Only rows the gate has not let through yet are written while the encoder reads.
    const bool read = irisel::readback::texture_into(*rendered.image, pipeline.gpu(), space, image.as<std::uint8_t>(),
                                                     [&](std::uint32_t rows) { gate.open_to(rows); });
    // After a failed copy the encoder finishes on what is there; its file is dropped.
    gate.open_to(size.height);
    auto bytes = encoding.get();
    if (!read) return base::fail("Failed to copy image from GPU");
    if (!bytes) return std::unexpected(bytes.error());
    return out::write_output(output, *bytes);
}

}  // namespace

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
    pipeline.set_parameters(edit::masks::replay_paint(size.width, size.height, edit.masks));
}

base::Result<image::Image> render_for_export(Photo& photo, const edit::Edit& edit, irisel::OutputSpace space,
                                             bool sixteen_bit) {
    return read_back_for_export(photo.source.pipeline, export_crop(photo, edit), space, sixteen_bit);
}

base::Result<void> export_photo(Photo& photo, const edit::Edit& edit, const look::LookContext& context,
                                const std::filesystem::path& output, const vantrel_core::options::ExportOptions& options,
                                const std::filesystem::path& source) {
    const bool sixteen_bit = exports_sixteen_bit(output);
    // Its callers open the photo for this one export: the stages may write over the input.
    photo.source.pipeline.set_renders_once();
    apply_edit(photo, edit, context);
    const auto space = options.space == vantrel_core::options::OutputSpace::DisplayP3 ? irisel::OutputSpace::display_p3
                                                                                 : irisel::OutputSpace::srgb;
    if (!sixteen_bit && export_crop(photo, edit).is_identity() &&
        vantrel_io::export_::encodes_as_it_arrives(output, options))
        return export_arriving(photo, output, options, source, space);
    auto image = render_for_export(photo, edit, space, sixteen_bit);
    if (!image) return std::unexpected(image.error());
    return vantrel_io::export_::encode_and_write(output, std::move(*image), options, source, graphic_codecs());
}

}  // namespace vantrel_core::photo
