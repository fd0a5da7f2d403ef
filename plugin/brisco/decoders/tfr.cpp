// Hasselblad 3FR: a TIFF structure with DNG-style level, crop and white-balance tags; lossless
// JPEG or plain 16-bit samples, and an RGB or JPEG preview in the first directory.
#include "base/log.hpp"
#include "brisco/decoders/tag_numbers.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/maker_tags.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"
#include "brisco/decompressors/jpeg.hpp"
#include "brisco/decompressors/ljpeg.hpp"

namespace brisco::decoders {

namespace {

constexpr std::uint16_t LENS_MAKE = 0xA433, LENS_MODEL = 0xA434;
constexpr std::uint16_t CROP_ORIGIN = 0xC61F, CROP_SIZE = 0xC620;
constexpr std::uint16_t AS_SHOT_NEUTRAL = 0xC628, RAW_DATA_UNIQUE_ID = 0xC65D;

std::optional<std::string> first_ascii(const Ifd& ifd, std::uint16_t tag) {
    const TiffEntry* e = ifd.get_entry(tag);
    if (!e) return std::nullopt;
    const auto* ascii = e->value.as_ascii();
    if (!ascii || ascii->strings.empty()) return std::nullopt;
    return ascii->strings.front();
}

// The crop rectangle: the file's default crop, else the camera's crop margins. Margins wider
// than the image leave no rectangle, which fails the decode.
BriscoResult<std::optional<Rect>> crop_rect(const Ifd& raw, const Camera& camera, std::uint64_t width,
                                            std::uint64_t height) {
    const TiffEntry* origin = raw.get_entry(CROP_ORIGIN);
    const TiffEntry* size = raw.get_entry(CROP_SIZE);
    if (origin && size)
        return Rect{Point{origin->value.force_u32(0), origin->value.force_u32(1)},
                    Dim2{size->value.force_u32(0), size->value.force_u32(1)}};
    if (!camera.crop_area) return std::nullopt;
    const auto [c0, c1, c2, c3] = *camera.crop_area;
    if (c2 > width || c3 > height || c0 > width - c2 || c1 > height - c3)
        return std::unexpected(BriscoError::decoder_failed(fmt::format(
            "TFR: crop area [{}, {}, {}, {}] doesn't fit a {} x {} image", c0, c1, c2, c3, width, height)));
    return Rect{Point{c0, c1}, Dim2{width - c2 - c0, height - c3 - c1}};
}

class TfrDecoder final : public RawDecoder {
public:
    TfrDecoder(TiffReader tiff, Camera camera) : tiff_(std::move(tiff)), camera_(std::move(camera)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        auto raw = first_ifd_with_tag(tiff_.ifds(), WHITE_LEVEL, "Failed to find a IFD with WhiteLevel tag");
        if (!raw) return std::unexpected(raw.error());
        const Ifd& ifd = **raw;
        const WhiteLevel white{{ifd.get_entry(WHITE_LEVEL)->value.force_u16(0)}};
        std::optional<Blacklevel> black;
        if (const TiffEntry* b = ifd.get_entry(BLACK_LEVEL)) {
            const std::uint32_t level = b->value.force_u16(0);
            black = Blacklevel::create(std::span(&level, 1), 1, 1, 1);
        }
        auto width = required_u64(ifd, IMAGE_WIDTH, "ImageWidth");
        if (!width) return std::unexpected(width.error());
        auto height = required_u64(ifd, IMAGE_LENGTH, "ImageLength");
        if (!height) return std::unexpected(height.error());
        auto offset = required_u64(ifd, STRIP_OFFSETS, "StripOffsets");
        if (!offset) return std::unexpected(offset.error());
        auto input = bytes_until_eof(file, *offset, Endian::Little);
        if (!input) return std::unexpected(input.error());

        auto pixels = samples(*input, *width, *height, dummy);
        if (!pixels) return std::unexpected(pixels.error());
        if (auto ok = require_pixels(*pixels); !ok) return std::unexpected(ok.error());
        auto crop = crop_rect(ifd, camera_, *width, *height);
        if (!crop) return std::unexpected(crop.error());
        auto cfa = camera_.cfa();
        if (!cfa) return std::unexpected(cfa.error());

        const TiffEntry* neutral = nullptr;
        for (const Ifd& root : tiff_.ifds())
            if ((neutral = root.get_entry(AS_SHOT_NEUTRAL))) break;
        if (!neutral) return std::unexpected(BriscoError::missing_tag("AsShotNeutral"));
        if (neutral->value.count() != 3)
            return std::unexpected(BriscoError::decoder_failed(
                fmt::format("TFR: AsShotNeutral has {} values, 3 expected", neutral->value.count())));
        const std::array<float, 4> wb{1.0f / neutral->value.force_f32(0), 1.0f / neutral->value.force_f32(1),
                                      1.0f / neutral->value.force_f32(2), std::nanf("")};

        // The crop is this decoder's own; the image model must not apply the camera's margins.
        Camera camera = camera_;
        camera.crop_area.reset();
        auto image = RawImage::create(std::move(camera), std::move(*pixels), 1, wb,
                                      RawPhotometricInterpretation::mosaic(std::move(*cfa)), std::move(black), white,
                                      dummy);
        if (!image) return std::unexpected(image.error());
        image->crop_area = *crop;
        return image;
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        const Ifd& root = tiff_.root_ifd();
        Exif fields = Exif::from_ifd(root);
        std::optional<lens::LensDescription> found;
        if (const Ifd* exif = root.get_sub_ifd(EXIF_IFD)) {
            lens::LensResolver query;
            query.with_camera(camera_);
            query.lens_make = first_ascii(*exif, LENS_MAKE);
            query.lens_model = first_ascii(*exif, LENS_MODEL);
            if (const TiffEntry* f = exif->get_entry(FOCAL_LENGTH)) {
                if (const auto* r = f->value.as_rational(); r && !r->empty())
                    query.focal_len = r->front();
                else if (const auto* s = f->value.as_short(); s && !s->empty())
                    query.focal_len = Rational{s->front(), 1};
            }
            auto resolved = query.resolve();
            if (!resolved) return std::unexpected(resolved.error());
            found = std::move(*resolved);
        }
        // Without a match the lens is the file's own EXIF lens, as for the other makers.
        RawMetadata m = resolve_lens(camera_, std::move(fields), std::move(found));
        if (const TiffEntry* id = root.get_entry(RAW_DATA_UNIQUE_ID);
            id && id->value.kind() == formats::tiff::Value::Kind::Byte && id->value.count() == 16) {
            std::array<std::uint8_t, 16> bytes{};
            const auto data = id->value.get_data();
            std::copy(data.begin(), data.end(), bytes.begin());
            m.unique_image_id = bytes;
        }
        return m;
    }

    BriscoResult<std::optional<std::vector<std::uint8_t>>> xpacket(const RawSource&,
                                                                   const RawDecodeParams&) const override {
        const TiffEntry* e = tiff_.root_ifd().get_entry(XMP);
        if (!e || e->value.kind() != formats::tiff::Value::Kind::Byte) return std::nullopt;
        const auto data = e->value.get_data();
        return std::vector<std::uint8_t>(data.begin(), data.end());
    }

    BriscoResult<std::optional<PreviewImage>> preview_image(const RawSource& file,
                                                            const RawDecodeParams& params) const override {
        if (params.image_index != 0) return std::nullopt;
        const Ifd& root = tiff_.root_ifd();
        if (!root.contains_singlestrip_image())
            return std::unexpected(
                BriscoError::decoder_failed("Failed to get strip data: IFD has no single strip"));
        auto strip = root.singlestrip_data(file);
        if (!strip)
            return std::unexpected(
                BriscoError::decoder_failed(fmt::format("Failed to get strip data: {}", strip.error().message())));
        const TiffEntry* compression = root.get_entry(COMPRESSION);
        if (!compression) return std::unexpected(BriscoError::decoder_failed("Missing tag"));
        auto width = required_u64(root, IMAGE_WIDTH, "ImageWidth");
        if (!width) return std::unexpected(width.error());
        auto height = required_u64(root, IMAGE_LENGTH, "ImageLength");
        if (!height) return std::unexpected(height.error());

        if (compression->value.force_u64(0) == 1) {
            std::uint64_t n = 0;
            if (__builtin_mul_overflow(*width, *height, &n) || __builtin_mul_overflow(n, 3, &n) ||
                strip->size() < n || *width > UINT32_MAX || *height > UINT32_MAX)
                return std::unexpected(
                    BriscoError::decoder_failed("TFR: failed to create ImageBuffer from raw data"));
            PreviewImage img;
            img.kind = PreviewImage::Kind::Rgb8;
            img.width = static_cast<std::uint32_t>(*width);
            img.height = static_cast<std::uint32_t>(*height);
            img.pixels = std::vector<std::uint8_t>(strip->begin(), strip->begin() + n);
            return img;
        }
        auto jpeg = decompressors::JpegDecompressor::decode(*strip);
        if (!jpeg) {
            const auto* failed = jpeg.error().decoder_failed_value();
            const std::string text = failed ? failed->text : jpeg.error().message();
            return std::unexpected(BriscoError::decoder_failed(fmt::format("Failed to read JPEG: {}", text)));
        }
        PreviewImage img;
        img.kind = jpeg->components == 1 ? PreviewImage::Kind::Grey8 : PreviewImage::Kind::Rgb8;
        img.width = jpeg->width;
        img.height = jpeg->height;
        img.pixels = std::move(jpeg->samples);
        return img;
    }

    std::optional<FormatDump> format_dump() const override {
        return FormatDump{FormatHint::Tfr, std::vector<Ifd>(tiff_.ifds().begin(), tiff_.ifds().end())};
    }

    FormatHint format_hint() const override { return FormatHint::Tfr; }

private:
    BriscoResult<PixU16> samples(const ByteView& input, std::uint64_t width, std::uint64_t height, bool dummy) const {
        if (camera_.has_hint("uncompressed")) return decompress_16le(input, width, height, dummy);
        // A lossless JPEG sample takes at least a bit: shorter data can't hold the image, nor fill
        // the array a dummy decode reserves, whatever size the tags claim.
        if (static_cast<unsigned __int128>(width) * height > static_cast<unsigned __int128>(input.size()) * 8)
            return std::unexpected(BriscoError::decoder_failed(fmt::format(
                "TFR: {} bytes of compressed data can't hold {} x {} pixels", input.size(), width, height)));
        if (dummy) return sample_array(width, height, true);
        auto ljpeg = decompressors::LJPEGDecompressor::create(input.bytes(), true, false);
        if (!ljpeg) return std::unexpected(ljpeg.error());
        auto pixels = sample_array(width, height, false);
        if (!pixels) return std::unexpected(pixels.error());
        auto done = ljpeg->decode(std::span(pixels->data.data(), pixels->data.size()), 0, width, width, height, false);
        if (!done) return std::unexpected(done.error());
        return pixels;
    }

    TiffReader tiff_;
    Camera camera_;
};

}  // namespace

DecoderResult new_tfr(const RawSource&, TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    return std::make_unique<TfrDecoder>(std::move(tiff), std::move(*camera));
}

}  // namespace brisco::decoders
