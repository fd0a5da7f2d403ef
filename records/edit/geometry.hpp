#pragma once
// Lens corrections, the crop and the heal spots of an edit.
#include "records/edit/develop_parameters.hpp"

#include <cstdint>
#include <optional>

namespace vantrel_core::edit {

// Manual lens corrections on a percentage scale (0 = no change).
struct LensSliders {
    float distortion = 0.0f;
    float red = 0.0f;
    float blue = 0.0f;
    float vignetting = 0.0f;
    float vertical = 0.0f;
    float horizontal = 0.0f;
    bool operator==(const LensSliders&) const = default;
};

struct LensEdit {
    bool profile = true;
    LensSliders sliders;
    bool operator==(const LensEdit&) const = default;
};

// Every key of a rectangle is required in JSON; the values here are the default crop's.
struct Rect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 1.0f;
    float y1 = 1.0f;
    bool operator==(const Rect&) const = default;
};

// A handle drag in progress on the crop rectangle, in the turned frame's pixels.
struct CropDrag {
    std::uint8_t handle = 0;  // 0-7 corners and edges clockwise from top-left, 8 the whole rect
    Rect start_rect;
    Pair start_point{0.0f, 0.0f};
    bool operator==(const CropDrag&) const = default;
};

// Every key of a crop is required in JSON; the values here are the identity crop in unit
// coordinates, which an edit without a crop holds. The rectangle lives in the frame of the
// photo turned about its centre by quarter × 90 + straighten degrees.
struct Crop {
    Rect rect;
    Pair image{1.0f, 1.0f};
    std::uint64_t aspect = 0;  // index of the aspect-ratio choice
    bool locked = true;
    bool portrait = false;
    std::uint8_t quarter = 0;  // quarter turns
    float straighten = 0.0f;   // degrees

    // Kept in memory only, never serialised.
    std::optional<CropDrag> drag;
    // The rect when the straightening angle last began to change: refitted from while it changes.
    std::optional<Rect> straighten_base;

    // The serialised fields only, floats by value.
    bool operator==(const Crop& other) const;

    // No turn and a rectangle that is the whole image, compared exactly.
    bool is_identity() const;

    // Geometry (records/edit/crop, library vantrel_crop).
    // Reshapes the rect to the aspect choice when it is locked and the choice has a ratio.
    void apply_aspect();
    void toggle_portrait();
    // The crop carried over to a photo decoded at another size.
    Crop rescaled(std::uint32_t width, std::uint32_t height) const;

    // The editor's crop tool: an aspect choice (negative counts as 0), the lock switch, the
    // straightening angle (false when ignored) and a quarter turn by +1 or -1.
    void choose_aspect(std::int64_t choice);
    void set_locked(bool on);
    bool set_straighten(float degrees);
    void turn(int direction);

    // Handle dragging: the start rect moved by (dx, dy) within `bounds`, keeping ratio `r`
    // (width over height) when `enforced`; blind to the photo's turned outline.
    static Rect move_handle(const Rect& start, std::uint8_t handle, bool enforced, const Rect& bounds, float dx,
                            float dy, float r);
    void begin_drag(std::uint8_t handle, Pair point);
    // Follows the pointer of the drag in progress; true when the rect changed.
    bool drag_to(float x, float y);
    void end_drag() { drag.reset(); }
};

enum class HealMode : std::uint8_t { Heal, Clone };

struct HealSpot {
    Pair center{0.5f, 0.5f};
    Pair source{0.5f, 0.5f};
    float radius = 0.01f;
    float feather = 0.5f;
    float opacity = 1.0f;
    HealMode mode = HealMode::Heal;
    bool operator==(const HealSpot&) const = default;
};

// The crop leaves the photo as it is: no turn, no straightening, the whole image.
inline bool is_whole_photo(const Crop& crop) {
    return crop.quarter == 0 && crop.straighten == 0 && crop.rect.x0 == 0 && crop.rect.y0 == 0 &&
           crop.rect.x1 == crop.image[0] && crop.rect.y1 == crop.image[1];
}

}  // namespace vantrel_core::edit
