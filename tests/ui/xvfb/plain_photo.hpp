#pragma once
// A small JPEG of one colour, for whole-window tests that find a photo on screen by its colour.
#include "fixtures/jpeg_encoder.hpp"
#include "support/temp_folder.hpp"

#include <QColor>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace vantrel::tests {

inline void write_plain_photo(const std::filesystem::path& path, QColor colour) {
    constexpr std::uint32_t w = 240, h = 160;
    std::vector<std::uint8_t> samples(w * h * 3);
    for (std::size_t i = 0; i < w * h; ++i) {
        samples[i * 3] = static_cast<std::uint8_t>(colour.red());
        samples[i * 3 + 1] = static_cast<std::uint8_t>(colour.green());
        samples[i * 3 + 2] = static_cast<std::uint8_t>(colour.blue());
    }
    const auto bytes = codec_fixtures::encode_jpeg(samples, w, h, 3, {.quality = 95});
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace vantrel::tests
