#pragma once
// The brush size as the Size slider shows it: the slider keeps the size in units of 0.2 % of the
// photo's longer side; while that side is known the user reads and types pixels instead.
#include <string>
#include <string_view>

namespace vantrel::ui::masks {

inline constexpr double brush_unit = 0.002;  // of the longer side, per unit of brush size

// The pixels a size covers, rounded half away from zero.
double brush_pixels(double size, double long_side);

// "px" while the longer side is known, else nothing.
std::string brush_size_unit(double long_side);
// The number shown for a size: pixels while the longer side is known, else the size itself.
std::string brush_size_number(double size, double long_side);
// The slider's value text beside its caption: "480 px"; empty (the slider's own) without a side.
std::string brush_size_note(double size, double long_side);
// A typed number back to a size: pixels while the side is known. Text that is no number is 0.
double brush_size_from_text(std::string_view text, double long_side);

}  // namespace vantrel::ui::masks
