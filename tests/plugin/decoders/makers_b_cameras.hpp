/*
 * Holds the camera definitions for the smaller makers' decoders as one TOML string, which
 * makers_b::cameras() turns into a database. A decoder finds its row by the make and model
 * recorded in the file, so the fixtures must write these strings exactly. The clean names are what
 * images and metadata report instead.
 */
#pragma once
// The test cameras of the smaller makers' decoders (tests and fuzz target).
#include <string_view>

namespace makers_b {

// Several rows exist for one edge case. TEST LE2 carries two hints close to "little-endian" but
// not equal to it, so a loose comparison would show. The JPEG TEST row fixes the size at 4 x 2,
// which matches eight-sample test data, and moves the data offset by 4. ERF XTRANS has a 36-letter
// pattern, a 6 x 6 tile instead of 2 x 2. KDC NOWHITE and both TFR rows give no white point.
// Changing a value here changes what the tests expect.
inline constexpr std::string_view CAMERAS = R"(
[[cameras]]
make = "ARRI"
model = "TEST BE"
clean_make = "ARRI"
clean_model = "Test BE"
color_pattern = "GRBG"
whitepoint = 4095

[[cameras]]
make = "ARRI"
model = "TEST LE"
clean_make = "ARRI"
clean_model = "Test LE"
color_pattern = "GRBG"
whitepoint = 4095
hints = ["little-endian"]

[[cameras]]
make = "ARRI"
model = "TEST LE2"
clean_make = "ARRI"
clean_model = "Test LE2"
color_pattern = "GRBG"
whitepoint = 4095
hints = ["little-endian-ish", "little_endian"]

[[cameras]]
make = "Minolta Co., Ltd."
model = "MRW TEST"
clean_make = "Minolta"
clean_model = "MRW Test"
color_pattern = "RGGB"
whitepoint = 4095

[[cameras]]
make = "Minolta Co., Ltd."
model = "MRW SWAPPED"
clean_make = "Minolta"
clean_model = "MRW Swapped"
color_pattern = "GBRG"
whitepoint = 4095
hints = ["swapped_wb"]

[[cameras]]
make = "Konica Minolta Photo Imaging, Inc."
model = "JPEG TEST"
clean_make = "Minolta"
clean_model = "JPEG Test"
color_pattern = "RGGB"
whitepoint = 65535
raw_width = 4
raw_height = 2
params = { offset_corr = 4 }

[[cameras]]
make = "Hasselblad"
model = "TFR TEST"
clean_make = "Hasselblad"
clean_model = "TFR Test"
color_pattern = "RGGB"
crop_area = [8, 8, 8, 8]

[[cameras]]
make = "Hasselblad"
model = "TFR PLAIN"
clean_make = "Hasselblad"
clean_model = "TFR Plain"
color_pattern = "RGGB"
hints = ["uncompressed"]

[[cameras]]
make = "Kodak"
model = "DCR TEST"
clean_make = "Kodak"
clean_model = "DCR Test"
color_pattern = "GRBG"
whitepoint = 4095

[[cameras]]
make = "KODAK"
model = "DCS TEST"
clean_make = "Kodak"
clean_model = "DCS Test"
color_pattern = "GRBG"
whitepoint = 4095

[[cameras]]
make = "EASTMAN KODAK COMPANY"
model = "KDC TEST"
clean_make = "Kodak"
clean_model = "KDC Test"
color_pattern = "GRBG"
whitepoint = 4095

[[cameras]]
make = "EASTMAN KODAK COMPANY"
model = "KDC EASYSHARE"
clean_make = "Kodak"
clean_model = "KDC EasyShare"
color_pattern = "GRBG"
whitepoint = 4095
hints = ["easyshare_offset_hack"]

[[cameras]]
make = "EASTMAN KODAK COMPANY"
model = "KDC NOWHITE"
clean_make = "Kodak"
clean_model = "KDC NoWhite"
color_pattern = "GRBG"

[[cameras]]
make = "EASTMAN KODAK COMPANY"
model = "KODAK DC50"
clean_make = "Kodak"
clean_model = "DC50"
color_pattern = "GRBG"
whitepoint = 4095
raw_width = 8
raw_height = 4

[[cameras]]
make = "EASTMAN KODAK COMPANY"
model = "KODAK DC120"
clean_make = "Kodak"
clean_model = "DC120"
color_pattern = "GRBG"
whitepoint = 4095

[[cameras]]
make = "SEIKO EPSON CORP."
model = "ERF TEST"
clean_make = "Epson"
clean_model = "ERF Test"
color_pattern = "RGGB"
whitepoint = 4095

[[cameras]]
make = "SEIKO EPSON CORP."
model = "ERF XTRANS"
clean_make = "Epson"
clean_model = "ERF XTrans"
color_pattern = "GGRGGBGGBGGRBRGRBGGGBGGRGGRGGBRBGBRG"
whitepoint = 4095

[[cameras]]
make = "Mamiya-OP Co.,Ltd."
model = "MEF TEST"
clean_make = "Mamiya"
clean_model = "MEF Test"
color_pattern = "RGGB"
whitepoint = 4095

[[cameras]]
make = "Leaf"
model = "MOS TEST"
clean_make = "Leaf"
clean_model = "MOS Test"
color_pattern = "RGGB"
whitepoint = 65535
)";

}  // namespace makers_b
