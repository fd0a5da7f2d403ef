// ARRIRAW frames: a fixed little-endian header and one frame of packed 12-bit samples.
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"

#include <bit>
#include <cstring>

namespace brisco::decoders {

namespace {

constexpr std::string_view ARI_TARGET = "brisco::decoders::ari";

// The first `len` bytes of the file, or the view's error.
BriscoResult<ByteView> head(const RawSource& file, std::uint64_t len) {
    auto view = file.subview(0, len);
    if (!view) return std::unexpected(BriscoError::from_io(view.error()));
    return ByteView(*view, Endian::Little);
}

// Reads within a head already checked for length.
std::uint32_t u32(const ByteView& v, std::uint64_t at) { return *v.get_u32(at); }
// Reinterprets the stored bits as a float rather than converting the integer: 0x3F800000 gives
// 1.0.
float f32(const ByteView& v, std::uint64_t at) { return std::bit_cast<float>(u32(v, at)); }

// One byte per character (Latin-1), at most `len` bytes up to the first zero.
std::string latin1(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        if (b == 0) break;
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            // Codes from 0x80 up become two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// Keeps just the camera that new_ari matched. Both reads take the file anew and check their own
// header length, so neither depends on the other having run.
class AriDecoder final : public RawDecoder {
public:
    explicit AriDecoder(Camera camera) : camera_(std::move(camera)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        auto header = head(file, 100);
        if (!header) return std::unexpected(header.error());
        // The u32 reads dereference without a test, so they need the length check above; the last
        // one here ends at byte 28 of 100.
        const std::uint64_t offset = u32(*header, 8);
        const std::uint64_t width = u32(*header, 20);
        const std::uint64_t height = u32(*header, 24);

        PaddedView keep;
        auto data = padded_until_eof(file, offset, keep);
        if (!data) return std::unexpected(data.error());
        // The camera definition, not the file header, decides the sample packing; without the hint
        // the data is read as big-endian.
        auto pixels = camera_.has_hint("little-endian") ? decompress_12le(*data, width, height, dummy)
                                                        : decompress_12be_msb32(*data, width, height, dummy);
        if (!pixels) return std::unexpected(pixels.error());

        // The three gains fill bytes 100 to 111, just past the first head, so they need a longer
        // one.
        auto wb_head = head(file, 112);
        if (!wb_head) return std::unexpected(wb_head.error());
        // The header gives three gains; NaN stands in for the fourth.
        const std::array<float, 4> wb{f32(*wb_head, 100), f32(*wb_head, 104), f32(*wb_head, 108), std::nanf("")};
        return from_camera_samples(camera_, wb, std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource& file, const RawDecodeParams&) const override {
        // One check covers the fields below, the last of which ends at byte 952. A file shorter
        // than 2712 bytes yields no metadata.
        auto header = head(file, 2712);
        if (!header) return std::unexpected(header.error());
        RawMetadata m;
        m.make = camera_.clean_make;
        m.model = camera_.clean_model;
        m.exif.recommended_exposure_index = u32(*header, 116);
        m.exif.sensitivity_type = 2;
        const std::string lens = latin1(header->bytes().subspan(920, 32));
        m.exif.lens_model = std::string(base::trim_white_space(lens));
        // Stored in microseconds: 20000 becomes 20000/1000000, or 1/50 s.
        m.exif.exposure_time = Rational{u32(*header, 396), 1'000'000};
        // Stored in thousandths of a millimetre: 50000 becomes 50 mm.
        m.exif.focal_length = Rational{u32(*header, 892), 1000};
        base::log::debug(ARI_TARGET, "Lens model: Some(\"{}\")", *m.exif.lens_model);
        return m;
    }

    FormatHint format_hint() const override { return FormatHint::Ari; }

private:
    Camera camera_;
};

}  // namespace

// The model name lies in bytes 668 to 697, so a shorter file fails here, as does a failed camera
// lookup, before a decoder exists.
DecoderResult new_ari(const RawSource& file, const CameraDb& cameras) {
    auto name = file.subview(668, 30);
    if (!name) return std::unexpected(BriscoError::from_io(name.error()));
    std::string model = base::lossy_utf8(std::string_view(reinterpret_cast<const char*>(name->data()), name->size()));
    // Zeros after a short name would otherwise stay in the lookup key.
    if (const auto nul = model.find('\0'); nul != std::string::npos) model.resize(nul);
    auto camera = cameras.find("ARRI", model, "");
    if (!camera) return std::unexpected(camera.error());
    return std::make_unique<AriDecoder>(std::move(*camera));
}

}  // namespace brisco::decoders
