#pragma once
// Exif tags: the pair of an IFD context and a tag number, with names, units and defaults.
#include "io/exif/value.hpp"

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel_io::exif {

enum class Context : std::uint8_t { tiff, exif, gps, interop };

struct Tag {
    Context context = Context::tiff;
    std::uint16_t number = 0;
    auto operator<=>(const Tag&) const = default;
};

namespace tags {
inline constexpr Tag image_description{Context::tiff, 270};
inline constexpr Tag make{Context::tiff, 271};
inline constexpr Tag model{Context::tiff, 272};
inline constexpr Tag orientation{Context::tiff, 274};
inline constexpr Tag x_resolution{Context::tiff, 282};
inline constexpr Tag y_resolution{Context::tiff, 283};
inline constexpr Tag resolution_unit{Context::tiff, 296};
inline constexpr Tag software{Context::tiff, 305};
inline constexpr Tag date_time{Context::tiff, 306};
inline constexpr Tag artist{Context::tiff, 315};
inline constexpr Tag copyright{Context::tiff, 33432};
inline constexpr Tag exposure_time{Context::exif, 33434};
inline constexpr Tag f_number{Context::exif, 33437};
inline constexpr Tag exposure_program{Context::exif, 34850};
inline constexpr Tag photographic_sensitivity{Context::exif, 34855};
inline constexpr Tag date_time_original{Context::exif, 36867};
inline constexpr Tag exposure_bias_value{Context::exif, 37380};
inline constexpr Tag metering_mode{Context::exif, 37383};
inline constexpr Tag flash{Context::exif, 37385};
inline constexpr Tag focal_length{Context::exif, 37386};
inline constexpr Tag maker_note{Context::exif, 37500};
inline constexpr Tag white_balance{Context::exif, 41987};
inline constexpr Tag focal_length_in_35mm_film{Context::exif, 41989};
inline constexpr Tag body_serial_number{Context::exif, 42033};
inline constexpr Tag lens_make{Context::exif, 42035};
inline constexpr Tag lens_model{Context::exif, 42036};
}  // namespace tags

// The tag's name ("ExposureTime"), empty for a tag the reader doesn't know.
std::string_view tag_name(Tag tag);
// The value a missing tag stands for, when the standard gives one.
std::optional<Value> tag_default(Tag tag);

}  // namespace vantrel_io::exif
