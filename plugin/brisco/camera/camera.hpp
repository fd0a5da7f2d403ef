#pragma once
// One camera definition of the camera database: names, colour matrices, sensor layout, levels,
// areas, format quirks (hints) and decoder parameters.
#include "brisco/camera/illuminant.hpp"
#include "brisco/cfa.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/value.hpp"
#include "brisco/rawimage/blacklevel.hpp"
#include "brisco/rawimage/white_level.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace brisco {

// A decoder parameter as the database wrote it; arrays, tables and dates keep their TOML text.
struct OtherParam {
    std::string toml;
    friend bool operator==(const OtherParam&, const OtherParam&) = default;
};
using ParamValue = std::variant<std::int64_t, double, bool, std::string, OtherParam>;

struct Camera {
    std::string make;
    std::string model;
    std::string mode;
    std::string clean_make;
    std::string clean_model;
    std::optional<std::string> remark;
    ColorMatrices color_matrix;
    Cfa color_pattern;
    std::vector<std::uint8_t> plane_color{0, 1, 2};
    std::optional<std::vector<std::uint32_t>> whitepoint;
    std::optional<std::vector<std::uint32_t>> blackpoint;
    // First row and height; first column and width.
    std::optional<std::array<std::uint64_t, 2>> blackareah;
    std::optional<std::array<std::uint64_t, 2>> blackareav;
    // Margins in pixels: left, top, right, bottom.
    std::optional<std::array<std::uint64_t, 4>> active_area;
    std::optional<std::array<std::uint64_t, 4>> crop_area;
    std::uint64_t filesize = 0;
    std::uint64_t raw_width = 0;
    std::uint64_t raw_height = 0;
    std::uint64_t highres_width = std::numeric_limits<std::uint64_t>::max();
    std::optional<std::uint64_t> bps;
    std::uint64_t real_bps = 16;
    std::array<formats::tiff::Rational, 2> default_scale{formats::tiff::Rational{1, 1}, formats::tiff::Rational{1, 1}};
    formats::tiff::Rational best_quality_scale{1, 1};
    std::vector<std::string> hints;
    std::map<std::string, ParamValue> params;
    // A matrix block the database never fills; all zero.
    std::array<std::array<float, 3>, 4> xyz_to_cam{};

    bool has_hint(std::string_view name) const;
    // The sensor layout: a 2 x 2 pattern of more than two colours, or a 6 x 6 pattern.
    BriscoResult<CfaConfig> cfa() const;
    // `blackpoint` as levels for cpp samples per pixel ("Invalid blacklevel data").
    BriscoResult<std::optional<Blacklevel>> black_level(std::size_t cpp) const;
    // `whitepoint` as levels for cpp samples per pixel ("Invalid whitelevel data").
    BriscoResult<std::optional<WhiteLevel>> white_level(std::size_t cpp) const;

    friend bool operator==(const Camera&, const Camera&) = default;
};

}  // namespace brisco
