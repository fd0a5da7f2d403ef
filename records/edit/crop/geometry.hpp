#pragma once
// The shared geometry of a crop: the aspect choices, the turned photo's bounding box, the test
// whether a rect lies inside the turned photo and the largest scaled rect that does.
#include "records/edit/geometry.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace vantrel_core::edit::crop {

struct AspectChoice {
    std::string_view label;
    float ratio;  // long side over short side; 0 for the photo's own
};

inline constexpr std::array<AspectChoice, 8> aspect_choices{{
    {"Original", 0.0f},
    {"1 : 1", 1.0f / 1.0f},
    {"5 : 4", 5.0f / 4.0f},
    {"7 : 5", 7.0f / 5.0f},
    {"3 : 2", 3.0f / 2.0f},
    {"4 : 3", 4.0f / 3.0f},
    {"16 : 9", 16.0f / 9.0f},
    {"16 : 10", 16.0f / 10.0f},
}};

// Width over height of the crop's aspect choice, inverted for portrait; none when the choice
// is past the table. Ignores `locked`.
std::optional<float> target_ratio(const Crop& crop);
// The ratio when the crop enforces one (locked, with a choice in the table).
std::optional<float> enforced_ratio(const Crop& crop);

// The crop angle in radians and the whole-pixel centre the photo turns about.
float angle_radians(const Crop& crop);
Pair turn_centre(const Crop& crop);
// (x, y) turned by `radians` about `centre`.
Pair turn_point(Pair point, float radians, Pair centre);

// The box bounding the photo turned by the crop angle.
Rect rotated_bounds(const Crop& crop);
// Each corner of `rect`, turned back, lies on the photo within 0.01 pixel.
bool inside_rotated_image(const Crop& crop, const Rect& rect);
// `rect` when it lies inside the turned photo, else its largest scaled copy that does.
Rect fits_rotated_image(const Crop& crop, const Rect& rect);

// `rect` moved along each axis so that it starts no lower than `bounds` and ends no higher.
Rect shifted_into(const Rect& rect, const Rect& bounds);
Rect centred_rect(Pair centre, float width, float height);

}  // namespace vantrel_core::edit::crop
