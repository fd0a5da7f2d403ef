// Minolta MRW: header blocks (PRD geometry, WBG white balance, TTW TIFF structure) in front of
// the sensor data; and Konica Minolta JPEG files whose 16-bit raw samples follow the first APP1
// segment.
#include "base/log.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"

#include <cmath>
#include <climits>
#include <optional>
#include <type_traits>
#include <variant>

namespace brisco::decoders {

namespace {

constexpr std::string_view TARGET = "brisco::decoders::mrw";

struct MrwHeader {
    std::uint64_t data_offset = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool packed = false;
    std::array<std::uint16_t, 4> wb{};
    bool has_wb = false;
    // 16-bit samples (the JPEG form) instead of 12-bit ones.
    bool bits16 = false;
};

BriscoError damaged(std::string_view what) { return BriscoError::decoder_failed(fmt::format("MRW: {}", what)); }

class MrwDecoder final : public RawDecoder {
public:
    MrwDecoder(MrwHeader header, Ifd exif_root, Camera camera)
        : header_(header), root_(std::move(exif_root)), camera_(std::move(camera)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        auto data = bytes_until_eof(file, header_.data_offset);
        if (!data) return std::unexpected(data.error());
        auto pixels = header_.bits16   ? decompress_16be(*data, header_.width, header_.height, dummy)
                      : header_.packed ? decompress_12be(*data, header_.width, header_.height, dummy)
                                       : decompress_12be_unpacked(*data, header_.width, header_.height, dummy);
        if (!pixels) return std::unexpected(pixels.error());
        return from_camera_samples(camera_, white_balance(), std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(root_);
    }

    FormatHint format_hint() const override { return FormatHint::Mrw; }

private:
    std::array<float, 4> white_balance() const {
        if (!header_.has_wb) return unknown_wb();
        const auto& w = header_.wb;
        float red = w[0], green1 = w[1], green2 = w[2], blue = w[3];
        if (camera_.has_hint("swapped_wb")) {
            red = w[2];
            green1 = green2 = w[0];
            blue = w[1];
        }
        base::log::debug(TARGET, "MRW raw wb: [{}, {}, {}, {}]", red, green1, green2, blue);
        const float g = green1;
        const auto scaled = [g](float v) { return std::isnormal(v) ? v / g : v; };
        const float g1 = std::isnormal(g) ? 1.0f : g;
        return {scaled(red), (scaled(green2) + g1) / 2.0f, scaled(blue), std::nanf("")};
    }

    MrwHeader header_;
    Ifd root_;
    Camera camera_;
};

}  // namespace

DecoderResult new_mrw(const RawSource& file, const CameraDb& cameras) {
    const ByteView all = file.view(Endian::Big);
    auto first = all.get_u32(4);
    if (!first) return std::unexpected(BriscoError::from_io(first.error()));
    MrwHeader h;
    h.data_offset = std::uint64_t(*first) + 8;

    bool has_prd = false;
    std::optional<TiffReader> tiff;
    // Blocks follow each other from byte 8 up to the sensor data.
    std::uint64_t pos = 8;
    while (pos + 8 <= h.data_offset && all.contains(pos, 8)) {
        const std::uint32_t id = *all.get_u32(pos);
        const std::uint64_t len = *all.get_u32(pos + 4);
        auto block = all.sub_view(pos, 8 + len);
        if (!block) return std::unexpected(BriscoError::from_io(block.error()));
        if (id == 0x00505244) {  // PRD
            if (len < 17) return std::unexpected(damaged("PRD block is too short"));
            h.height = *block->get_u16(16);
            h.width = *block->get_u16(18);
            h.packed = *block->get_u8(24) == 12;
            has_prd = true;
        } else if (id == 0x00574247) {  // WBG
            if (len < 12) return std::unexpected(damaged("WBG block is too short"));
            for (int i = 0; i < 4; ++i) h.wb[i] = *block->get_u16(12 + 2 * i);
            h.has_wb = true;
        } else if (id == 0x00545457) {  // TTW
            Cursor cursor(block->bytes().subspan(8));
            auto parsed = TiffReader::create(cursor, false);
            if (!parsed) return std::unexpected(BriscoError(parsed.error()));
            tiff = std::move(*parsed);
        }
        pos += 8 + len;
    }
    if (!has_prd) return std::unexpected(damaged("no PRD block found"));
    if (!tiff) return std::unexpected(damaged("no TTW block found"));
    auto camera = camera_for_ifd(cameras, tiff->root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    return std::make_unique<MrwDecoder>(h, tiff->root_ifd(), std::move(*camera));
}

DecoderResult new_mrw_jfif(const RawSource& file, formats::jfif::Jfif jfif, const CameraDb& cameras) {
    const Ifd* exif = jfif.exif();
    if (!exif) return std::unexpected(BriscoError::decoder_failed("No EXIF IFD found in JFIF file"));
    auto camera = camera_for_ifd(cameras, *exif, "");
    if (!camera) return std::unexpected(camera.error());

    MrwHeader h;
    h.bits16 = true;
    std::int64_t offset = 0;
    for (const auto& segment : jfif.segments) {
        const auto app1 = std::visit(
            [](const auto& s) -> std::optional<std::int64_t> {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, formats::jfif::App1Exif> || std::is_same_v<S, formats::jfif::App1Xmp> ||
                              std::is_same_v<S, formats::jfif::App1Other>)
                    return static_cast<std::int64_t>(s.offset) + s.length;
                return std::nullopt;
            },
            segment);
        if (app1) {
            offset = *app1;
            break;
        }
    }
    if (const auto it = camera->params.find("offset_corr"); it != camera->params.end())
        if (const auto* v = std::get_if<std::int64_t>(&it->second); v && *v >= INT32_MIN && *v <= INT32_MAX)
            offset += *v;
    if (offset < 0)
        return std::unexpected(damaged(fmt::format("raw data offset {} lies before the start of the file", offset)));
    h.data_offset = static_cast<std::uint64_t>(offset);
    h.width = camera->raw_width;
    h.height = camera->raw_height;

    // Neutral unless the maker note has the Minolta signature and a level quadruple precedes the
    // raw data.
    std::array<std::uint16_t, 4> wb{1, 1, 1, 1};
    const TiffEntry* note = exif->get_entry_recursive(37500);
    if (!note) {
        base::log::warn(TARGET, "Makernotes not found, fall back to defaults!");
    } else {
        using Kind = formats::tiff::Value::Kind;
        const Kind k = note->value.kind();
        const bool has_bytes = k == Kind::Byte || k == Kind::Undefined || k == Kind::Ascii || k == Kind::Unknown;
        const auto data = has_bytes ? note->value.get_data() : std::span<const std::uint8_t>{};
        if (data.size() >= 3 && data[0] == 'M' && data[1] == 'L' && data[2] == 'Y') {
            const auto bytes = file.bytes();
            std::array<std::uint16_t, 4> last{};
            for (std::uint64_t pos = 0; pos < h.data_offset && pos + 2 <= bytes.size(); pos += 2) {
                last = {last[1], last[2], last[3], static_cast<std::uint16_t>((bytes[pos] << 8) | bytes[pos + 1])};
                const auto level = [](std::uint16_t v) { return v >= 257 && v <= 639; };
                if (level(last[0]) && level(last[1]) && last[2] == 256 && last[3] == 256) {
                    base::log::debug(TARGET, "Found WB match: [{}, {}, {}, {}]", last[0], last[1], last[2], last[3]);
                    wb = {last[0], 256, 256, last[1]};
                }
            }
        }
    }
    h.wb = wb;
    h.has_wb = true;
    return std::make_unique<MrwDecoder>(h, *exif, std::move(*camera));
}

}  // namespace brisco::decoders
