// Kodak DCR: Kodak 65000 compressed samples through the linearisation curve of the Kodak IFD.
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/tag_numbers.hpp"
#include "brisco/decoders/container_setup.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/kodak65000.hpp"
#include "brisco/decompressors/lookup_table.hpp"

namespace brisco::decoders {

namespace {

// Both tags are looked up in the Kodak directory given to the decoder, not in the root directories
// of the TIFF.
constexpr std::uint16_t DCR_WB = 0x03FD, DCR_LINEARIZATION = 0x090D;

// The TIFF tree locates the compressed samples, while the Kodak directory supplies the curve and
// the white balance. Setup has found both beforehand, so the const calls just read from them.
class DcrDecoder final : public RawDecoder {
public:
    DcrDecoder(TiffReader tiff, Camera camera, Ifd kodak)
        : tiff_(std::move(tiff)), camera_(std::move(camera)), kodak_(std::move(kodak)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        auto raw = find_raw_directory(tiff_.ifds(), CFA_PATTERN, "Failed to find a IFD with CFAPattern tag");
        if (!raw) return std::unexpected(raw.error());
        const auto [_, width, height, offset] = *raw;
        PaddedView keep;
        auto input = padded_until_eof(file, offset, keep);
        if (!input) return std::unexpected(input.error());

        auto linearization = required_entry(kodak_, DCR_LINEARIZATION, "DcrLinearization");
        if (!linearization) return std::unexpected(linearization.error());
        const auto& values = (*linearization)->value;
        // The curve is as long as the tag's list of values, and each value keeps its low 16 bits:
        // 70000 would be stored as 4464.
        std::vector<std::uint16_t> curve(values.count());
        for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<std::uint16_t>(values.force_u64(i));
        const LookupTable table = LookupTable::create(curve);

        // Every row takes at least half a byte of code lengths a pixel, rounded up: shorter data
        // can't hold the image, whatever size its tags claim (nor fill the array a dummy decode
        // reserves). A row of no pixels takes none, so billions of them would be walked for
        // nothing.
        if (width == 0 || height == 0)
            return std::unexpected(BriscoError::decoder_failed(
                fmt::format("DCR: an image of {} x {} pixels has no samples", width, height)));
        // For 5 x 3 pixels a row needs (5 + 1) / 2 = 3 bytes and the image 9, so 8 bytes of input
        // are refused. A product that overflows counts as too large as well. The test has to come
        // before sample_array reserves memory for the claimed size.
        std::uint64_t least = 0;
        if (__builtin_mul_overflow((width + 1) / 2, height, &least) || least > input->size())
            return std::unexpected(BriscoError::decoder_failed(fmt::format(
                "DCR: {} bytes of compressed data can't hold {} x {} pixels", input->size(), width, height)));
        auto pixels = sample_array(width, height, dummy);
        if (!pixels) return std::unexpected(pixels.error());
        // A dummy call skips just the decompression: the curve, the size and the white balance are
        // still checked, so a missing tag fails it too.
        if (!dummy) {
            auto done = decompressors::decode_kodak65000(*input, table, width, height, *pixels);
            if (!done) return std::unexpected(done.error());
        }

        auto wb_entry = required_entry(kodak_, DCR_WB, "DcrWB");
        if (!wb_entry) return std::unexpected(wb_entry.error());
        auto wb = white_balance((*wb_entry)->value, kodak_.endian);
        if (!wb) return std::unexpected(wb.error());
        return from_camera_samples(camera_, *wb, std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(tiff_.root_ifd(), camera_);
    }

    FormatHint format_hint() const override { return FormatHint::Dcr; }

private:
    // Reads three 16-bit numbers, high byte first, and divides 2048 by each: a stored 1024 gives
    // 2.0 and a stored 2048 gives 1.0. The fourth coefficient is NaN because no fourth number is
    // read.
    static BriscoResult<std::array<float, 4>> white_balance(const formats::tiff::Value& value, Endian endian) {
        auto bytes = entry_bytes(value, endian, "DCR: DcrWB");
        if (!bytes) return std::unexpected(bytes.error());
        const auto& data = *bytes;
        // The last number takes bytes 44 and 45, so 46 bytes are the least that keep be16 in
        // bounds. A shorter entry leaves the balance unknown instead of failing the decode.
        if (data.size() < 46) return unknown_wb();
        const auto be16 = [&](std::size_t at) { return float((std::uint32_t(data[at]) << 8) | data[at + 1]); };
        return std::array<float, 4>{2048.0f / be16(40), 2048.0f / be16(42), 2048.0f / be16(44), std::nanf("")};
    }

    TiffReader tiff_;
    Camera camera_;
    Ifd kodak_;
};

}  // namespace

DecoderResult new_dcr(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto s = setup::dcr(file, std::move(tiff), cameras);
    if (!s) return std::unexpected(s.error());
    return std::make_unique<DcrDecoder>(std::move(s->tiff), std::move(s->camera), std::move(s->kodak));
}

}  // namespace brisco::decoders
