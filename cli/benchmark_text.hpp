#pragma once
// The benchmark's pieces that need no GPU: its parameter record and the preview size.
#include <cstdint>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace tavik {

struct BasicOpsParameters {
    float exposure = 0, brightness = 0, contrast = 1, saturation = 1, gamma = 1;
};

// The preview of a w × h image: scaled to fit 1000 × 1000, never enlarged, each side at least 1.
std::pair<std::uint32_t, std::uint32_t> preview_size(std::uint32_t width, std::uint32_t height);

}  // namespace tavik

template <>
struct fmt::formatter<tavik::BasicOpsParameters> : fmt::formatter<std::string_view> {
    auto format(const tavik::BasicOpsParameters& p, format_context& ctx) const {
        return fmt::format_to(ctx.out(),
                              "BasicOpsParameters {{ exposure: {}, brightness: {}, contrast: {}, saturation: {}, gamma: {} }}",
                              p.exposure, p.brightness, p.contrast, p.saturation, p.gamma);
    }
};
