// Leaf MOS: 16-bit or lossless-JPEG samples from the first tile, white balance from the
// "NeutObj_neutrals" text of the Leaf metadata.
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/tag_numbers.hpp"
#include "brisco/decoders/mos.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"
#include "brisco/decompressors/ljpeg.hpp"

#include <charconv>
#include <cstring>

namespace brisco::decoders {

namespace mos {

// Creating the decompressor comes first in both modes, so data it refuses fails a dummy call too.
// A dummy call then checks the size and returns an array without decoding; otherwise the bands are
// decoded into the full image.
BriscoResult<PixU16> decode_ljpeg(ByteView data, std::uint64_t width, std::uint64_t height, bool dummy) {
    auto ljpeg = decompressors::LJPEGDecompressor::create(data.bytes());
    if (!ljpeg) return std::unexpected(ljpeg.error());
    if (dummy) {
        // The same limit the band decoder applies to a full decode, and the data's: a lossless
        // JPEG sample takes at least a bit.
        std::uint64_t n = 0;
        // The overflow test must come first: a wrapped product could look small enough to pass the
        // limit.
        if (__builtin_mul_overflow(width, height, &n) || n > decompressors::LJPEGDecompressor::MAX_SAMPLES)
            return std::unexpected(
                BriscoError::decoder_failed(fmt::format("MOS: image of {} x {} is too large", width, height)));
        // One bit a sample is the floor: 4000 x 3000 is 12,000,000 samples, so fewer than
        // 1,500,000 bytes are refused before the array is made.
        if (n / 8 > data.size())
            return std::unexpected(BriscoError::decoder_failed(fmt::format(
                "MOS: {} bytes of compressed data can't hold {} x {} pixels", data.size(), width, height)));
        return sample_array(width, height, true);
    }
    return ljpeg->decode_bands(width, height);
}

// Scans for the key, reads the text that starts 44 bytes after the key's first byte, and turns its
// four numbers into ratios. The first match decides: if its text is malformed, the result is
// unknown and no later match is tried.
std::array<float, 4> neutral_white_balance(std::span<const std::uint8_t> data) {
    constexpr std::string_view KEY = "NeutObj_neutrals";
    constexpr std::size_t MIN = 71;
    if (data.size() < MIN) return unknown_wb();
    // Each position tried has 71 bytes left, which covers both the 16-byte key comparison and the
    // start of the text at offset 44.
    for (std::size_t i = 0; i + MIN <= data.size(); ++i) {
        if (std::memcmp(data.data() + i, KEY.data(), KEY.size()) != 0) continue;
        const auto text_start = data.begin() + static_cast<std::ptrdiff_t>(i + 44);
        // The text must end in a zero byte inside the metadata; without one its length is unknown
        // and nothing is parsed.
        const auto nul = std::find(text_start, data.end(), std::uint8_t(0));
        if (nul == data.end()) return unknown_wb();
        const std::string_view text(reinterpret_cast<const char*>(&*text_start),
                                    static_cast<std::size_t>(nul - text_start));
        std::vector<float> values;
        std::size_t start = 0;
        // Splits at newlines and keeps empty pieces, so a newline after the fourth number makes a
        // fifth piece and the count check below fails.
        while (true) {
            const std::size_t end = text.find('\n', start);
            const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
            float v = std::nanf("");
            const char* first = piece.data();
            const char* last = piece.data() + piece.size();
            // std::from_chars doesn't accept a leading plus sign, so it is stepped over.
            if (!piece.empty() && piece.front() == '+') ++first;
            // A number must fill its whole piece. An empty piece, or trailing characters such as a
            // carriage return, becomes not-a-number but still counts as a value.
            if (auto [p, ec] = std::from_chars(first, last, v); ec != std::errc() || p != last) v = std::nanf("");
            values.push_back(v);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (values.size() != 4) return unknown_wb();
        // Each coefficient is the first number divided by one of the others: 400, 200, 400, 100
        // gives 2, 1, 4. A not-a-number in first place spoils all three, elsewhere just its own.
        // The fourth coefficient stays unknown.
        return {values[0] / values[1], values[0] / values[2], values[0] / values[3], std::nanf("")};
    }
    return unknown_wb();
}

}  // namespace mos

namespace {

constexpr std::uint16_t LEAF_METADATA = 34310;

class MosDecoder final : public RawDecoder {
public:
    MosDecoder(TiffReader tiff, Camera camera) : tiff_(std::move(tiff)), camera_(std::move(camera)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        // TileOffsets serves twice: it identifies the raw directory and supplies the offset of the
        // data.
        auto raw = find_raw_directory(tiff_.ifds(), TILE_OFFSETS, "Failed to find a IFD with TileOffsets tag",
                                      TILE_OFFSETS, "TileOffsets");
        if (!raw) return std::unexpected(raw.error());
        const auto [ifd, width, height, offset] = *raw;
        auto compression = required_u64(*ifd, COMPRESSION, "Compression");
        if (!compression) return std::unexpected(compression.error());
        auto input = bytes_until_eof(file, offset);
        if (!input) return std::unexpected(input.error());

        // Starts as an error with no text; each branch below either replaces it or returns, so
        // that empty error never reaches the caller.
        BriscoResult<PixU16> pixels = std::unexpected(BriscoError::decoder_failed(""));
        // Uncompressed samples take their byte order from the root directory. Compression 7 and 99
        // share the lossless JPEG path.
        if (*compression == 1)
            pixels = tiff_.root_ifd().endian == Endian::Little ? decompress_16le(*input, width, height, dummy)
                                                               : decompress_16be(*input, width, height, dummy);
        else if (*compression == 7 || *compression == 99)
            pixels = mos::decode_ljpeg(*input, width, height, dummy);
        else
            return std::unexpected(
                BriscoError::unsupported(camera_, fmt::format("MOS: unsupported compression {}", *compression)));
        if (!pixels) return std::unexpected(pixels.error());

        const TiffEntry* leaf = nullptr;
        // Looks at the top-level directories themselves and stops at the first that has the tag;
        // leaf stays null when none does.
        for (const Ifd& root : tiff_.ifds())
            if ((leaf = root.get_entry(LEAF_METADATA))) break;
        // The metadata entry is required, unlike usable neutrals: without the entry the decode
        // fails even though the samples were read, while unparsable text just gives an unknown
        // white balance.
        if (!leaf) return std::unexpected(BriscoError::missing_tag("LeafMetadata"));
        auto bytes = entry_bytes(leaf->value, tiff_.root_ifd().endian, "MOS: Leaf metadata");
        if (!bytes) return std::unexpected(bytes.error());
        const auto wb = mos::neutral_white_balance(*bytes);
        return from_camera_samples(camera_, wb, std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(tiff_.root_ifd(), camera_);
    }

    FormatHint format_hint() const override { return FormatHint::Mos; }

private:
    TiffReader tiff_;
    Camera camera_;
};

}  // namespace

DecoderResult new_mos(const RawSource&, TiffReader tiff, const CameraDb& cameras) {
    // A MOS file is recognised by its Software text; its Make and Model may sit in a later
    // directory of the tree.
    const auto with_make = Ifd::find_ifds_with_tag(tiff.ifds(), MAKE);
    if (with_make.empty()) return std::unexpected(BriscoError::missing_tag("Make"));
    // with_make points into tiff's directories, so the camera must be resolved before tiff is
    // moved into the decoder.
    auto camera = camera_for_ifd(cameras, *with_make.front(), "");
    if (!camera) return std::unexpected(camera.error());
    return std::make_unique<MosDecoder>(std::move(tiff), std::move(*camera));
}

}  // namespace brisco::decoders
