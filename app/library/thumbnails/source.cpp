/*
 * Turns a photo file into the small pixels a thumbnail is developed from. decode() sends an
 * ordinary photo through a scaled JPEG decode, with the full decoder as fallback, and a RAW photo
 * through the RAW engine and then binning. bin_frame() joins the RAW route for a frame that is
 * already decoded, and embedded_preview() takes the JPEG stored in the file instead. RAW sample
 * arrays can be borrowed from a shared store and go back there after binning.
 */
#include "app/library/thumbnails/source.hpp"

#include <algorithm>
#include <bit>

#include "app/library/thumbnails/area_reduce.hpp"
#include "base/log.hpp"
#include "core/photo/image_format.hpp"
#include "core/photo/orientation.hpp"
#include "io/metadata/read.hpp"
#include "core/photo/codecs.hpp"
#include "core/photo/decode_image.hpp"
#include "core/photo/input_colour.hpp"
#include "core/photo/raw_failure.hpp"
#include "core/photo/rgba_pixels.hpp"
#include "engine/raw/binning.hpp"
#include "io/file_types.hpp"
#include "io/preview/decode.hpp"
#include "io/preview/embedded.hpp"
#include "io/raw/raw_engines.hpp"

namespace vantrel::library::thumbnails {

std::pair<std::uint32_t, std::uint32_t> ThumbnailSource::size() const {
    return std::visit([](const auto& p) { return std::pair{p.width, p.height}; }, pixels);
}

// For an ordinary photo or an embedded preview only the defaults are here, since binned() alone
// fills these fields.
vantrel_core::photo::SourceFacts ThumbnailSource::facts() const {
    return {raw_white_point, camera_make, lens_table, film_recipe, is_raw};
}

namespace source {
namespace {

// Fits the image within the bound. One that already has the fitted size is handed back as it is,
// without resampling.
template <class Image>
Image reduced(Image image, std::uint32_t bound) {
    const auto [w, h] = fitted_size(image.width, image.height, bound);
    if (w == image.width && h == image.height) return image;
    return area_reduce(image, w, h);
}

// JPEG photos at the DCT scale nearest above the bound, turned upright; none when the file is
// no plain JPEG (the full decode then decides).
std::optional<ThumbnailSource> decode_jpeg_scaled(std::span<const std::uint8_t> data, std::uint32_t bound) {
    // Judged by the first bytes, not by the file extension. The min keeps first() within a file
    // shorter than a signature.
    if (vantrel_core::photo::format_from_signature(data.first(std::min(data.size(), vantrel_core::photo::signature_length))) !=
        vantrel_core::photo::ImageFormat::Jpeg)
        return std::nullopt;
    const auto full = vantrel_io::preview::jpeg_size(data);
    // The size is checked from the header before any pixels are decoded.
    if (!full || vantrel_core::photo::codecs::refuse_size(full->first, full->second)) return std::nullopt;
    auto scaled = vantrel_io::preview::decode_jpeg_at_least(data, bound);
    // A failure here isn't reported: the caller tries the full decoder, whose error is the one
    // that counts.
    if (!scaled) return std::nullopt;
    // The same colours as the editor's decode.
    if (auto icc = vantrel_core::photo::colour::jpeg_icc_profile(data)) vantrel_core::photo::colour::icc_to_srgb(*scaled, *icc);
    // A missing orientation counts as 1, which is upright in EXIF.
    const std::uint32_t orientation = vantrel_io::metadata::read_orientation(data).value_or(1);
    auto upright = vantrel_core::photo::apply_orientation(std::move(*scaled), orientation);
    ThumbnailSource out;
    // Records the size in the file, not that of the scaled decode, which can be much smaller.
    out.long_side = std::max(full->first, full->second);
    // The DCT scale comes only in eighths, so the image can still be too large: a long side of
    // 1200 decodes to 450 for a bound of 384 and is reduced here.
    out.pixels = reduced(vantrel_core::photo::rgba8_pixels(std::move(upright)), bound);
    return out;
}

base::Result<ThumbnailSource> decode_ordinary(const std::filesystem::path& path, std::uint32_t bound) {
    // Refused before the file is read.
    if (vantrel_io::is_heif_file(path)) return base::fail("Core Image isn't available on this system");
    // Read once, for the scaled JPEG decode and the full decoder alike.
    auto file = vantrel_core::photo::read_image_file(path);
    if (!file) return std::unexpected(file.error());
    if (auto jpeg = decode_jpeg_scaled(file->bytes(), bound)) return std::move(*jpeg);
    auto decoded = vantrel_core::photo::decode_read_image(path, file->bytes());
    if (!decoded) return std::unexpected(decoded.error());
    ThumbnailSource out;
    const auto& image = decoded->image;
    out.long_side = std::max(image.width, image.height);
    // Sixteen-bit photos keep their depth; the rest become 8-bit RGBA.
    if (vantrel_core::photo::is_sixteen_bit(image.layout))
        out.pixels = reduced(vantrel_core::photo::rgba16_pixels(image), bound);
    else
        out.pixels = reduced(vantrel_core::photo::rgba8_pixels(std::move(decoded->image)), bound);
    return out;
}

base::Result<ThumbnailSource> decode_raw(const std::filesystem::path& path, RawEngine engine,
                                         std::optional<RawEngine> edit_engine, vantrel_io::raw::SampleSpares* spares) {
    // The recipe and lens table are read from the file separately and travel with the pixels to
    // bin_raw().
    auto recipe = vantrel_vendors::fujifilm::read_recipe(path);
    auto decoded = vantrel_io::raw::raw_engines::decode(path, engine, edit_engine, spares);
    if (!decoded) return std::unexpected(vantrel_core::photo::raw_failure(path, decoded.error()));
    return bin_raw(std::move(*decoded), std::move(recipe.lens_table), std::move(recipe.recipe), spares);
}

}  // namespace

// The smallest binning each sensor layout allows. Linear data already has all its colours at every
// pixel, so it may stay unbinned; a mosaic needs a block of several samples to form one pixel.
std::uint32_t least_factor(const vantrel_io::raw::CfaLayout& layout) {
    if (std::holds_alternative<vantrel_io::raw::XTrans>(layout)) return 4;
    if (std::holds_alternative<vantrel_io::raw::Linear>(layout)) return 1;
    return 2;
}

// Picks a power of two that leaves a long side above 1024 and up to 2048, unless the layout's
// least factor is larger. For 6000, n is 6, p is 8 and the factor 4, giving about 1500; for 4000,
// n and p are 4 and the factor 2, giving 2000. Below 1025, p / 2 is 0 and the least factor takes
// over.
std::uint32_t binning_factor(std::uint32_t long_side, std::uint32_t least) {
    const std::uint32_t n = (long_side + 1023) / 1024;
    std::uint32_t p = n <= 1 ? 1 : std::bit_ceil(n);
    p = std::min<std::uint32_t>(p, 2048);
    return std::max(p / 2, least);
}

namespace {

// The part bin_raw() and bin_frame() share. The samples are read from the input, never from the
// frame, whose own array bin_raw() has already moved away; the frame supplies only its crop,
// layout and make.
base::Result<ThumbnailSource> binned(const vantrel_io::raw::RawFrame& frame, const irisel::raw::RawInput& input,
                                     std::optional<std::pair<double, double>> as_shot_white,
                                     std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table,
                                     std::optional<vantrel_vendors::fujifilm::Recipe> recipe) {
    // Measured on the crop, the visible photo, not on the whole sensor.
    const std::uint32_t long_side = std::max(frame.crop_area.width, frame.crop_area.height);
    const std::uint32_t factor = binning_factor(long_side, least_factor(frame.cfa));
    auto binned = irisel::raw::develop_binned(input, factor);
    if (!binned) return std::unexpected(binned.error().error());
    ThumbnailSource out;
    out.raw_white_point = as_shot_white;
    out.camera_make = frame.make;
    out.lens_table = std::move(lens_table);
    out.film_recipe = std::move(recipe);
    out.is_raw = true;
    out.pixels = irisel::RgbaImageF32(binned->width, binned->height, std::move(binned->pixels));
    out.long_side = long_side;
    return out;
}

}  // namespace

base::Result<ThumbnailSource> bin_raw(vantrel_io::raw::DecodedRaw decoded,
                                      std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table,
                                      std::optional<vantrel_vendors::fujifilm::Recipe> recipe,
                                      vantrel_io::raw::SampleSpares* spares) {
    auto& frame = decoded.frame;
    irisel::raw::RawInput input = vantrel_io::raw::sensor_input(frame);
    // Moved, not copied: this frame belongs to the call and isn't needed afterwards.
    input.samples = std::move(frame.samples);
    auto out = binned(frame, input, decoded.as_shot_white, std::move(lens_table), std::move(recipe));
    // The array goes back after a failed binning too, but only once binned() has finished reading
    // it.
    if (spares) spares->give_back(std::move(input.samples));
    return out;
}

base::Result<ThumbnailSource> bin_frame(const vantrel_io::raw::RawFrame& frame,
                                        std::optional<std::pair<double, double>> as_shot_white,
                                        std::optional<vantrel_vendors::fujifilm::LensParameters> lens_table,
                                        std::optional<vantrel_vendors::fujifilm::Recipe> recipe,
                                        vantrel_io::raw::SampleSpares* spares) {
    irisel::raw::RawInput input = vantrel_io::raw::sensor_input(frame);
    // The editor keeps its frame: binning reads a copy.
    const std::size_t n = frame.samples.size();
    // Takes a used array when there is a store, which saves allocating one for each photo; the
    // assign below then replaces its contents.
    input.samples = spares ? spares->take(n) : vantrel_io::raw::fresh_samples(n);
    input.samples.assign(frame.samples.begin(), frame.samples.end());
    auto out = binned(frame, input, as_shot_white, std::move(lens_table), std::move(recipe));
    if (spares) spares->give_back(std::move(input.samples));
    return out;
}

// An engine means the photo is RAW; none means an ordinary image file.
base::Result<ThumbnailSource> decode(const std::filesystem::path& path, std::optional<RawEngine> engine,
                                     std::optional<RawEngine> edit_engine, DecodePool& pool, std::uint32_t size,
                                     vantrel_io::raw::SampleSpares* spares) {
    // A size of 0 becomes 1, and a larger request than source_bound is cut to it.
    const std::uint32_t bound = std::clamp<std::uint32_t>(size, 1, source_bound);
    // Binning and the reduction run their rows on the pool; a thread already inside it runs in place.
    base::Result<ThumbnailSource> result = base::fail("not decoded");
    // The closure writes to locals by reference and the result is read right after, so this relies
    // on execute() returning only when the work is done.
    pool.execute([&] {
        if (!engine) {
            result = decode_ordinary(path, bound);
            return;
        }
        result = decode_raw(path, *engine, edit_engine, spares);
        // The binned RAW is made smaller still when the job shows less: less to upload and develop.
        if (result)
            if (auto* linear = std::get_if<irisel::RgbaImageF32>(&result->pixels)) *linear = reduced(std::move(*linear), bound);
    });
    return result;
}

// None means the file has no usable preview. A preview that is there but won't decode is logged at
// debug level and treated the same, so the caller sees one outcome for both.
std::optional<ThumbnailSource> embedded_preview(const std::filesystem::path& path, std::uint32_t size) {
    auto jpeg = vantrel_io::preview::embedded_jpeg(path, size);
    if (!jpeg) return std::nullopt;
    auto decoded = vantrel_io::preview::decode_jpeg(jpeg->bytes, size);
    if (!decoded) {
        base::log::debug(source_target, "Embedded preview of {}: {}", path.string(), decoded.error().full());
        return std::nullopt;
    }
    auto upright = vantrel_io::preview::orient(std::move(*decoded), jpeg->orientation);
    ThumbnailSource out;
    // This is the preview's own long side after turning, not the full photo's as in the RAW and
    // scaled JPEG routes.
    out.long_side = std::max(upright.width, upright.height);
    out.pixels = vantrel_core::photo::rgba8_pixels(std::move(upright));
    return out;
}

}  // namespace source
}  // namespace vantrel::library::thumbnails
