#pragma once
// Masks of an edit: the shape, the paint operations and the adjustments applied through them.
#include "core/edit/develop_parameters.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vantrel_core::edit {

// Adjustments of one mask; contrast and saturation are offsets (0 = neutral) here.
struct LocalAdjustments {
    float exposure = 0.0f;
    float highlights = 0.0f;
    float shadows = 0.0f;
    float brightness = 0.0f;
    float contrast = 0.0f;
    float temperature = 0.0f;
    float tint = 0.0f;
    float saturation = 0.0f;
    float vibrance = 0.0f;
    float clarity = 0.0f;
    bool color_shift = true;
    float hue_shift = 0.0f;
    float hue_center = 29.0f;
    float hue_range = 60.0f;
    bool operator==(const LocalAdjustments&) const = default;
};

struct MaskShape {
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    struct Whole {
        bool operator==(const Whole&) const = default;
    };
    struct Linear {
        Pair start{};
        Pair end{};
        bool operator==(const Linear&) const = default;
    };
    struct Radial {
        Pair center{};
        Pair radius{};
        float rotation = 0.0f;  // radians
        float feather = 0.0f;
        bool operator==(const Radial&) const = default;
    };
    // The variant's index is the shape's kind in the mask shaders (0 to 3).
    std::variant<Empty, Whole, Linear, Radial> value;

    bool is_empty() const { return std::holds_alternative<Empty>(value); }
    bool operator==(const MaskShape&) const = default;
};

enum class MaskKind : std::uint8_t { Linear, Radial, Brush, Subject, Background };

// A brush stroke; points run from 0 to 65535 across the photo's width and down its height.
struct Stroke {
    float radius = 0.0f;
    float hardness = 0.0f;
    float flow = 0.0f;
    bool erase = false;
    std::vector<std::array<std::uint16_t, 2>> points;
    bool operator==(const Stroke&) const = default;
};

// A soft mask image that replaces the whole layer: width × height grey bytes, row by row.
struct Fill {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Fill&) const = default;
};

struct PaintOp {
    std::variant<Stroke, Fill> value;
    bool operator==(const PaintOp&) const = default;
};

struct Mask {
    std::uint64_t id = 0;
    std::string name;
    MaskKind kind = MaskKind::Brush;
    bool visible = true;
    bool invert = false;
    float opacity = 1.0f;
    MaskShape shape;
    LocalAdjustments adjust;
    // Shared between copies of an edit (history steps); oldest first.
    std::vector<std::shared_ptr<const PaintOp>> paint;

    // Paint operations compare by content, not by the shared pointer.
    bool operator==(const Mask& other) const;
};

}  // namespace vantrel_core::edit
