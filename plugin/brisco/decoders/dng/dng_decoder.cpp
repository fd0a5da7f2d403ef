/*
 * Decodes DNG files by combining their own tags with optional extras from the camera catalog. A
 * raw decode finds the raw directory, checks its layout, builds the camera, reads levels and
 * photometric interpretation, and only then decodes pixels, so damaged tags are reported before
 * the costly step. Metadata follows the same path without touching pixels. Previews and directory
 * requests work straight from the TIFF tree that the decoder holds, and an absent item is an empty
 * result, not an error.
 */
#include "brisco/decoders/dng/dng_decoder.hpp"
#include "brisco/decoders/tag_numbers.hpp"

#include "base/log.hpp"
#include "brisco/camera/dng.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/dng/helpers.hpp"
#include "brisco/decoders/ifd_tiles.hpp"
#include "brisco/decoders/plain_image.hpp"

#include <fmt/format.h>

namespace brisco::decoders {
namespace {

using formats::tiff::Ifd;
using dng::TARGET;

constexpr std::uint16_t SUB_IFDS = 330;
constexpr std::uint16_t GPS_IFD = 34853;

// Pixels hold this many samples at most; file values beyond it are damage.
constexpr std::uint32_t MAX_SAMPLES_PER_PIXEL = 16;

// Copied from the first root directory when a caller asks for DngProfile. A tag has to be listed
// here to reach that caller; those the file lacks are left out of the copy.
constexpr std::uint16_t PROFILE_TAGS[] = {
    50941,  // ProfileEmbedPolicy
    50938,  // ProfileHueSatMapData1
    50939,  // ProfileHueSatMapData2
    52537,  // ProfileHueSatMapData3
    50937,  // ProfileHueSatMapDims
    51107,  // ProfileHueSatMapEncoding
    50982,  // ProfileLookTableData
    50981,  // ProfileLookTableDims
    51108,  // ProfileLookTableEncoding
    50936,  // ProfileName
    50942,  // ProfileCopyright
    50940,  // ProfileToneCurve
    50740,  // DNGPrivateData
    50741,  // MakerNoteSafety
    50727,  // AnalogBalance
    50730,  // BaselineExposure
    50731,  // BaselineNoise
    50732,  // BaselineSharpness
    50734,  // LinearResponseLimit
    50735,  // CameraSerialNumber
    50831,  // AsShotICCProfile
    50832,  // AsShotPreProfileMatrix
    50833,  // CurrentICCProfile
    50834,  // CurrentPreProfileMatrix
    50934,  // AsShotProfileName
    51110,  // DefaultBlackRender
    51109,  // BaselineExposureOffset
    51177,  // DepthFormat
    51178,  // DepthNear
    51179,  // DepthFar
    51180,  // DepthUnits
    51181,  // DepthMeasureType
    52543,  // RGBTables
};

// Copied from the raw directory, not the root, when a caller asks for DngRawTags.
constexpr std::uint16_t RAW_TAGS[] = {
    51008,  // OpcodeList1
    51009,  // OpcodeList2
    51022,  // OpcodeList3
    51041,  // NoiseProfile
    50733,  // BayerGreenSplit
    50737,  // ChromaBlurRadius
    50738,  // AntiAliasStrength
    50935,  // NoiseReductionApplied
    52525,  // ProfileGainTableMap
    50723,  // CameraCalibration1
    50724,  // CameraCalibration2
    52530,  // CameraCalibration3
    50964,  // ForwardMatrix1
    50965,  // ForwardMatrix2
    52532,  // ForwardMatrix3
};

// Pixel dimensions as the directory states them, before any active area or crop is applied.
struct Size {
    std::uint32_t width, height;
};

// Kept apart from layout so that raw_metadata can get the dimensions without requiring
// SamplesPerPixel or BitsPerSample.
BriscoResult<Size> image_size(const Ifd& raw) {
    const auto* w = raw.get_entry(256);
    if (!w) return std::unexpected(BriscoError::missing_tag("ImageWidth"));
    const auto* h = raw.get_entry(257);
    if (!h) return std::unexpected(BriscoError::missing_tag("ImageLength"));
    return Size{w->value.force_u32(0), h->value.force_u32(0)};
}

// What has to be known before pixels are decoded. `bits` is the first BitsPerSample value and
// stands for all samples of a pixel; it goes to white_level.
struct Layout {
    Size size;
    std::uint32_t spp, bits;
};

BriscoResult<Layout> layout(const Ifd& raw) {
    auto size = image_size(raw);
    if (!size) return std::unexpected(size.error());
    const auto* s = raw.get_entry(277);
    if (!s) return std::unexpected(BriscoError::missing_tag("SamplesPerPixel"));
    const auto* b = raw.get_entry(258);
    if (!b) return std::unexpected(BriscoError::missing_tag("BitsPerSample"));
    const std::uint32_t spp = s->value.force_u32(0);
    // A zero would make the sample count below zero too and so slip under the size limit.
    if (spp == 0 || spp > MAX_SAMPLES_PER_PIXEL)
        return std::unexpected(BriscoError::decoder_failed(fmt::format("DNG: {} samples per pixel", spp)));
    const std::uint64_t samples = std::uint64_t(size->width) * spp * size->height;
    if (samples > MAX_IMAGE_SAMPLES)
        return std::unexpected(BriscoError::decoder_failed(fmt::format(
            "Image of {} x {} pixels with {} samples per pixel is too large", size->width, size->height, spp)));
    return Layout{*size, spp, b->value.force_u32(0)};
}

// The catalog camera of the first root directory: mode "dng" first, then the empty mode.
std::optional<Camera> catalog_camera(const formats::tiff::TiffReader& tiff, const CameraDb& cameras, bool dng_mode) {
    // raw_image asks with dng_mode set, while raw_metadata goes straight to the empty mode. A
    // failed lookup gives nullopt instead of an error, because the camera built from the tags is
    // enough to go on with.
    if (dng_mode) {
        auto found = camera_for_ifd(cameras, tiff.root_ifd(), "dng");
        if (found) return std::move(*found);
        auto fallback = dng::fallback_camera(tiff, cameras, std::move(found.error()));
        if (fallback) return std::move(*fallback);
        return std::nullopt;
    }
    auto found = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (found) return std::move(*found);
    return std::nullopt;
}

// Turns the tag into the interpretation stored with the image. It takes the camera built from the
// tags because that one holds the filter pattern already shifted to the active area.
BriscoResult<RawPhotometricInterpretation> photometric(const Ifd& raw, const Camera& camera) {
    const auto* e = raw.get_entry(262);
    if (!e) return std::unexpected(BriscoError::missing_tag("PhotometricInt"));
    switch (const std::uint32_t v = e->value.force_u32(0)) {
    case 1: return RawPhotometricInterpretation::black_is_zero();
    case 32803: {
        auto cfa = camera.cfa();
        // The pattern can parse and still have a shape that cfa() doesn't offer, so the error
        // names the pattern's dimensions.
        if (!cfa) {
            const auto& p = camera.color_pattern;
            return std::unexpected(BriscoError::decoder_failed(
                fmt::format("DNG: a {} x {} colour filter pattern is not supported", p.width, p.height)));
        }
        return RawPhotometricInterpretation::mosaic(std::move(*cfa));
    }
    case 34892: return RawPhotometricInterpretation::linear_raw();
    default:
        return std::unexpected(
            BriscoError::unsupported(camera, fmt::format("DNG photometric interpretation {} is not supported", v)));
    }
}

// Copies the directory, so the returned pointer owns its Ifd and doesn't point into the decoder's
// TIFF tree.
std::shared_ptr<const Ifd> shared(const Ifd& ifd) { return std::make_shared<const Ifd>(ifd); }

}  // namespace

BriscoResult<RawImage> DngDecoder::raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const {
    const auto roots = tiff_.ifds();
    auto raw_found = dng::raw_ifd(roots);
    if (!raw_found) return std::unexpected(raw_found.error());
    // This refers into the tree held by tiff_, so it stays valid for the whole call.
    const Ifd& raw = **raw_found;

    // Comes first because the size feeds camera_from_tags and the sample limit has to be applied
    // before pixels are decoded.
    auto l = layout(raw);
    if (!l) return std::unexpected(l.error());
    const Orientation orientation = dng::orientation(tiff_.root_ifd());

    auto camera = dng::camera_from_tags(roots, raw, l->size.width, l->size.height);
    if (!camera) return std::unexpected(camera.error());
    // The catalog only adds to the camera: its clean names replace the file's, and its hints and
    // params are merged in. Areas, filter pattern, matrices and bit depth stay as the tags gave
    // them.
    if (auto known = catalog_camera(tiff_, cameras_, true)) {
        camera->clean_make = known->clean_make;
        camera->clean_model = known->clean_model;
        camera->hints.insert(camera->hints.end(), known->hints.begin(), known->hints.end());
        camera->params.insert(known->params.begin(), known->params.end());
    } else {
        base::log::debug(TARGET, "DNG: camera {} / {} is not in the camera catalog", camera->make, camera->model);
    }

    auto black = dng::black_level(raw);
    if (!black) return std::unexpected(black.error());
    auto white = dng::white_level(raw, l->bits);
    if (!white) return std::unexpected(white.error());
    // Has to run while the camera is still whole, as it's moved into the image further down.
    auto photo = photometric(raw, *camera);
    if (!photo) return std::unexpected(photo.error());

    auto pixels = plain_image_from_ifd(raw, file, dummy);
    if (!pixels) return std::unexpected(pixels.error());
    // Widths are compared in samples, not pixels: 4000 pixels with 3 samples each make rows of
    // 12000.
    const std::uint64_t row_samples = std::uint64_t(l->size.width) * l->spp;
    // Tags and decoded data can disagree, and the image is built from the tags' size, so a
    // mismatch has to stop here. A dummy decode is exempt from the comparison.
    const bool fits = std::visit(
        [&](const auto& pix) { return dummy || (pix.width == row_samples && pix.height == l->size.height); },
        *pixels);
    if (!fits) return std::unexpected(BriscoError::decoder_failed("DNG: decoded pixels don't match the image size"));
    // The visitor wraps whichever sample type was decoded in RawImageData, moving the buffer
    // instead of copying it. `pixels` mustn't be read after this.
    RawImageData data = std::visit([](auto& pix) { return RawImageData{std::move(pix.data)}; }, *pixels);

    // Computed before the next statement because that one moves the camera away.
    const auto wb = dng::white_balance(roots, *camera);
    auto image = RawImage::new_full(std::move(*camera), std::move(data), row_samples, l->size.height, l->spp, wb,
                                    std::move(*photo), std::move(*black), std::move(*white), dummy);
    if (!image) return std::unexpected(image.error());
    image->orientation = orientation;
    return image;
}

// Builds the camera from the tags just as raw_image does, so a missing CFAPattern or an active
// area that doesn't fit fails the metadata too. Of the catalog camera only the clean names are
// used.
BriscoResult<RawMetadata> DngDecoder::raw_metadata(const RawSource&, const RawDecodeParams&) const {
    const auto roots = tiff_.ifds();
    auto raw_found = dng::raw_ifd(roots);
    if (!raw_found) return std::unexpected(raw_found.error());
    auto size = image_size(**raw_found);
    if (!size) return std::unexpected(size.error());
    auto camera = dng::camera_from_tags(roots, **raw_found, size->width, size->height);
    if (!camera) return std::unexpected(camera.error());
    if (auto known = catalog_camera(tiff_, cameras_, false)) {
        camera->clean_make = known->clean_make;
        camera->clean_model = known->clean_model;
    }
    RawMetadata metadata;
    metadata.exif = Exif::from_ifd(tiff_.root_ifd());
    metadata.make = camera->clean_make;
    metadata.model = camera->clean_model;
    return metadata;
}

// Offers the root directory's image, provided its NewSubFileType is exactly 1, a reduced-size
// copy. In a file whose root holds the main image there is no thumbnail, which is an empty result.
BriscoResult<std::optional<PreviewImage>> DngDecoder::thumbnail_image(const RawSource& file,
                                                                      const RawDecodeParams&) const {
    const Ifd& root = tiff_.root_ifd();
    const auto* type = root.get_entry(NEW_SUBFILE_TYPE);
    if (!type || type->value.force_u16(0) != 1) return std::optional<PreviewImage>{};
    // The qualifier is needed: inside the class the plain name finds the member function and not
    // the free one.
    auto image = decoders::preview_image(root, file, false);
    if (!image) return std::unexpected(image.error());
    return std::optional<PreviewImage>{std::move(*image)};
}

// Looks through the root's SubIFDs for the first one marked as a reduced-size image. Only image 0
// has a preview.
BriscoResult<std::optional<PreviewImage>> DngDecoder::preview_image(const RawSource& file,
                                                                    const RawDecodeParams& params) const {
    if (params.image_index != 0) return std::optional<PreviewImage>{};
    const Ifd& root = tiff_.root_ifd();
    auto subs = root.sub.find(SUB_IFDS);
    if (subs == root.sub.end()) return std::optional<PreviewImage>{};
    for (const Ifd& sub : subs->second) {
        const auto* type = sub.get_entry(NEW_SUBFILE_TYPE);
        // Entries without the tag or with another type are passed over, among them type 0, the
        // full-size image.
        if (!type || type->value.force_u16(0) != 1) continue;
        auto image = decoders::preview_image(sub, file, false);
        // A match that can't be decoded ends the search with its error; later subdirectories
        // aren't tried.
        if (!image) return std::unexpected(image.error());
        return std::optional<PreviewImage>{std::move(*image)};
    }
    return std::optional<PreviewImage>{};
}

std::optional<FormatDump> DngDecoder::format_dump() const {
    const auto roots = tiff_.ifds();
    return FormatDump{FormatHint::Dng, std::vector<Ifd>(roots.begin(), roots.end())};
}

// Directories are handed out as copies. A missing Exif or GPS directory gives a null pointer in a
// successful result, while a file without a usable raw directory gives an error for Raw and
// DngRawTags.
BriscoResult<std::shared_ptr<const Ifd>> DngDecoder::ifd(WellKnownIfd role) const {
    const Ifd& root = tiff_.root_ifd();
    switch (role) {
    case WellKnownIfd::Root: return shared(root);
    case WellKnownIfd::Raw: {
        auto raw = dng::raw_ifd(tiff_.ifds());
        if (!raw) return std::unexpected(raw.error());
        return shared(**raw);
    }
    case WellKnownIfd::Exif:
    case WellKnownIfd::Gps: {
        const Ifd* sub = root.get_sub_ifd(role == WellKnownIfd::Exif ? EXIF_IFD : GPS_IFD);
        if (!sub) return std::shared_ptr<const Ifd>{};
        return shared(*sub);
    }
    case WellKnownIfd::DngProfile: return shared(dng::copy_entries(root, PROFILE_TAGS));
    case WellKnownIfd::DngRawTags: {
        auto raw = dng::raw_ifd(tiff_.ifds());
        if (!raw) return std::unexpected(raw.error());
        return shared(dng::copy_entries(**raw, RAW_TAGS));
    }
    case WellKnownIfd::Preview:
    // Never handed out as directories here, so these roles fall through to the null pointer.
    case WellKnownIfd::Thumbnail: break;
    }
    return std::shared_ptr<const Ifd>{};
}

// Checks nothing itself: problems in the tags surface when the decoder's methods are called.
DecoderResult new_dng(const RawSource&, TiffReader tiff, const CameraDb& cameras) {
    return std::make_unique<DngDecoder>(std::move(tiff), cameras);
}

}  // namespace brisco::decoders
