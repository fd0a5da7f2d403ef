#pragma once
// The global adjustments of an edit, as the engine's develop stage takes them, with their
// defaults. The engine, the edit model and the serialisation share this one definition.
#include "records/edit/debug_form.hpp"
#include "records/json/error.hpp"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace irisel {
class Lut;  // a film look, owned by the engine
}

namespace vantrel_core::json {
class TextReader;
class Value;
class Writer;
}  // namespace vantrel_core::json

namespace vantrel_core::edit {

// Two 32-bit floats (x, y), as curve points, positions, radii and sizes are held.
using Pair = std::array<float, 2>;

// The points of one tone curve, in the order given; nothing sorts or merges them.
struct CurvePoints {
    std::vector<Pair> points;

    static CurvePoints identity() { return CurvePoints{{Pair{0.0f, 0.0f}, Pair{1.0f, 1.0f}}}; }
    bool operator==(const CurvePoints&) const = default;
};

struct ToneCurve {
    CurvePoints master = CurvePoints::identity();
    CurvePoints red = CurvePoints::identity();
    CurvePoints green = CurvePoints::identity();
    CurvePoints blue = CurvePoints::identity();

    static ToneCurve defaults() { return {}; }
    // True when some point of some curve has x different from y (a NaN counts as different).
    bool bends() const;
    bool operator==(const ToneCurve&) const = default;
};

// Hue, saturation and luminance of eight bands: red, orange, yellow, green, aqua, blue,
// purple, magenta.
struct ColorBands {
    std::array<float, 8> hue{};
    std::array<float, 8> saturation{};
    std::array<float, 8> luminance{};

    bool operator==(const ColorBands&) const = default;
};

// The 32-bit float nearest to 10^6 / 6504 (a reference white of 6504 K, in mired).
inline constexpr float default_white_reference = 153.7515411376953f;

struct DevelopParameters {
    float temperature = 0.0f;
    float white_reference = default_white_reference;
    float tint = 0.0f;
    float exposure = 0.0f;
    float brightness = 0.0f;
    float contrast = 1.0f;
    float highlights = 0.0f;
    float shadows = 0.0f;
    float gamma = 1.0f;
    ToneCurve tone_curve;
    float saturation = 1.0f;
    float vibrance = 0.0f;
    float color_depth = 0.0f;
    float blue_depth = 0.0f;
    float hue_shift = 0.0f;
    float hue_center = 29.0f;
    float hue_range = 60.0f;
    ColorBands color_bands;
    float clarity = 0.0f;
    float dehaze = 0.0f;
    float vignette_amount = 0.0f;
    float vignette_midpoint = 0.5f;
    float vignette_feather = 0.5f;
    std::array<float, 4> vignette_frame{0.0f, 0.0f, 1.0f, 1.0f};
    float vignette_rotation = 0.0f;
    float grain_amount = 0.0f;
    float grain_size = 1.5f;
    // Attached for rendering only; never serialised. Compared by identity.
    std::shared_ptr<const irisel::Lut> look;

    static DevelopParameters defaults() { return {}; }

    // Writes `key` and the record's object into the object being written (the look never).
    void to_json(json::Writer& out, std::string_view key) const;
    // The same entry inside an edit's one-line form (a compact writer), the thumbnail cache
    // key: no white space, floats in their shortest 32-bit text, non-finite ones as null.
    void to_compact_json(json::Writer& out, std::string_view key) const;
    // Reads one record at the reader's position; missing keys take the defaults above.
    static json::Result<DevelopParameters> from_json(json::TextReader& in);
    // The history form: puts `key` and the record's object value (floats widened to 64 bits)
    // into an object value, replacing what the key held.
    void to_value(json::Value& object, std::string_view key) const;
    static json::Result<DevelopParameters> from_value(json::Value value);

    // The top record layered over the base: sums, products and clamps key by key.
    static DevelopParameters layered_on(const DevelopParameters& base, const DevelopParameters& top);

    // Exact comparison: floats by value (0.0 equals -0.0, NaN equals nothing), the look by identity.
    bool operator==(const DevelopParameters&) const = default;
};

}  // namespace vantrel_core::edit

// Diagnostic forms for trace-level log lines (records_debug.cpp). Declared with the records, so
// that every place that stores them as stage parameters prints them alike.
namespace vantrel_core::edit {
void debug(DebugOut& out, const CurvePoints& curve);
void debug(DebugOut& out, const ToneCurve& curve);
void debug(DebugOut& out, const ColorBands& bands);
void debug(DebugOut& out, const DevelopParameters& p);
}  // namespace vantrel_core::edit

template <>
struct fmt::formatter<vantrel_core::edit::CurvePoints> : vantrel_core::edit::DebugFormatter<vantrel_core::edit::CurvePoints> {};
template <>
struct fmt::formatter<vantrel_core::edit::ToneCurve> : vantrel_core::edit::DebugFormatter<vantrel_core::edit::ToneCurve> {};
template <>
struct fmt::formatter<vantrel_core::edit::ColorBands> : vantrel_core::edit::DebugFormatter<vantrel_core::edit::ColorBands> {};
template <>
struct fmt::formatter<vantrel_core::edit::DevelopParameters>
    : vantrel_core::edit::DebugFormatter<vantrel_core::edit::DevelopParameters> {};
