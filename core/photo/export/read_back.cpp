/*
 * Renders an opened photo through its pipeline and copies the result from the GPU into a CPU image
 * for export. The output's extension picks the depth, the depth picks the GPU copy and the pixel
 * layout, and the crop is cut last, from the finished read-back.
 */
#include "core/photo/export/read_back.hpp"

#include "records/edit/crop/extract.hpp"
#include "engine/readback/readback.hpp"
#include "io/export/output_format.hpp"

namespace vantrel_core::photo {

// "a.png" gives true and "a.jpg" false.
bool exports_sixteen_bit(const std::filesystem::path& output) {
    const std::string extension = vantrel_io::export_::output_extension(output);
    return extension != "jpg" && extension != "jpeg";
}

base::Result<image::Image> read_back_for_export(irisel::pipeline::Pipeline& pipeline, const edit::Crop& crop,
                                                irisel::OutputSpace space, bool sixteen_bit) {
    // The engine's own read-backs stop the program when the copy fails; an export reports it.
    const auto out = pipeline.render(false);
    image::Image rendered;
    if (sixteen_bit) {
        auto read = irisel::readback::read_texture(*out.image, pipeline.gpu(), space);
        if (!read) return base::fail("Failed to copy image from GPU");
        rendered = image::Image::rgba16(read->width, read->height, std::move(read->samples));
    } else {
        auto read = irisel::readback::texture_to_image(*out.image, pipeline.gpu(), space);
        if (!read) return base::fail("Failed to copy image from GPU");
        rendered = image::Image::rgba8(read->width, read->height, std::move(read->samples));
    }
    // An identity crop returns the read-back as it is, which spares a second pass over a
    // full-resolution image.
    if (crop.is_identity()) return rendered;
    return edit::crop::extract(crop, rendered);
}

}  // namespace vantrel_core::photo
