// Minolta MRW: header blocks (PRD geometry, WBG white balance, TTW TIFF structure) in front of
// the sensor data; and Konica Minolta JPEG files whose 16-bit raw samples follow the first APP1
// segment.
#include "base/log.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/container_setup.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"

#include <cmath>
#include <optional>

namespace brisco::decoders {

namespace {

// Builds a decoder for Minolta raw data from either of two layouts and leaves reading the samples
// until an image is asked for. Both factories reduce their input to one MrwHeader and hand it to
// MrwDecoder with a TIFF directory and the matched camera. new_mrw fills the header by walking the
// blocks, new_mrw_jfif from the values setup::mrw_jfif returns. The decoder keeps no reference to
// the file, so raw_image must be given the same file again for data_offset to fit.
constexpr std::string_view MRW_TARGET = "brisco::decoders::mrw";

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
        // bits16 takes precedence; packed only tells the two 12-bit layouts apart and isn't looked
        // at for 16-bit data.
        auto pixels = header_.bits16   ? decompress_16be(*data, header_.width, header_.height, dummy)
                      : header_.packed ? decompress_12be(*data, header_.width, header_.height, dummy)
                                       : decompress_12be_unpacked(*data, header_.width, header_.height, dummy);
        if (!pixels) return std::unexpected(pixels.error());
        return from_camera_samples(camera_, white_balance(), std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(root_, camera_);
    }

    FormatHint format_hint() const override { return FormatHint::Mrw; }

private:
    // Gives [red, mean green, blue, NaN] over the first green. Stored values 384, 256, 256, 512
    // become [1.5, 1, 2, NaN]. With the "swapped_wb" hint the stored order is green, blue, red,
    // and the one green serves for both.
    std::array<float, 4> white_balance() const {
        if (!header_.has_wb) return unknown_wb();
        const auto& w = header_.wb;
        float red = w[0], green1 = w[1], green2 = w[2], blue = w[3];
        if (camera_.has_hint("swapped_wb")) {
            red = w[2];
            green1 = green2 = w[0];
            blue = w[1];
        }
        base::log::debug(MRW_TARGET, "MRW raw wb: [{}, {}, {}, {}]", red, green1, green2, blue);
        const float g = green1;
        // A zero isn't a normal float, so a zero level is passed through as zero instead of being
        // divided.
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
    // The word at byte 4 leaves out the first 8 bytes of the file: a value of 1000 puts the
    // samples at byte 1008.
    h.data_offset = std::uint64_t(*first) + 8;

    bool has_prd = false;
    std::optional<TiffReader> tiff;
    // Blocks follow each other from byte 8 up to the sensor data.
    std::uint64_t pos = 8;
    // The contains test is what allows the two reads below to be dereferenced without a check.
    while (pos + 8 <= h.data_offset && all.contains(pos, 8)) {
        const std::uint32_t id = *all.get_u32(pos);
        const std::uint64_t len = *all.get_u32(pos + 4);
        auto block = all.sub_view(pos, 8 + len);
        if (!block) return std::unexpected(BriscoError::from_io(block.error()));
        if (id == 0x00505244) {  // PRD
            // Offsets into `block` include its 8-byte id and length. The last field read is byte
            // 24, so the payload needs at least 17 bytes.
            if (len < 17) return std::unexpected(damaged("PRD block is too short"));
            h.height = *block->get_u16(16);
            h.width = *block->get_u16(18);
            h.packed = *block->get_u8(24) == 12;
            has_prd = true;
        } else if (id == 0x00574247) {  // WBG
            if (len < 12) return std::unexpected(damaged("WBG block is too short"));
            // The four values take bytes 12 to 19 of the block, which is why 12 payload bytes are
            // enough.
            for (int i = 0; i < 4; ++i) h.wb[i] = *block->get_u16(12 + 2 * i);
            h.has_wb = true;
        } else if (id == 0x00545457) {  // TTW
            // The cursor starts at the payload, so offsets inside this TIFF structure count from
            // there and not from the start of the file.
            Cursor cursor(block->bytes().subspan(8));
            auto parsed = TiffReader::create(cursor, false);
            if (!parsed) return std::unexpected(BriscoError(parsed.error()));
            tiff = std::move(*parsed);
        }
        // Blocks with other ids are stepped over, and a repeated block replaces what the earlier
        // one set.
        pos += 8 + len;
    }
    if (!has_prd) return std::unexpected(damaged("no PRD block found"));
    if (!tiff) return std::unexpected(damaged("no TTW block found"));
    auto camera = camera_for_ifd(cameras, tiff->root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    return std::make_unique<MrwDecoder>(h, tiff->root_ifd(), std::move(*camera));
}

DecoderResult new_mrw_jfif(const RawSource& file, formats::jfif::Jfif jfif, const CameraDb& cameras) {
    auto s = setup::mrw_jfif(file, jfif, cameras);
    if (!s) return std::unexpected(s.error());
    MrwHeader h;
    h.bits16 = s->bits_per_sample == 16;
    h.packed = s->packed;
    h.data_offset = s->data_offset;
    h.width = s->raw_width;
    h.height = s->raw_height;
    h.wb = s->white_balance;
    h.has_wb = true;
    return std::make_unique<MrwDecoder>(h, std::move(s->exif), std::move(s->camera));
}

}  // namespace brisco::decoders
