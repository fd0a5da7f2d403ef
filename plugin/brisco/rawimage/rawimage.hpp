#pragma once
// The decoded raw image every format decoder fills: samples and geometry, the sensor layout,
// levels, white balance, colour matrices, areas and orientation, with a copy of the camera
// definition. The constructors apply the definition's levels and areas.
#include "brisco/camera/camera.hpp"
#include "brisco/cfa.hpp"
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"
#include "brisco/rawimage/blacklevel.hpp"
#include "brisco/rawimage/white_level.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include "brisco/sample_buffer.hpp"

#include <variant>
#include <vector>

namespace brisco {

// width x height x cpp samples, row after row, the samples of a pixel side by side.
struct RawImageData {
    std::variant<SampleBuffer<std::uint16_t>, SampleBuffer<float>> samples;

    bool is_integer() const { return samples.index() == 0; }
    const SampleBuffer<std::uint16_t>* integer() const { return std::get_if<0>(&samples); }
    const SampleBuffer<float>* floating() const { return std::get_if<1>(&samples); }
    std::size_t size() const {
        return std::visit([](const auto& v) { return v.size(); }, samples);
    }
    friend bool operator==(const RawImageData&, const RawImageData&) = default;
};

struct RawPhotometricInterpretation {
    enum class Kind { BlackIsZero, Cfa, LinearRaw };
    Kind kind = Kind::BlackIsZero;
    // The layout, for Kind::Cfa.
    CfaConfig cfa;

    static RawPhotometricInterpretation black_is_zero() { return {Kind::BlackIsZero, {}}; }
    static RawPhotometricInterpretation mosaic(CfaConfig config) { return {Kind::Cfa, std::move(config)}; }
    static RawPhotometricInterpretation linear_raw() { return {Kind::LinearRaw, {}}; }
    friend bool operator==(const RawPhotometricInterpretation&, const RawPhotometricInterpretation&) = default;
};

// 0 to 7 stand for the EXIF orientations 1 to 8; 8 for none known.
enum class Orientation : std::uint8_t {
    Normal = 0,
    HorizontalFlip = 1,
    Rotate180 = 2,
    VerticalFlip = 3,
    Transpose = 4,
    Rotate90 = 5,
    Transverse = 6,
    Rotate270 = 7,
    Unknown = 8,
};
Orientation orientation_from_exif(std::uint32_t value);

struct RawImage {
    Camera camera;
    std::string make, model, clean_make, clean_model;
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t cpp = 1;
    std::size_t bps = 16;
    std::array<float, 4> wb_coeffs{};
    RawImageData data;
    RawPhotometricInterpretation photometric;
    Blacklevel blacklevel;
    WhiteLevel whitelevel;
    std::vector<Rect> blackareas;
    std::optional<Rect> active_area;
    std::optional<Rect> crop_area;
    ColorMatrices color_matrix;
    std::array<std::array<float, 3>, 4> xyz_to_cam{};
    Orientation orientation = Orientation::Normal;
    std::optional<std::size_t> rotation_width;

    // For integer-sample decoders; `image.width` counts samples per row (pixels x cpp).
    static BriscoResult<RawImage> create(Camera camera, PixU16 image, std::size_t cpp, std::array<float, 4> wb_coeffs,
                                         RawPhotometricInterpretation photometric,
                                         std::optional<Blacklevel> blacklevel, std::optional<WhiteLevel> whitelevel,
                                         bool dummy);
    // For decoders holding integer or float samples; `width` counts samples per row.
    static BriscoResult<RawImage> new_full(Camera camera, RawImageData data, std::size_t width, std::size_t height,
                                           std::size_t cpp, std::array<float, 4> wb_coeffs,
                                           RawPhotometricInterpretation photometric,
                                           std::optional<Blacklevel> blacklevel,
                                           std::optional<WhiteLevel> whitelevel, bool dummy);
};

}  // namespace brisco
