#pragma once
// Images kept in plain TIFF directories (DNG raw data and previews, full-size previews, thumbnails):
// the decoding routine chosen from sample format, compression and storage, the result cropped,
// linearised and de-interleaved; and the displayable form of such an image.
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/formats/tiff/value.hpp"
#include "brisco/pixarray.hpp"
#include "brisco/rawsource.hpp"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace brisco::decoders {

using IfdPixels = std::variant<PixU16, PixF32>;

// A directory's Compression (259) and PhotometricInterpretation (262): nothing when absent, the
// code when it is a known one, else "General error: Unknown value {} for {}".
BriscoResult<std::optional<std::uint16_t>> compression(const formats::tiff::Ifd& ifd);
BriscoResult<std::optional<std::uint16_t>> photometric_interpretation(const formats::tiff::Ifd& ifd);

BriscoResult<IfdPixels> plain_image_from_ifd(const formats::tiff::Ifd& ifd, const RawSource& file, bool dummy);

// Maps every sample through the directory's LinearizationTable (SHORT values) with the dithered
// look-up; an empty table or an array of width 0 changes nothing.
BriscoResult<void> apply_linearization_table(PixU16& array, const formats::tiff::Value& table, std::uint32_t bits);

// A displayable image: grey or RGB with 8-bit, 16-bit or float channels.
struct PreviewImage {
    enum class Kind { Grey8, Rgb8, Grey16, Rgb16, RgbF32 };
    Kind kind = Kind::Grey8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::variant<std::vector<std::uint8_t>, std::vector<std::uint16_t>, std::vector<float>> pixels;
};

BriscoResult<PreviewImage> preview_image(const formats::tiff::Ifd& ifd, const RawSource& file, bool dummy);

}  // namespace brisco::decoders
