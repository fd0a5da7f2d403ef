// Fuzz target of the tile codecs, the tiled decoding of a directory and the image of a directory. The first byte picks
// the codec, the next two the window; the rest is the codec's stream (or a TIFF file for the
// tiled decode).
#include "brisco/decoders/ifd_tiles.hpp"
#include "brisco/decoders/plain_image.hpp"
#include "brisco/decompressors/deflate.hpp"
#include "brisco/decompressors/jpeg.hpp"
#include "brisco/decompressors/jpegxl.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/rawsource.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace brisco;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t kind = data[0];
    const std::uint64_t row_len = 1 + data[1] % 64;
    const std::uint64_t rows = 1 + data[2] % 64;
    const std::span<const std::uint8_t> stream(data + 3, size - 3);
    std::vector<std::uint16_t> u16(row_len * 2 * rows);
    std::vector<float> f32(row_len * 2 * rows);
    const TileWindow<std::uint16_t> w16{u16, row_len, rows, row_len * 2};
    const TileWindow<float> wf{f32, row_len, rows, row_len * 2};
    switch (kind % 8) {
    case 0: (void)decoders::lossy_jpeg_tiles()(stream, w16); break;
    case 1: (void)decoders::lossless_jpeg_tiles()(stream, w16); break;
    case 2: (void)decoders::jpegxl_tiles(8 + (kind >> 3) % 10)(stream, w16); break;
    case 3: {
        static const std::uint32_t predictors[] = {3, 34894, 34895};
        static const std::uint32_t widths[] = {16, 24, 32};
        auto codec = decompressors::DeflateDecompressor::create(1 + (kind >> 6), predictors[(kind >> 3) % 3],
                                                                widths[(kind >> 5) % 3]);
        if (codec) (void)codec->decode(stream, wf);
        break;
    }
    default: {
        // A tiled directory at the start of the stream.
        const RawSource file = RawSource::from_vec(std::vector<std::uint8_t>(stream.begin(), stream.end()));
        Cursor cursor(file.bytes());
        auto ifd = formats::tiff::Ifd::parse_root(cursor, 0, {});
        if (!ifd) break;
        // Keep each input cheap: the decoder's own cap is far above what a fuzzer should allocate.
        auto small = [&](std::uint16_t tag) {
            const auto* e = ifd->get_entry(tag);
            return !e || e->value.force_u32(0) <= (tag == 277 ? 4u : 1024u);
        };
        if (!small(256) || !small(257) || !small(322) || !small(323) || !small(277)) break;
        switch (kind % 8) {
        case 4: (void)decoders::decode_ifd_tiles(*ifd, file, decoders::lossless_jpeg_tiles()); break;
        case 5: (void)decoders::decode_ifd_tiles(*ifd, file, decoders::lossy_jpeg_tiles()); break;
        case 6: (void)decoders::decode_ifd_tiles(*ifd, file, decoders::jpegxl_tiles(16)); break;
        default:
            if (kind & 8) {
                (void)decoders::preview_image(*ifd, file, false);
            } else if (auto codec = decompressors::DeflateDecompressor::create(1, 3, 32))
                (void)decoders::decode_ifd_tiles_f32(*ifd, file, decoders::deflate_tiles(*codec));
        }
    }
    }
    return 0;
}
