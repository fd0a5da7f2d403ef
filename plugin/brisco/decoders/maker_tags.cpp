/*
 * Turns failed lookups and reads into the decoders' own error type and assembles the metadata
 * record. Directory and entry lookups hand back pointers into the caller's directories, which must
 * outlive them. A missing entry is an error, while a missing directory is a null pointer the
 * caller has to test.
 */
#include "brisco/decoders/maker_tags.hpp"

#include "base/log.hpp"
#include "brisco/decompressors/parallel.hpp"

#include <fmt/format.h>

namespace brisco::decoders {

BriscoError io_failure(const IoError& error) {
    return BriscoError::decoder_failed(fmt::format("I/O error: {}", error.message));
}

BriscoResult<const formats::tiff::TiffEntry*> need_entry(const formats::tiff::Ifd& ifd, std::uint16_t tag,
                                                         std::string_view qualified_name) {
    if (const auto* entry = ifd.get_entry(tag)) return entry;
    return std::unexpected(BriscoError::decoder_failed(fmt::format("Couldn't find tag {}", qualified_name)));
}

const formats::tiff::Ifd* first_ifd_with_tag(std::span<const formats::tiff::Ifd> ifds, std::uint16_t tag) {
    const auto found = formats::tiff::Ifd::find_ifds_with_tag(ifds, tag);
    return found.empty() ? nullptr : found.front();
}

// The database lens wins whenever there is one. The EXIF fallback needs a make or a model; a lens
// specification alone leaves the lens empty.
RawMetadata resolve_lens(const Camera& camera, Exif exif, std::optional<lens::LensDescription> lens) {
    RawMetadata out;
    out.make = camera.clean_make;
    out.model = camera.clean_model;
    if (!lens && (exif.lens_make || exif.lens_model)) {
        const std::string make = exif.lens_make.value_or("");
        const std::string model = exif.lens_model.value_or("");
        std::string spec;
        if (exif.lens_spec)
            for (const auto& r : *exif.lens_spec) spec += fmt::format("{}{}/{}", spec.empty() ? "" : " ", r.n, r.d);
        base::log::debug("brisco::decoders",
                         "Lens resolver found no matching lens, falling back to EXIF lens data: make: {}, model: {}, "
                         "spec: {}",
                         make, model, spec);
        lens::LensDescription d;
        d.make = make;
        d.model = model;
        // Joins with a space only when both parts exist, so a lone make or model gets no stray
        // blank.
        d.name = make.empty() ? model : model.empty() ? make : make + " " + model;
        if (exif.lens_spec) {
            // Specification order is shortest and longest focal length, then the two apertures:
            // 24/1 70/1 28/10 40/10 gives 24 to 70 and 2.8 to 4.
            d.focal_range = {(*exif.lens_spec)[0], (*exif.lens_spec)[1]};
            d.aperture_range = {(*exif.lens_spec)[2], (*exif.lens_spec)[3]};
        }
        lens = std::move(d);
    }
    out.lens = std::move(lens);
    // Moved last, since the fallback above still reads exif.
    out.exif = std::move(exif);
    return out;
}

BriscoResult<PixU16> undecodable(const Camera& camera, std::string what, std::uint64_t width, std::uint64_t height,
                                 bool dummy) {
    // The text is used only for the error; a dummy call succeeds.
    if (dummy) return parallel_detail::reserved<std::uint16_t>(width, height);
    return std::unexpected(BriscoError::unsupported(camera, std::move(what)));
}

}  // namespace brisco::decoders
