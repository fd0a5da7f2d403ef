// Epson ERF: 12-bit big-endian samples with control bytes; levels and white balance from the
// Epson maker note.
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/tag_numbers.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"

namespace brisco::decoders {

namespace {

constexpr std::uint16_t EPSON_BLACK = 0x0401, EPSON_WB = 0x0E80;

// Owns the parsed directories, the camera and the maker note, if there is one. The decoding
// methods are const and leave these members unchanged, so each call starts from the same state.
class ErfDecoder final : public RawDecoder {
public:
    ErfDecoder(TiffReader tiff, Camera camera, std::optional<Ifd> maker)
        : tiff_(std::move(tiff)), camera_(std::move(camera)), maker_(std::move(maker)) {}

    // Pixels are unpacked before the maker note is looked at, so a file without a white balance
    // entry fails only after that work. Black levels may be absent; the white balance may not.
    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        auto raw = find_raw_directory(tiff_.ifds(), CFA_PATTERN, "Failed to find a IFD with CFAPattern tag");
        if (!raw) return std::unexpected(raw.error());
        const auto [_, width, height, offset] = *raw;
        auto input = bytes_until_eof(file, offset);
        if (!input) return std::unexpected(input.error());
        auto pixels = decompress_12be_wcontrol(*input, width, height, dummy);
        if (!pixels) return std::unexpected(pixels.error());

        if (auto ok = require_pixels(*pixels); !ok) return std::unexpected(ok.error());
        auto cfa = camera_.cfa();
        if (!cfa) return std::unexpected(cfa.error());
        std::optional<Blacklevel> black;
        if (const TiffEntry* b = maker_ ? maker_->get_entry(EPSON_BLACK) : nullptr) {
            // The entry is read as four values, one for each cell of a 2 x 2 pattern, so another
            // pattern size has no place for them.
            if (cfa->cfa.width != 2 || cfa->cfa.height != 2)
                return std::unexpected(BriscoError::decoder_failed(fmt::format(
                    "ERF: black levels need a 2 x 2 colour pattern, not {} x {}", cfa->cfa.width, cfa->cfa.height)));
            std::array<std::uint32_t, 4> levels{};
            for (std::size_t i = 0; i < 4; ++i) levels[i] = b->value.force_u16(i);
            black = Blacklevel::create(levels, 2, 2, 1);
        }

        // A file without a maker note takes the same path as one whose maker note lacks the entry:
        // both end in the missing tag error.
        const TiffEntry* wb_entry = maker_ ? maker_->get_entry(EPSON_WB) : nullptr;
        if (!wb_entry) return std::unexpected(BriscoError::missing_tag("EpsonWB"));
        if (wb_entry->value.count() != 256)
            return std::unexpected(BriscoError::decoder_failed("ERF: Levels count is off"));
        auto bytes = entry_bytes(wb_entry->value, maker_->endian, "ERF: EpsonWB");
        if (!bytes) return std::unexpected(bytes.error());
        const auto& data = *bytes;
        // The count above is in the entry's own units, so the bytes are measured separately. The
        // last one read is byte 51, the low half of the pair that starts at 50.
        if (data.size() < 52)
            return std::unexpected(
                BriscoError::decoder_failed(fmt::format("ERF: EpsonWB holds {} bytes, 52 needed", data.size())));
        // Pairs are joined high byte first whatever the directory's byte order.
        const auto be16 = [&](std::size_t at) { return float((std::uint32_t(data[at]) << 8) | data[at + 1]); };
        // Green is the fixed reference at 1, and the fourth channel has no value. A stored 256
        // gives about 2.14 for the first channel and 1.75 for the third.
        const std::array<float, 4> wb{be16(48) * 508.0f * 1.078f / 65536.0f, 1.0f,
                                      be16(50) * 382.0f * 1.173f / 65536.0f, std::nanf("")};
        // The pixels and the pattern are moved out here, so code that still reads them has to come
        // earlier.
        return RawImage::create(camera_, std::move(*pixels), 1, wb,
                                RawPhotometricInterpretation::mosaic(std::move(*cfa)), std::move(black), std::nullopt,
                                dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(tiff_.root_ifd(), camera_);
    }

    FormatHint format_hint() const override { return FormatHint::Erf; }

private:
    TiffReader tiff_;
    Camera camera_;
    std::optional<Ifd> maker_;
};

}  // namespace

DecoderResult new_erf(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    // Has to run before tiff is moved into the decoder, since it reads the directories.
    auto maker = optional_makernote(file, tiff.ifds(), "brisco::decoders::erf", "ERF");
    return std::make_unique<ErfDecoder>(std::move(tiff), std::move(*camera), std::move(maker));
}

}  // namespace brisco::decoders
