#pragma once
// Preparation of repaired sensor data for GPU development: the oriented crop cut into blocks of
// at most 512 × 512 output pixels, each with a padded CFA block and its uniform record.
#include <array>
#include <cstdint>
#include <expected>
#include <vector>

#include "engine/errors.hpp"
#include "engine/raw/highlights/highlights.hpp"
#include "engine/raw/raw_input.hpp"

namespace irisel::raw {

inline constexpr std::uint32_t kBlockSize = 512;
inline constexpr std::int64_t kBlockMargin = 18;
inline constexpr std::int32_t kPlaneElements = 564 * 564;  // 318096

// Shared byte for byte with the development shaders' uniform block.
struct Block {
    std::array<std::int32_t, 4> size;
    std::array<std::int32_t, 4> dest;
    std::array<std::int32_t, 4> map_x;
    std::array<std::int32_t, 4> map_y;
    std::array<float, 4> black;
    std::array<float, 4> wb;
    std::array<float, 4> levels;
    std::array<float, 4> clip;
    std::array<std::int32_t, 4> place;
    std::array<float, 4> grid;
    std::array<float, 4> rgb_cam0;
    std::array<float, 4> rgb_cam1;
    std::array<float, 4> rgb_cam2;
    std::array<std::int32_t, 4> misc;
};
static_assert(sizeof(Block) == 224);

struct PreparedBlock {
    // padded_width × padded_height, row-major: the sensor's own 16-bit samples, half the fresh
    // memory of wider values on the way to the GPU.
    std::vector<std::uint16_t> cfa_data;
    std::uint32_t dest_x = 0, dest_y = 0, dest_width = 0, dest_height = 0;
    std::int64_t origin_x = 0, origin_y = 0;
    std::uint64_t tile = 0;
    std::int32_t padded_width = 0, padded_height = 0;
    std::array<std::int32_t, 3> map_x{};
    std::array<std::int32_t, 3> map_y{};
    Block uniform{};
};

struct PreparedRaw {
    std::vector<PreparedBlock> blocks;
    highlights::RatioGrid ratio_grid;
    std::array<std::array<std::int32_t, 2>, 72> allhex{};
    std::uint32_t width = 0, height = 0;
    SensorLayout layout = SensorLayout::Bayer;
    std::array<std::uint8_t, 36> cfa{};
};

struct XTransTables {
    std::array<std::array<std::int32_t, 2>, 72> allhex{};
    std::array<std::int32_t, 2> solitary_green{0, 0};  // column, row
};
XTransTables xtrans_tables(const std::array<std::uint8_t, 36>& pattern);

// RawDevelop::prepare. The input must already be repaired; it is not changed.
std::expected<PreparedRaw, RawError> prepare(const RawInput& input);

}  // namespace irisel::raw
