/*
 * Decodes Olympus raw files in two stages. OrfDecoder::create looks up the camera and reads the
 * maker note with its two directories, and the later calls work from that stored state. raw_image
 * has no use for a compression tag: it compares the summed strip sizes with what width times
 * height samples would need and picks the decompressor from that. The orf helpers then take black
 * levels, white balance and crop from the maker note, and the results are joined in one RawImage.
 * raw_metadata uses the equipment directory to identify the lens.
 */
#include "brisco/decoders/orf.hpp"
#include "brisco/decoders/tag_numbers.hpp"

#include "base/log.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/file_pattern.hpp"
#include "brisco/decoders/maker_tags.hpp"
#include "brisco/decompressors/decompress.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

namespace brisco::decoders {
namespace {

using formats::tiff::Ifd;
using formats::tiff::TiffReader;
using formats::tiff::Value;

constexpr std::string_view ORF_TARGET = "brisco::decoders::orf";

constexpr std::uint16_t EQUIPMENT_IFD = 0x2010;
constexpr std::uint16_t IMAGE_PROCESSING_IFD = 0x2040;
constexpr std::uint16_t RED_MUL = 0x1017;
constexpr std::uint16_t BLUE_MUL = 0x1018;
// The tags from here to CROP_HEIGHT are looked up in a directory found through first_in_note,
// while RED_MUL and BLUE_MUL are read from the note itself. A number has its meaning only within
// its own directory.
constexpr std::uint16_t WB_RB_LEVELS = 0x0100;
constexpr std::uint16_t BLACK_LEVELS = 0x0600;
constexpr std::uint16_t VALID_BITS = 0x0611;
constexpr std::uint16_t CROP_LEFT = 0x0612;
constexpr std::uint16_t CROP_TOP = 0x0613;
constexpr std::uint16_t CROP_WIDTH = 0x0614;
constexpr std::uint16_t CROP_HEIGHT = 0x0615;
constexpr std::uint16_t ORF_LENS_TYPE = 0x0201;


// Gives the first directory that carries the tag, or null. A caller that searched for a tag may
// therefore use get_entry for that same tag without a null check, as raw_image does for
// VALID_BITS.
const Ifd* first_in_note(const Ifd& note, std::uint16_t tag) {
    const auto found = note.collect_with_tag(tag);
    return found.empty() ? nullptr : found.front();
}

bool starts_with(std::span<const std::uint8_t> d, std::string_view prefix) {
    return d.size() >= prefix.size() && std::memcmp(d.data(), prefix.data(), prefix.size()) == 0;
}

// The equipment and image-processing directories the maker note points at: an offset word
// (LONG or IFD type) in the note's own offset rule, or the directory stored as the value itself.
void read_note_directories(Ifd& note, Cursor& cursor) {
    for (const std::uint16_t tag : {EQUIPMENT_IFD, IMAGE_PROCESSING_IFD}) {
        const auto* entry = note.get_entry(tag);
        if (!entry) continue;
        std::uint32_t at = 0;
        // An Undefined value is the directory itself, so the place where the value is stored is
        // the place to parse. Any other type is read as a word that holds the offset.
        if (entry->value.kind() == Value::Kind::Undefined) {
            if (!entry->offset) continue;
            at = *entry->offset;
        } else {
            auto word = note.read_entry_word(tag, cursor);
            if (!word || !*word) {
                if (!word) base::log::warn(ORF_TARGET, "ORF: unreadable maker-note directory: {}", word.error().message());
                continue;
            }
            // The word is in the note's byte order. The addition is modulo 2^32, so a negative
            // correction subtracts: 0x1000 with a correction of -16 gives 0x0FF0.
            at = load_u32((*word)->bytes.data(), note.endian) + static_cast<std::uint32_t>(note.corr);
        }
        auto sub = Ifd::parse(cursor, at, note.base, note.corr, note.endian, {});
        // An unreadable directory is logged and skipped, not returned as an error, so the other
        // one is still read. Losing the equipment directory costs only the lens data.
        if (!sub) {
            base::log::warn(ORF_TARGET, "ORF: skipping unreadable maker-note directory 0x{:04X}: {}", tag,
                            sub.error().message());
            continue;
        }
        // Replaces anything the note already holds under this tag, so the directory parsed here is
        // the one later lookups find.
        note.sub.insert_or_assign(tag, std::vector<Ifd>{std::move(*sub)});
    }
}

// Tells two failures apart: a parser error is passed on, while a missing maker note, or one the
// parser doesn't recognise, gives the "not found" error. There is no decoder without a maker note,
// because create returns either error.
BriscoResult<Ifd> read_makernote(const RawSource& file, const TiffReader& tiff) {
    const BriscoError not_found = BriscoError::decoder_failed("ORF makernote not found");
    const Ifd* exif = Ifd::find_makernote_ifd(tiff.ifds());
    if (!exif) return std::unexpected(not_found);
    Cursor cursor(file.bytes());
    auto parsed = exif->parse_makernote(cursor, false);
    if (!parsed) return std::unexpected(BriscoError(parsed.error()));
    if (!*parsed) return std::unexpected(not_found);
    Ifd note = std::move(**parsed);
    // The "OLYMPUS" notes count their offsets from the note's first byte.
    const auto* entry = exif->get_entry(MAKER_NOTE);
    if (entry->offset && starts_with(entry->value.get_data(), "OLYMPUS")) {
        // Parses the same directory a second time, now with the maker note's position as the
        // correction. A note at byte 900 with an entry offset of 100 then has that value at 1000,
        // plus whatever base applies.
        auto again = Ifd::parse(cursor, note.offset, note.base, static_cast<std::int32_t>(*entry->offset), note.endian, {});
        if (!again) return std::unexpected(BriscoError(again.error()));
        note = std::move(*again);
    }
    // Must come after the second parse. That parse replaces `note` as a whole, so directories
    // added earlier would be lost, and they would have been located with the old correction.
    read_note_directories(note, cursor);
    return note;
}

std::uint64_t u64_of(const formats::tiff::TiffEntry& e) { return e.value.force_u64(0); }

}  // namespace

BriscoResult<OrfDecoder> OrfDecoder::create(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    // Many Olympus definitions leave the pattern to the file; without one there, the decode
    // says so when it needs it.
    (void)complete_pattern(*camera, tiff.ifds());
    auto note = read_makernote(file, tiff);
    if (!note) return std::unexpected(note.error());
    // The decoder keeps the address of `cameras` for the high-resolution lookup in raw_image, so
    // the database must outlive the decoder.
    return OrfDecoder(std::move(*camera), std::move(tiff), std::move(*note), cameras);
}

namespace orf {

// A note without CropLeft has no crop, which isn't an error. Once CropLeft is there the other
// three tags are required, and a missing one fails the call. The values are returned as stored;
// raw_image checks them against the image size.
BriscoResult<std::optional<std::array<std::uint64_t, 4>>> crop(const OrfDecoder& decoder) {
    const Ifd* ifd = first_in_note(decoder.makernote(), CROP_LEFT);
    if (!ifd) return std::nullopt;
    std::array<std::uint64_t, 4> out{};
    const std::pair<std::uint16_t, std::string_view> tags[] = {{CROP_LEFT, "OrfImageProcessing::CropLeft"},
                                                                {CROP_TOP, "OrfImageProcessing::CropTop"},
                                                                {CROP_WIDTH, "OrfImageProcessing::CropWidth"},
                                                                {CROP_HEIGHT, "OrfImageProcessing::CropHeight"}};
    for (std::size_t i = 0; i < 4; ++i) {
        auto e = need_entry(*ifd, tags[i].first, tags[i].second);
        if (!e) return std::unexpected(e.error());
        out[i] = u64_of(**e);
    }
    return out;
}

BriscoResult<std::array<float, 4>> white_balance(const OrfDecoder& decoder) {
    const Ifd& note = decoder.makernote();
    const auto* red = note.get_entry(RED_MUL);
    const auto* blue = note.get_entry(BLUE_MUL);
    // Both multipliers must be present, otherwise the pair from the image-processing data is used.
    // The file gives only red and blue, on a scale where 256 means 1.0: a red of 384 ends up as
    // 1.5 after normalize_wb.
    if (red && blue)
        return std::array<float, 4>{static_cast<float>(red->value.force_u32(0)), 256.0f, 256.0f,
                                    static_cast<float>(blue->value.force_u32(0))};
    // The directory is found by its black-level tag, the same lookup as in black_levels. Without
    // it black_levels merely returns nothing, but here it is an error, since no other source of
    // white balance is left.
    const Ifd* proc = first_in_note(note, BLACK_LEVELS);
    if (!proc) return std::unexpected(BriscoError::decoder_failed("ORF: Couldn't find ImgProc IFD"));
    auto levels = need_entry(*proc, WB_RB_LEVELS, "OrfImageProcessing::WB_RBLevels");
    if (!levels) return std::unexpected(levels.error());
    return std::array<float, 4>{(*levels)->value.force_f32(0), 256.0f, 256.0f, (*levels)->value.force_f32(1)};
}

BriscoResult<std::optional<Blacklevel>> black_levels(const OrfDecoder& decoder, std::uint16_t bps) {
    const Ifd* proc = first_in_note(decoder.makernote(), BLACK_LEVELS);
    if (!proc) {
        base::log::info(ORF_TARGET, "ORF: Couldn't find ImgProc IFD, unable to read blacklevel");
        return std::nullopt;
    }
    auto entry = need_entry(*proc, BLACK_LEVELS, "OrfImageProcessing::OrfBlackLevels");
    if (!entry) return std::unexpected(entry.error());
    std::array<std::uint32_t, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        v[i] = (*entry)->value.force_u16(i);
        // Brings the stored levels to the 14-bit range, so 64 becomes 256. The array is 32 bits
        // wide, so even 65535 times 4 fits. raw_image applies the same factor to the white levels,
        // and the two have to stay in step.
        if (bps == 14) v[i] *= 4;
    }
    auto cfa = decoder.camera().cfa();
    if (!cfa) return std::unexpected(cfa.error());
    // The four levels are laid out as a 2 x 2 block, which matches the sensor colours only if the
    // pattern repeats at that size.
    if (cfa->cfa.width != 2 || cfa->cfa.height != 2)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("ORF: black levels need a 2 x 2 colour pattern, not {} x {}", cfa->cfa.width, cfa->cfa.height)));
    return Blacklevel::create(v, 2, 2, 1);
}

std::array<float, 4> normalize_wb(std::array<float, 4> levels) {
    // The qualifier is needed: inside this namespace the plain name finds the one-argument
    // function being defined here and hides the shared one.
    return decoders::normalize_wb(levels, "ORF", ORF_TARGET);
}

BriscoResult<PixU16> decompress_compressed(const Camera& camera, const PaddedView&, std::uint64_t width,
                                           std::uint64_t height, std::uint16_t bps, bool dummy) {
    // The input isn't read; the arguments only serve to report the camera, the bit depth and the
    // size.
    return undecodable(camera, fmt::format("Olympus compressed raw data ({}-bit) isn't decoded by this build", bps),
                       width, height, dummy);
}

}  // namespace orf

BriscoResult<RawImage> OrfDecoder::raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const {
    const Ifd* raw = first_ifd_with_tag(tiff_.ifds(), STRIP_OFFSETS);
    if (!raw) return std::unexpected(BriscoError::decoder_failed("Failed to find a IFD with StripOffsets tag"));
    auto w_entry = need_entry(*raw, IMAGE_WIDTH, "TiffCommonTag::ImageWidth");
    if (!w_entry) return std::unexpected(w_entry.error());
    auto h_entry = need_entry(*raw, IMAGE_LENGTH, "TiffCommonTag::ImageLength");
    if (!h_entry) return std::unexpected(h_entry.error());
    auto o_entry = need_entry(*raw, STRIP_OFFSETS, "TiffCommonTag::StripOffsets");
    if (!o_entry) return std::unexpected(o_entry.error());
    auto counts = need_entry(*raw, STRIP_BYTE_COUNTS, "TiffCommonTag::StripByteCounts");
    if (!counts) return std::unexpected(counts.error());
    const std::uint64_t width = (*w_entry)->value.force_u32(0);
    const std::uint64_t height = (*h_entry)->value.force_u32(0);
    const std::uint64_t offset = (*o_entry)->value.force_u32(0);

    // Stays 12 when the note has no ValidBits. Values other than 12 and 14 are logged and decoding
    // goes on, but only 14 changes the scale of the black and white levels.
    std::uint16_t bps = 12;
    if (const Ifd* bits = first_in_note(makernote_, VALID_BITS)) {
        bps = bits->get_entry(VALID_BITS)->value.force_u16(0);
        if (bps != 12 && bps != 14) base::log::warn(ORF_TARGET, "Unsupported bps: {}", bps);
    } else {
        base::log::debug(ORF_TARGET, "No bps found, fallback to 12");
    }

    // Each count is at most 2^32 - 1 and a directory holds at most 2^32 of them: no overflow.
    std::uint64_t size = 0;
    const std::uint64_t strip_count = (*counts)->value.count();
    for (std::uint64_t i = 0; i < strip_count; ++i) size += (*counts)->value.force_u32(i);
    // Both below 2^32: n fits, the thresholds are taken in 128 bits.
    using u128 = unsigned __int128;
    const std::uint64_t n = width * height;
    const u128 packed12 = u128(12) * n / 8;

    // Works on a copy, because this method is const and the high-resolution definition applies to
    // this image only. The replacement goes into the finished RawImage; the hints and the colour
    // pattern used below still come from camera_.
    Camera camera = camera_;
    if (width >= camera_.highres_width) {
        auto highres = camera_for_ifd(*cameras_, tiff_.root_ifd(), "highres");
        if (!highres) return std::unexpected(highres.error());
        camera = std::move(*highres);
    }
    // Unlike in create, a failure counts here, because the image can't be described as a mosaic
    // without a pattern.
    if (auto pattern = complete_pattern(camera, tiff_.ifds()); !pattern) return std::unexpected(pattern.error());
    base::log::debug(ORF_TARGET, "ORF raw image size: {}, dim: {}x{}, total mp: {}, strip counts: {}", size, width, height,
                     n, strip_count);

    auto view = [&](std::uint64_t len) -> BriscoResult<ByteView> {
        auto v = file.subview(offset, len);
        if (!v) return std::unexpected(io_failure(v.error()));
        return ByteView(*v, Endian::Little);
    };

    // A placeholder, as the result type needs some value. Each branch below either assigns it or
    // returns.
    BriscoResult<PixU16> image = std::unexpected(BriscoError::decoder_failed(""));
    // The tests are lower bounds, so they must run from the largest to the smallest or a big file
    // would match a packed layout. For 4000 x 3000 pixels, 24,000,000 bytes or more is two bytes
    // per sample, 19,200,000 or more is the layout with control bytes, 18,000,000 or more is plain
    // packed 12-bit, and anything less is taken as compressed.
    if (size >= u128(2) * n) {
        auto input = view(size);
        if (!input) return std::unexpected(input.error());
        if (tiff_.root_ifd().endian == Endian::Little) {
            base::log::debug(ORF_TARGET, "ORF: decompress_12le_unpacked_left_aligned");
            image = decompress_12le_unpacked_left_aligned(*input, width, height, dummy);
        } else {
            base::log::debug(ORF_TARGET, "ORF: decompress_12be_unpacked_left_aligned");
            image = decompress_12be_unpacked_left_aligned(*input, width, height, dummy);
        }
    } else if (size >= u128(n / 10) * 16) {
        // This layout spends 16 bytes on ten samples: 15 bytes for ten 12-bit values and one more.
        // Dividing by ten first leaves an incomplete last group out of the threshold.
        base::log::debug(ORF_TARGET, "ORF: decompress_12le_wcontrol");
        auto input = view(size);
        if (!input) return std::unexpected(input.error());
        image = decompress_12le_wcontrol(*input, width, height, dummy);
    } else if (size >= packed12 && camera_.has_hint("interlaced")) {
        base::log::debug(ORF_TARGET, "ORF: decompress_12be_interlaced");
        // The second field starts at the next 2048-byte boundary after the first.
        // size >= 12n / 8 >= first_field, and the length stays below 2^66.
        const u128 first_field = u128((height + 1) / 2) * width * 3 / 2;
        // The strip sizes don't include the gap between the fields, so the view has to be longer
        // than `size`. For 4000 x 3000 pixels the first field has 9,000,000 bytes and the second
        // starts at 9,000,960, which makes 18,000,960 bytes for a size of 18,000,000.
        const u128 wanted = (first_field > size ? 0 : u128(size) - first_field) + first_field / 2048 * 2048 + 2048;
        // Clamping keeps an oversized request oversized. A plain cast would wrap it to a small
        // length that might pass the range check.
        const std::uint64_t len = wanted > UINT64_MAX ? UINT64_MAX : std::uint64_t(wanted);
        auto input = view(len);
        if (!input) return std::unexpected(input.error());
        image = decompress_12be_interlaced(*input, width, height, dummy);
    } else if (size >= packed12) {
        base::log::debug(ORF_TARGET, "ORF: decompress_12be_msb32");
        auto input = view(size);
        if (!input) return std::unexpected(input.error());
        image = decompress_12be_msb32(*input, width, height, dummy);
    } else {
        base::log::debug(ORF_TARGET, "ORF: fallback to decode_compressed");
        auto input = file.subview_padded(offset, size);
        if (!input) return std::unexpected(io_failure(input.error()));
        image = orf::decompress_compressed(camera_, *input, width, height, bps, dummy);
    }
    if (!image) return std::unexpected(image.error());

    auto black = orf::black_levels(*this, bps);
    if (!black) return std::unexpected(black.error());
    auto cfa = camera_.cfa();
    if (!cfa) return std::unexpected(cfa.error());
    auto levels = orf::white_balance(*this);
    if (!levels) return std::unexpected(levels.error());
    const auto wb = orf::normalize_wb(*levels);

    auto img = RawImage::create(std::move(camera), std::move(*image), 1, wb, RawPhotometricInterpretation::mosaic(*cfa),
                                std::move(*black), std::nullopt, dummy);
    if (!img) return std::unexpected(img.error());

    auto area = orf::crop(*this);
    if (!area) return std::unexpected(area.error());
    if (*area) {
        // The bounds are tested by subtraction, with left and top checked first, so that neither a
        // sum nor a difference can wrap. In an image 4000 wide, a left of 12 allows a width up to
        // 3988.
        const auto [left, top, w, h] = **area;
        // A crop beyond the samples would send the caller past them; such a file keeps the
        // definition's crop.
        if (left <= img->width && w <= img->width - left && top <= img->height && h <= img->height - top)
            img->crop_area = Rect{Point{left, top}, Dim2{w, h}};
        else
            base::log::warn(ORF_TARGET, "ORF: crop {}x{} at ({}, {}) lies outside the {}x{} image, ignored", w, h, left,
                            top, img->width, img->height);
    }
    if (bps == 14)
        for (auto& level : img->whitelevel.levels) level *= 4;
    return img;
}

BriscoResult<RawMetadata> OrfDecoder::raw_metadata(const RawSource&, const RawDecodeParams&) const {
    Exif exif = Exif::from_ifd(tiff_.root_ifd());

    std::optional<lens::LensDescription> lens;
    const Ifd* equipment = makernote_.get_sub_ifd(EQUIPMENT_IFD);
    if (!equipment) {
        base::log::warn(ORF_TARGET, "No lens data found");
    } else {
        const auto* type = equipment->get_entry(ORF_LENS_TYPE);
        // The identifier below reads bytes 0, 2 and 3, so at least four are needed. Missing or odd
        // lens data is only logged, and the remaining metadata is still returned.
        if (!type || type->value.kind() != Value::Kind::Byte || type->value.count() < 4) {
            base::log::warn(ORF_TARGET, "Camera settings in makernote not found, no lens data available");
            base::log::warn(ORF_TARGET, "No lens data found");
        } else {
            base::log::debug(ORF_TARGET, "Lens type tag: {}", type->value.debug());
            const auto b = type->value.get_data();
            // Byte 1 is left out of the identifier: the bytes 00 01 21 10 give "00 21 10".
            const std::string id = fmt::format("{:02X} {:02X} {:02X}", b[0], b[2], b[3]);
            base::log::debug(ORF_TARGET, "ORF lens composite ID: {}", id);
            lens::LensResolver query;
            query.olympus_id = id;
            query.with_camera(camera_).with_mounts({"MFT-mount"});
            if (const Ifd* exif_ifd = Ifd::find_makernote_ifd(tiff_.ifds())) {
                if (const auto* focal = exif_ifd->get_entry(FOCAL_LENGTH)) {
                    // Used only when the tag is stored as shorts. The second one is then taken as
                    // the whole focal length, so the pair (2, 45) gives 45/1; in other cases the
                    // query runs without a focal length.
                    const auto* shorts = focal->value.as_short();
                    if (shorts && shorts->size() >= 2) query.focal_len = Rational{(*shorts)[1], 1};
                }
            }
            auto found = query.resolve();
            if (!found) return std::unexpected(found.error());
            lens = std::move(*found);
        }
    }
    // The lens may still be empty at this point; the Exif data is passed on either way.
    return resolve_lens(camera_, std::move(exif), std::move(lens));
}

DecoderResult new_orf(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto decoder = OrfDecoder::create(file, std::move(tiff), cameras);
    if (!decoder) return std::unexpected(decoder.error());
    return std::make_unique<OrfDecoder>(std::move(*decoder));
}

}  // namespace brisco::decoders
