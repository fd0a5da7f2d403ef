#pragma once
// Behind the C entry points: a file's decoder turned into the caller's records, and the texts
// and codes of failures.
#include "abi/vantrel_brisco.h"
#include "brisco/decoders/decoder.hpp"
#include "brisco/rawsource.hpp"
#include "brisco/sample_buffer.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisco::abi {

struct Failure {
    std::int32_t code = VANTREL_BRISCO_FAILURE;
    std::string text;
};

template <class T>
using Outcome = std::expected<T, Failure>;

// The longest prefix of at most `max` bytes that ends on a UTF-8 character boundary.
std::size_t utf8_cut(std::string_view text, std::size_t max);

void write_error(RawErrorOutput* err, std::string_view text);
// `text` cut to 63 bytes into a zero-filled 64-byte field.
void write_name(std::uint8_t (&field)[64], std::string_view text);

// Red, green and blue black levels of the image's pattern (see the layout of `cfa_colors`).
std::array<float, 3> black_levels(const Blacklevel& levels, std::uint32_t cfa_kind, const std::uint8_t (&cfa)[36]);

// The record for a decoded image. On failure nothing of `out` is written; the image's samples
// are handed over only on success.
Outcome<void> fill_decode(RawImage& image, const std::optional<decoders::RawMetadata>& metadata,
                          RawDecodeOutput& out);

struct Rgba {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    SampleBuffer<std::uint8_t> pixels;
};
Rgba to_rgba(const decoders::PreviewImage& image);

// The whole road for a file already in memory.
Outcome<void> decode_source(const RawSource& file, RawDecodeOutput& out);
Outcome<void> decode_with(const decoders::RawDecoder& decoder, const RawSource& file, RawDecodeOutput& out);
// Nothing when the file has no preview.
Outcome<std::optional<Rgba>> preview_source(const RawSource& file);

// The path check and the read of the file.
Outcome<RawSource> open_path(const std::uint8_t* path, std::size_t path_len);

}  // namespace brisco::abi
