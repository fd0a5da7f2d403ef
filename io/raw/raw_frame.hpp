#pragma once
// The program's own RAW input, built from the plug-in's decode record and owned by the program,
// and what a successful decode hands back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "records/edit/edit.hpp"
#include "engine/raw/raw_input.hpp"

namespace vantrel_io::raw {

// The engines, in the fixed order they are always considered: brisco, then apple.
using RawEngine = vantrel_core::edit::RawEngine;
inline constexpr std::array<RawEngine, 2> engine_order{RawEngine::Brisco, RawEngine::Apple};

// "VANTReL" or "Apple".
std::string_view display_name(RawEngine engine);

struct Area {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Area&) const = default;
};

// Colour indices as the plug-in gives them: 0 red, 1 green, 2 blue.
struct Bayer {
    std::array<std::uint8_t, 4> colors{};
    bool operator==(const Bayer&) const = default;
};
struct XTrans {
    std::array<std::uint8_t, 36> colors{};
    bool operator==(const XTrans&) const = default;
};
struct Linear {
    bool operator==(const Linear&) const = default;
};
using CfaLayout = std::variant<Bayer, XTrans, Linear>;

struct RawFrame {
    std::vector<std::uint16_t> samples;
    Area crop_area;
    Area active_area;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::array<float, 3> black_levels{0, 0, 0};
    float white_level = 0;
    std::array<float, 3> white_balance{1, 1, 1};
    std::array<float, 9> color_matrix{};
    CfaLayout cfa = Bayer{};
    std::uint8_t orientation = 0;  // the Exif orientation code minus one
    std::string make;
    std::string model;
    std::optional<std::uint32_t> iso;
    std::optional<float> f_number;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> exposure_time;
    std::optional<float> focal_length;
    std::optional<float> exposure_bias;
    std::uint32_t bits_per_sample = 0;

    bool is_linear() const { return std::holds_alternative<Linear>(cfa); }
};

struct DecodedRaw {
    std::optional<std::pair<double, double>> as_shot_white;  // kelvin, tint
    RawFrame frame;
    RawEngine engine = RawEngine::Brisco;
};

// The engine's view of the frame with every field but the samples, which callers move in and
// out with swap so that the sensor data is never copied.
irisel::raw::RawInput sensor_input(const RawFrame& frame);

// RawInput::from_decoded: the as-shot white point of the frame's matrix and multipliers.
std::optional<std::pair<double, double>> as_shot_white(const RawFrame& frame);

}  // namespace vantrel_io::raw
