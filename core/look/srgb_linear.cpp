/*
 * Looks up linear light for a channel byte in a table computed once from the sRGB curve.
 */
#include "core/look/srgb_linear.hpp"

#include <array>
#include <cmath>

namespace vantrel_core::look {
namespace {

std::array<float, 256> make_table() {
    std::array<float, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const float v = static_cast<float>(c) / 255.0f;
        // Byte 10 (0.0392) takes the straight part, byte 11 (0.0431) the power curve.
        table[c] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    }
    return table;
}

}  // namespace

float linear_from_byte(std::uint8_t byte) {
    static const std::array<float, 256> table = make_table();
    return table[byte];
}

}  // namespace vantrel_core::look
