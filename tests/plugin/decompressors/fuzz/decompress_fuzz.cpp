// Fuzz target of the packed decompressors and unpackers: the first bytes choose the member, the
// width and height (1 to 64) and a row stride; the rest is the image data. Every call must
// return a result or an error without touching memory outside its buffers.
#include "brisco/decompressors/arw_v1.hpp"
#include "brisco/decompressors/decompress.hpp"
#include "brisco/decompressors/deinterleave.hpp"
#include "brisco/decompressors/lookup_table.hpp"
#include "brisco/decompressors/maker_steps.hpp"
#include "brisco/decompressors/packed.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace brisco;
using Plain = BriscoResult<PixU16> (*)(ByteView, Dim, Dim, bool);

// Decoders that share one signature, so that run can pick one by index. An entry added here moves
// the numbers of the special cases after it, and saved inputs then reach different code.
constexpr Plain PLAIN[] = {
    decompress_12le,
    decompress_12le_16bitaligned,
    decompress_12le_wcontrol,
    decompress_12be_wcontrol,
    decompress_12be_interlaced,
    decompress_12be_interlaced_unaligned,
    decompress_10le_lsb16,
    decompress_12be_unpacked,
    decompress_12le_unpacked,
    decompress_14be_unpacked,
    decompress_14le_unpacked,
    decompress_12be_unpacked_left_aligned,
    decompress_12le_unpacked_left_aligned,
    decompress_16le_skiplines,
    decompress_16be,
    decompress_16le,
    decompress_12be,
    decompress_12be_msb16,
    decompress_12be_msb32,
    decompress_14be_msb32,
    arw::decompress_v1,
};
constexpr std::size_t N_PLAIN = std::size(PLAIN);

void run(std::uint8_t which, std::uint64_t w, std::uint64_t h, std::uint64_t stride, std::uint8_t extra,
         std::span<const std::uint8_t> data) {
    const ByteView in(data);
    // Values below N_PLAIN index the table and the eight after it select the cases of the switch,
    // so a new case needs the 8 raised as well.
    const std::size_t k = which % (N_PLAIN + 8);
    if (k < N_PLAIN) {
        auto out = PLAIN[k](in, w, h, false);
        if (out) (void)deinterleave_2x2(*out);
        return;
    }
    switch (k - N_PLAIN) {
    case 0: (void)decompress_12le_padded(in, w, h, stride, false); break;
    case 1: (void)decompress_14le_padded(in, w, h, stride, false); break;
    case 2: {
        // The table has 1 to 256 entries, so sample bytes can point outside it unless extra is
        // 255.
        std::vector<std::uint16_t> curve(extra + 1u);
        for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<std::uint16_t>(i * 97);
        (void)decompress_8bit_wtable(in, LookupTable::create(curve), w, h, false);
        break;
    }
    case 3:
    case 4: {
        // w and h are at least 1, so subspan(1) below is valid, though empty for a 1 x 1 image.
        // The tile leaves out the first column and is therefore w - 1 wide, which can be 0.
        std::vector<std::uint16_t> out(w * h);
        // Widths run from 0 to 19 bits, past what a 16-bit sample can hold, and the top bit of
        // extra picks the byte order.
        const packed::PackedScheme s{extra % 20u, extra & 0x80 ? Endian::Big : Endian::Little};
        if (k - N_PLAIN == 3) (void)packed::unpack_strip(s, out, in, w);
        else
            for (std::uint64_t r = 0; r < h; ++r)
                (void)packed::unpack_row(s, std::span(out).subspan(r * w, w), in, r, w);
        (void)packed::unpack_tile(s, packed::TileWindow<std::uint16_t>{std::span(out).subspan(1), w - 1, 0, h, w},
                                  in, w);
        break;
    }
    case 5: {
        std::vector<float> out(w * h);
        // The sample width is 16, 24 or 32 bits.
        const packed::PackedScheme s{16u + 8u * (extra % 3u), extra & 0x80 ? Endian::Big : Endian::Little};
        (void)packed::unpack_f32_strip(s, out, in, w);
        for (std::uint64_t r = 0; r < h; ++r) (void)packed::unpack_f32_row(s, std::span(out).subspan(r * w, w), in, r, w);
        break;
    }
    case 6: {
        // Samples of the data through a short curve.
        std::vector<std::uint16_t> samples(w * h);
        for (std::size_t i = 0; i < samples.size() && i < data.size(); ++i) samples[i] = data[i];
        auto image = PixU16::new_with(SampleBuffer<std::uint16_t>(samples), w, h);
        // The curve has extra + 1 entries, which the bit count may extend: extra = 3 gives 4
        // entries and 3 bits, so 8 in the table, and a sample of 8 or more lies outside it.
        std::vector<std::uint16_t> curve(extra + 1u, 5);
        (void)dither_rows(image, LookupTable::create_with_bits(curve, extra % 9));
        break;
    }
    case 7: {
        // Two extra samples leave room for a border at each end. The width asked for, up to 79,
        // can exceed the line, and line numbers up to 2 can pass the two lines given.
        std::vector<std::int16_t> a(w + 2), b(w + 2);
        std::vector<std::span<std::int16_t>> lines = {a, b};
        (void)fuji::extend_line_borders(lines, stride % 80, extra % 3, h % 3);
        (void)fuji::quant_table(extra % 20, {1, 2, 3, 4}, static_cast<std::int32_t>(stride));
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Five bytes are the header; an input of exactly five goes on with empty image data.
    if (size < 5) return 0;
    const std::uint64_t w = data[1] % 64 + 1;
    const std::uint64_t h = data[2] % 64 + 1;
    const std::uint64_t stride = data[3];
    run(data[0], w, h, stride, data[4], std::span(data + 5, size - 5));
    return 0;
}
