// Fuzz target of the lossless JPEG decoder: the marker parser, the full decode (with both
// compatibility options) and the restart-band decode of the same scan.
#include "brisco/decompressors/ljpeg.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// Frames above this stay unparsed here: the decoder allows far more, but a fuzzer must not
// spend its memory on one input.
constexpr std::uint64_t FUZZ_MAX_SAMPLES = std::uint64_t(1) << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    using brisco::decompressors::LJPEGDecompressor;
    for (int options = 0; options < 4; ++options) {
        auto d = LJPEGDecompressor::create(bytes, options & 1, options & 2);
        if (!d) continue;
        const std::uint64_t row = d->width() * d->components();
        if (row * d->height() > FUZZ_MAX_SAMPLES) continue;
        std::vector<std::uint16_t> out(row * d->height());
        (void)d->decode(out, 0, row, row, d->height(), false);
        // A window narrower than the frame, one row short.
        if (row > 1 && d->height() > 1) (void)d->decode(out, 1, row, row - 1, d->height() - 1, false);
        if (options == 0) (void)d->decode_bands(row, d->height());
    }
    return 0;
}
