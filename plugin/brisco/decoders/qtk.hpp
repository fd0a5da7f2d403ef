#pragma once
// Apple QuickTake 100, 150 and 200 files: a fixed header with the size, then the pixel data.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/rawsource.hpp"

#include <cstdint>
#include <span>

namespace brisco::decoders {

class QtkDecoder final : public RawDecoder {
public:
    // Only files beginning "qktk" (QuickTake 100) or "qktn" (150 or 200, by byte 5).
    static BriscoResult<QtkDecoder> create(const RawSource& file, const CameraDb& cameras);

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams& params, bool dummy) const override;
    BriscoResult<RawMetadata> raw_metadata(const RawSource& file, const RawDecodeParams& params) const override;
    FormatHint format_hint() const override { return FormatHint::Qtk; }

    const Camera& camera() const { return camera_; }

private:
    explicit QtkDecoder(Camera camera) : camera_(std::move(camera)) {}

    Camera camera_;
};

namespace qtk {

// The make the QuickTake definitions are stored under.
inline constexpr std::string_view MAKE = "Apple";

// The QuickTake 100 codec.
BriscoResult<PixU16> decompress_qtk100(const Camera& camera, std::span<const std::uint8_t> input,
                                       std::uint64_t width, std::uint64_t height, bool dummy);
// The RADC codec of the QuickTake 150 and 200.
BriscoResult<PixU16> decompress_radc(const Camera& camera, std::span<const std::uint8_t> input, std::uint64_t width,
                                     std::uint64_t height, std::uint32_t bits, bool dummy);

}  // namespace qtk

}  // namespace brisco::decoders
