/*
 * Decodes Pentax raw files, choosing the decompressor by the TIFF Compression tag.
 * PefDecoder::create looks up the camera, reads the maker note if there is one and remembers where
 * in the file it lies. raw_image takes the samples from the first directory with strips, and the
 * pef helpers supply white balance and black level from the maker note. raw_metadata and
 * preview_image also rely on the note, and the preview needs its stored position as well. An
 * absent maker note is no error: the values it would supply are then unknown or left out.
 */
#include "brisco/decoders/pef.hpp"
#include "brisco/decoders/tag_numbers.hpp"

#include "base/log.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/file_pattern.hpp"
#include "brisco/decoders/maker_tags.hpp"
#include "brisco/decompressors/decompress.hpp"
#include "brisco/decompressors/jpeg.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace brisco::decoders {
namespace {

using formats::tiff::Ifd;
using formats::tiff::TiffReader;
using formats::tiff::Value;

constexpr std::string_view PEF_TARGET = "brisco::decoders::pef";

constexpr std::uint16_t PREVIEW_SIZE = 0x0002;
constexpr std::uint16_t PREVIEW_LENGTH = 0x0003;
constexpr std::uint16_t PREVIEW_START = 0x0004;
constexpr std::uint16_t PREVIEW_BORDERS = 0x003E;
constexpr std::uint16_t LENS_REC = 0x003F;
constexpr std::uint16_t PEF_BLACK_LEVEL = 0x0200;
constexpr std::uint16_t WB_LEVELS = 0x0201;
constexpr std::uint16_t HUFFMAN_TABLE = 0x0220;


BriscoResult<PreviewImage> decode_jpeg(std::span<const std::uint8_t> bytes) {
    auto jpeg = decompressors::JpegDecompressor::decode(bytes);
    if (!jpeg) {
        // For a decoder failure the bare text is used, so that the new message doesn't carry a
        // second error prefix. Other kinds of error contribute their full message.
        const auto* failed = jpeg.error().decoder_failed_value();
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("Failed to read JPEG: {}", failed ? failed->text : jpeg.error().message())));
    }
    PreviewImage image;
    // A single component is grey; any other count is labelled RGB. cut works out its bytes per
    // pixel from this kind, so the two must agree.
    image.kind = jpeg->components == 1 ? PreviewImage::Kind::Grey8 : PreviewImage::Kind::Rgb8;
    image.width = jpeg->width;
    image.height = jpeg->height;
    image.pixels = std::move(jpeg->samples);
    return image;
}

// The rectangle at (x, y) of w x h, each clamped to the image.
PreviewImage cut(const PreviewImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    // x and y have to be clamped before w and h, since the subtractions would wrap for an x or y
    // beyond the image. With a width of 640 and x = 10, a requested w of 700 becomes 630.
    x = std::min(x, image.width);
    y = std::min(y, image.height);
    w = std::min(w, image.width - x);
    h = std::min(h, image.height - y);
    const std::size_t channels = image.kind == PreviewImage::Kind::Grey8 ? 1 : 3;
    // std::get throws if the pixels are of another type, so this function is only for 8-bit images
    // such as those from decode_jpeg.
    const auto& src = std::get<std::vector<std::uint8_t>>(image.pixels);
    std::vector<std::uint8_t> out(std::size_t(w) * h * channels);
    for (std::uint32_t row = 0; row < h; ++row) {
        // The row index is widened before multiplying, so the byte offset of a large image isn't
        // cut to 32 bits.
        const auto* from = src.data() + ((std::size_t(y) + row) * image.width + x) * channels;
        std::copy_n(from, std::size_t(w) * channels, out.data() + std::size_t(row) * w * channels);
    }
    PreviewImage result;
    result.kind = image.kind;
    result.width = w;
    result.height = h;
    result.pixels = std::move(out);
    return result;
}

}  // namespace

BriscoResult<PefDecoder> PefDecoder::create(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    // Several Pentax definitions leave the pattern to the file; with none there either, the
    // samples stay linear raw.
    (void)complete_pattern(*camera, tiff.ifds());
    // Stays empty for a file without a maker note. Lookups in it then find nothing, which gives
    // NaN white balance, no black level, no lens and no preview. A note that fails to parse is an
    // error instead.
    Ifd note;
    std::int32_t note_offset = 0;
    if (const Ifd* exif = Ifd::find_makernote_ifd(tiff.ifds())) {
        Cursor cursor(file.bytes());
        auto parsed = exif->parse_makernote(cursor, false);
        if (!parsed) return std::unexpected(BriscoError(parsed.error()));
        if (*parsed) note = std::move(**parsed);
        // The position is kept because preview_image first takes the preview's start as counted
        // from the maker note. It stays 0 when the value has no recorded offset.
        if (const auto* entry = exif->get_entry(MAKER_NOTE); entry && entry->offset)
            note_offset = static_cast<std::int32_t>(exif->base + *entry->offset);
    }
    return PefDecoder(std::move(*camera), std::move(tiff), std::move(note), note_offset);
}

namespace pef {

// The shape follows the camera's pattern, which create has already tried to complete from the
// file. With a pattern the four values form a 2 x 2 block; without one only the first value is
// used, for all samples. A missing tag gives no level at all.
std::optional<Blacklevel> black_level(const PefDecoder& decoder) {
    const auto* entry = decoder.makernote().get_entry(PEF_BLACK_LEVEL);
    if (!entry) return std::nullopt;
    const Cfa& pattern = decoder.camera().color_pattern;
    if (pattern.width != 0 && pattern.height != 0) {
        std::array<std::uint32_t, 4> v{};
        for (std::size_t i = 0; i < 4; ++i) v[i] = entry->value.force_u16(i);
        return Blacklevel::create(v, 2, 2, 1);
    }
    const std::uint32_t one = entry->value.force_u16(0);
    return Blacklevel::create(std::span(&one, 1), 1, 1, 1);
}

// The stored order is red, green, second green, blue, and the result is [red, mean green, blue,
// NaN] over the first green. Levels of 6144, 4096, 4096 and 8192 give [1.5, 1, 2, NaN]. Without
// the tag all four are NaN, which differs from a stored zero.
std::array<float, 4> white_balance(const Ifd& makernote) {
    const float nan = std::nanf("");
    const auto* entry = makernote.get_entry(WB_LEVELS);
    if (!entry) return {nan, nan, nan, nan};
    std::array<float, 4> l{};
    for (std::size_t i = 0; i < 4; ++i) l[i] = entry->value.force_u16(i);
    base::log::debug(PEF_TARGET, "PEF raw wb: [{}, {}, {}, {}]", l[0], l[1], l[2], l[3]);
    // A zero level isn't a normal float and is returned unchanged, so it stays zero in the result.
    const auto over_g = [&](float v) { return std::isnormal(v) ? v / l[1] : v; };
    return {over_g(l[0]), (1.0f + over_g(l[2])) / 2.0f, over_g(l[3]), nan};
}

// The data isn't read. The table entry is looked up only so that the message can say whether the
// file brings its own table, which is the case when the tag has the Undefined type.
BriscoResult<PixU16> decompress_huffman(const PefDecoder& decoder, std::span<const std::uint8_t>, std::uint64_t width,
                                        std::uint64_t height, bool dummy) {
    const auto* table = decoder.makernote().get_entry(HUFFMAN_TABLE);
    std::string which = "the standard table";
    if (table && table->value.kind() == Value::Kind::Undefined) which = "the file's own table";
    else if (table) which = fmt::format("a table of type {}", table->value.type_name());
    return undecodable(decoder.camera(),
                       fmt::format("Pentax Huffman-compressed raw data ({}) isn't decoded by this build", which), width,
                       height, dummy);
}

}  // namespace pef

BriscoResult<RawImage> PefDecoder::raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const {
    const Ifd* raw = first_ifd_with_tag(tiff_.ifds(), STRIP_OFFSETS);
    if (!raw) return std::unexpected(BriscoError::unsupported(camera_, "Unable to find IFD"));
    auto w_entry = need_entry(*raw, IMAGE_WIDTH, "TiffCommonTag::ImageWidth");
    if (!w_entry) return std::unexpected(w_entry.error());
    auto h_entry = need_entry(*raw, IMAGE_LENGTH, "TiffCommonTag::ImageLength");
    if (!h_entry) return std::unexpected(h_entry.error());
    auto o_entry = need_entry(*raw, STRIP_OFFSETS, "TiffCommonTag::StripOffsets");
    if (!o_entry) return std::unexpected(o_entry.error());
    const std::uint64_t width = (*w_entry)->value.force_u32(0);
    const std::uint64_t height = (*h_entry)->value.force_u32(0);
    const std::uint64_t offset = (*o_entry)->value.force_u32(0);
    // Refused before any data is read, because an image without samples has nothing to decode.
    if (width == 0 || height == 0)
        return std::unexpected(
            BriscoError::decoder_failed(fmt::format("PEF: a raw image of {} x {} pixels holds no samples", width, height)));

    // The strip lengths aren't consulted: the samples are taken as one run from the first strip's
    // offset, and the view extends to the end of the file.
    auto bytes = file.subview_until_eof(offset);
    if (!bytes) return std::unexpected(io_failure(bytes.error()));
    const ByteView input(*bytes, Endian::Little);

    auto c_entry = need_entry(*raw, COMPRESSION, "TiffCommonTag::Compression");
    if (!c_entry) return std::unexpected(c_entry.error());
    // The result has two layers, a read that may fail and a value that may be absent. Both cases
    // get the same message, and the value is dereferenced twice below.
    const auto compression = (*c_entry)->value.get_u64(0);
    if (!compression || !*compression)
        return std::unexpected(BriscoError::unsupported(camera_, "PEF: No compression tag found"));

    BriscoResult<PixU16> image = std::unexpected(BriscoError::decoder_failed(""));
    switch (**compression) {
        case 1: image = decompress_16be(input, width, height, dummy); break;
        // In the TIFF standard 32773 stands for PackBits run-length coding, but here the data
        // under that number is read as plain packed 12-bit samples. A general TIFF decompressor
        // would not do for it.
        case 32773: image = decompress_12be(input, width, height, dummy); break;
        case 65535: image = pef::decompress_huffman(*this, *bytes, width, height, dummy); break;
        default:
            return std::unexpected(BriscoError::unsupported(
                camera_, fmt::format("PEF: Don't know how to read compression {}", **compression)));
    }
    if (!image) return std::unexpected(image.error());

    const auto wb = pef::white_balance(makernote_);
    auto black = pef::black_level(*this);
    base::log::debug(PEF_TARGET, "Found WB: [{}, {}, {}, {}]", wb[0], wb[1], wb[2], wb[3]);

    RawPhotometricInterpretation photometric = RawPhotometricInterpretation::linear_raw();
    // This is the same test as in pef::black_level, so a mosaic image gets the 2 x 2 levels and a
    // linear one the single level. The two conditions should change together.
    if (camera_.color_pattern.width != 0 && camera_.color_pattern.height != 0) {
        auto cfa = camera_.cfa();
        if (!cfa) return std::unexpected(cfa.error());
        photometric = RawPhotometricInterpretation::mosaic(*cfa);
    }
    return RawImage::create(camera_, std::move(*image), 1, wb, std::move(photometric), std::move(black), std::nullopt,
                            dummy);
}

BriscoResult<RawMetadata> PefDecoder::raw_metadata(const RawSource&, const RawDecodeParams&) const {
    Exif exif = Exif::from_ifd(tiff_.root_ifd());
    std::optional<lens::LensDescription> lens;
    const auto* rec = makernote_.get_entry(LENS_REC);
    // The two bytes read below must be there. A lens record of another type or a shorter one is
    // passed over and the metadata is returned without it.
    if (rec && rec->value.kind() == Value::Kind::Byte && rec->value.count() >= 2) {
        const auto b = rec->value.get_data();
        base::log::debug(PEF_TARGET, "LensRec tag: [{}, {}]", b[0], b[1]);
        // Records with a first byte below 3 aren't looked up, so the lens stays empty for them.
        // From 3 on, the two bytes together form the lens id, and a failed lookup fails the whole
        // call.
        if (b[0] >= 3) {
            lens::LensResolver query;
            query.lens_id = lens::LensId{b[0], b[1]};
            query.with_camera(camera_).with_mounts({"k-mount"});
            auto found = query.resolve();
            if (!found) return std::unexpected(found.error());
            lens = std::move(*found);
        }
    }
    return resolve_lens(camera_, std::move(exif), std::move(lens));
}

BriscoResult<std::optional<PreviewImage>> PefDecoder::preview_image(const RawSource& file,
                                                                    const RawDecodeParams& params) const {
    // There is one preview, under index 0. Other indices get an empty result and no error, as do
    // files that lack one of the three tags or have a zero start or length.
    if (params.image_index != 0) return std::nullopt;
    const auto* size = makernote_.get_entry(PREVIEW_SIZE);
    const auto* length_entry = makernote_.get_entry(PREVIEW_LENGTH);
    const auto* start_entry = makernote_.get_entry(PREVIEW_START);
    // The size entry only has to exist. Its value isn't used, since the dimensions come from the
    // JPEG data.
    if (!size || !length_entry || !start_entry) return std::nullopt;
    const std::uint32_t length = length_entry->value.force_u32(0);
    const std::uint32_t start = start_entry->value.force_u32(0);
    if (length == 0 || start == 0) return std::nullopt;

    // The start is first taken as relative to the maker note: 5000 with a note at byte 900 reads
    // from 5900. If the bytes there don't decode as a JPEG, the same number is tried as a position
    // in the file.
    const std::uint32_t relative = start + static_cast<std::uint32_t>(makernote_offset_);
    auto first = file.subview(relative, length);
    if (!first) return std::unexpected(io_failure(first.error()));
    auto image = decode_jpeg(*first);
    if (!image) {
        auto second = file.subview(start, length);
        if (!second) return std::unexpected(io_failure(second.error()));
        image = decode_jpeg(*second);
        if (!image) return std::unexpected(image.error());
    }

    const auto* borders = makernote_.get_entry(PREVIEW_BORDERS);
    // The border bytes come in the order top, bottom, left, right. For a 640 x 480 preview the
    // values 12, 12, 0, 0 leave 640 x 456 pixels starting at row 12. Without a usable entry the
    // preview is returned whole.
    if (borders && borders->value.kind() == Value::Kind::Byte && borders->value.count() >= 4) {
        const auto b = borders->value.get_data();
        const std::uint32_t top = b[0], bottom = b[1], left = b[2], right = b[3];
        return cut(*image, left, top, image->width - (left + right), image->height - (top + bottom));
    }
    return std::move(*image);
}

std::optional<FormatDump> PefDecoder::format_dump() const {
    // Copies the directories, so the dump doesn't depend on the decoder's lifetime. The note in
    // makernote_ isn't added separately.
    return FormatDump{FormatHint::Pef, {tiff_.ifds().begin(), tiff_.ifds().end()}};
}

DecoderResult new_pef(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    // The camera database is needed only during create and isn't handed to the decoder, so it
    // needn't outlive this call for the decoder's sake.
    auto decoder = PefDecoder::create(file, std::move(tiff), cameras);
    if (!decoder) return std::unexpected(decoder.error());
    return std::make_unique<PefDecoder>(std::move(*decoder));
}

}  // namespace brisco::decoders
