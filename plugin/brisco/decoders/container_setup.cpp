/*
 * Each function here checks one container format, looks up its camera and returns both with the
 * structures the decoding needs, or the first error it meets. Parsed containers are moved into the
 * result, so whatever points into them must be used or copied before the return. The functions
 * share no state and can be called in any order. Most of the special handling is in mrw_jfif,
 * which works out where the raw data starts and searches the file for the white balance.
 */
#include "brisco/decoders/container_setup.hpp"
#include "brisco/decoders/tag_numbers.hpp"

#include "base/log.hpp"
#include "brisco/cursor.hpp"

#include <fmt/format.h>

#include <limits>

namespace brisco::decoders::setup {
namespace {

constexpr std::uint16_t KODAK_IFD = 33424;

BriscoError failed(std::string text) { return BriscoError::decoder_failed(std::move(text)); }

}  // namespace

// The mode must be settled before the camera lookup, which uses it as part of the key. A file
// without strips keeps the empty mode.
BriscoResult<ArwSetup> arw(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    std::string mode;
    const auto strips = Ifd::find_ifds_with_tag(tiff.ifds(), STRIP_OFFSETS);
    if (!strips.empty()) {
        // Only the first directory with strips is examined; if it has no Compression tag, the file
        // is refused rather than treated as uncompressed.
        const auto* c = strips.front()->get_entry(COMPRESSION);
        if (!c) return std::unexpected(BriscoError::missing_tag("Compression"));
        if (c->value.force_u32(0) == 32766) mode = "arw6";
    }
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), mode);
    if (!camera) return std::unexpected(camera.error());

    // This points into tiff, so the note has to be parsed before tiff is moved into the result.
    const Ifd* holder = Ifd::find_makernote_ifd(tiff.ifds());
    if (!holder) {
        base::log::warn("brisco::decoders::arw", "ARW makernote not found");
        return std::unexpected(failed("File has not makernotes"));
    }
    Cursor cursor(file.bytes());
    auto note = holder->parse_makernote(cursor, false);
    // Parsing can end in two ways without a note: an error, passed on as it is, or an empty
    // result, reported like a missing note.
    if (!note) return std::unexpected(BriscoError(note.error()));
    if (!*note) return std::unexpected(failed("File has not makernotes"));
    return ArwSetup{std::move(*camera), std::move(tiff), std::move(**note)};
}

BriscoResult<Cr3Setup> cr3(formats::bmff::Bmff bmff, const CameraDb& cameras) {
    if (!bmff.moov.canon) return std::unexpected(failed("It's not a CR3 file: CMT boxes not found."));
    const auto& canon = *bmff.moov.canon;
    std::string mode = "undefined";
    // Without tag 1, or with a value not listed below, the lookup runs with the mode "undefined".
    if (const auto* settings = canon.cmt3.root_ifd().get_entry(1)) {
        switch (settings->value.force_u16(3)) {
        case 130:
        case 131: mode = "crm"; break;
        case 7: mode = "craw"; break;
        case 4: mode = "raw"; break;
        default: break;
        }
    }
    auto camera = camera_for_ifd(cameras, canon.cmt1.root_ifd(), mode);
    if (!camera) return std::unexpected(camera.error());
    // A copy, because canon refers into bmff, which the next line moves away.
    formats::bmff::CanonMetadata cmt = canon;
    return Cr3Setup{std::move(*camera), std::move(bmff), std::move(cmt)};
}

// The result points into the caller's tracks and is valid only as long as they are.
const formats::bmff::Cmp1Box* cmp1_box(std::span<const formats::bmff::Track> tracks, std::size_t index) {
    if (index >= tracks.size()) return nullptr;
    const auto& craw = tracks[index].craw;
    if (!craw || !craw->cmp1) return nullptr;
    return &*craw->cmp1;
}

BriscoResult<CrwSetup> crw(const RawSource& file, const CameraDb& cameras) {
    auto ciff = formats::ciff::CiffIfd::new_file(file.bytes());
    if (!ciff) return std::unexpected(failed(ciff.error()));
    const auto* make_model = ciff->find_entry(formats::ciff::CiffTag::MakeModel);
    if (!make_model) return std::unexpected(failed("Couldn't find tag CiffTag::MakeModel"));
    const auto names = make_model->get_strings();
    // The first text is the make and the second the model; further texts are ignored.
    if (names.size() < 2) return std::unexpected(failed("CRW: MakeModel tag needs to have 2 strings"));
    auto camera = cameras.find(names[0], names[1], "");
    if (!camera) return std::unexpected(camera.error());
    return CrwSetup{std::move(*camera), std::move(*ciff)};
}

BriscoResult<DcrSetup> dcr(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    const formats::tiff::TiffEntry* pointer = nullptr;
    // The assignment in the condition keeps the entry found: the loop stops at the first directory
    // that has the tag and leaves null when none does.
    for (const Ifd& ifd : tiff.ifds())
        if ((pointer = ifd.get_entry(KODAK_IFD))) break;
    if (!pointer) return std::unexpected(BriscoError::missing_tag("KodakIFD"));
    Cursor cursor(file.bytes());
    // The tag's value is the position of the Kodak directory, which is read with the byte order of
    // the root directory.
    auto kodak = Ifd::parse(cursor, pointer->value.force_u32(0), 0, 0, tiff.root_ifd().endian, {});
    if (!kodak) return std::unexpected(BriscoError(kodak.error()));
    return DcrSetup{std::move(*camera), std::move(tiff), std::move(*kodak)};
}

BriscoResult<DcsSetup> dcs(TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    return DcsSetup{std::move(*camera), std::move(tiff)};
}

// Works in a fixed order: camera from the EXIF directory, data offset from the segments,
// correction from the camera, then the white balance, whose search stops at the corrected offset.
BriscoResult<MrwJfifSetup> mrw_jfif(const RawSource& file, const formats::jfif::Jfif& jfif, const CameraDb& cameras) {
    using namespace formats::jfif;
    constexpr const char* target = "brisco::decoders::mrw";
    const Ifd* exif = jfif.exif();
    if (!exif) return std::unexpected(failed("No EXIF IFD found in JFIF file"));
    auto camera = camera_for_ifd(cameras, *exif, "");
    if (!camera) return std::unexpected(camera.error());

    MrwJfifSetup s;
    for (const auto& segment : jfif.segments) {
        const auto app1 = std::visit(
            [](const auto& seg) -> std::optional<std::uint64_t> {
                using T = std::decay_t<decltype(seg)>;
                // Any kind of APP1 segment counts, and the end of the first one is the data
                // offset: offset 4 and length 9000 give 9004.
                if constexpr (std::is_same_v<T, App1Exif> || std::is_same_v<T, App1Xmp> || std::is_same_v<T, App1Other>)
                    return seg.offset + seg.length;
                else
                    return std::nullopt;
            },
            segment);
        if (app1) {
            s.data_offset = *app1;
            break;
        }
    }
    // A correction that is missing, not an integer or outside 32 bits is ignored. An offset of
    // 9004 with a correction of -4 gives 9000.
    if (auto it = camera->params.find("offset_corr"); it != camera->params.end())
        if (const auto* v = std::get_if<std::int64_t>(&it->second))
            if (*v >= std::numeric_limits<std::int32_t>::min() && *v <= std::numeric_limits<std::int32_t>::max()) {
                const std::int64_t offset = std::int64_t(s.data_offset) + *v;
                // Checked while still signed; converted to unsigned first, a negative offset would
                // become a huge position.
                if (offset < 0)
                    return std::unexpected(failed(
                        fmt::format("MRW: raw data offset {} lies before the start of the file", offset)));
                s.data_offset = std::uint64_t(offset);
            }
    s.raw_width = camera->raw_width;
    s.raw_height = camera->raw_height;

    const auto* note = exif->get_entry_recursive(MAKER_NOTE);
    if (!note) {
        base::log::warn(target, "Makernotes not found, fall back to defaults!");
    } else {
        // Only a note whose value holds bytes can carry Minolta's signature; anything else keeps
        // the default.
        using Kind = formats::tiff::Value::Kind;
        const auto kind = note->value.kind();
        const bool bytes = kind == Kind::Byte || kind == Kind::Undefined || kind == Kind::Ascii || kind == Kind::Unknown;
        const auto data = bytes ? note->value.get_data() : std::span<const std::uint8_t>{};
        if (data.size() >= 3 && data[0] == 'M' && data[1] == 'L' && data[2] == 'Y') {
            const auto b = file.bytes();
            // Holds the last four big-endian words read. It starts as zeros, so nothing can match
            // until four words are in.
            std::array<std::uint16_t, 4> w{};
            for (std::uint64_t pos = 0; pos < s.data_offset && pos + 2 <= b.size(); pos += 2) {
                w = {w[1], w[2], w[3], static_cast<std::uint16_t>(b[pos] << 8 | b[pos + 1])};
                // Two gains from 257 to 639 followed by two words of 256 count as a match: 400,
                // 300, 256, 256 is stored as 400, 256, 256, 300. The scan goes on after a match,
                // so the last one wins; with none, the default of four ones stays.
                if (w[0] >= 257 && w[0] <= 639 && w[1] >= 257 && w[1] <= 639 && w[2] == 256 && w[3] == 256) {
                    base::log::debug(target, "Found WB match: [{}, {}, {}, {}]", w[0], w[1], w[2], w[3]);
                    s.white_balance = {w[0], 256, 256, w[1]};
                }
            }
        }
    }
    // Moved only now, since the offset correction and the raw size are read from camera above.
    s.camera = std::move(*camera);
    s.exif = *exif;
    return s;
}

}  // namespace brisco::decoders::setup
