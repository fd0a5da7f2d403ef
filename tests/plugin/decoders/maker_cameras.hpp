/*
 * Supplies a small camera database, written as TOML text, and a helper that wraps bytes as a raw
 * source. Tests pass both to a decoder, so their results depend on these rows and not on the
 * shipped database. The text is parsed on first use and then shared by later calls.
 */
#pragma once
// Camera rows the Olympus, Pentax, Samsung and QuickTake tests decode with: made-up models
// whose definitions exercise the hints, modes and patterns these decoders read.
#include "brisco/camera/camera_db.hpp"
#include "brisco/rawsource.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace maker_test {

// Rows differ in what they leave out. E-T0 has no colour pattern, so the file must supply one.
// E-T1 has a "highres" mode for widths from 40, while E-T3 sets a limit of 20 without such a mode,
// which makes a 20-pixel-wide file fail.
inline constexpr std::string_view CAMERAS = R"(
[[cameras]]
make = "OLYMPUS IMAGING CORP."
model = "E-T0"
clean_make = "Olympus"
clean_model = "E-T0"
whitepoint = 4095

[[cameras]]
make = "OLYMPUS IMAGING CORP."
model = "E-T1"
clean_make = "Olympus"
clean_model = "E-T1"
color_pattern = "RGGB"
whitepoint = 4095
highres_width = 40
[[cameras.modes]]
mode = "highres"
color_pattern = "BGGR"
whitepoint = 3000

[[cameras]]
make = "OLYMPUS IMAGING CORP."
model = "E-T2"
clean_make = "Olympus"
clean_model = "E-T2"
color_pattern = "GRBG"
whitepoint = 4095
hints = ["interlaced"]

[[cameras]]
make = "OLYMPUS IMAGING CORP."
model = "E-T3"
clean_make = "Olympus"
clean_model = "E-T3"
color_pattern = "RGGB"
whitepoint = 4095
highres_width = 20

[[cameras]]
make = "PENTAX Corporation"
model = "PENTAX K-T"
clean_make = "Pentax"
clean_model = "K-T"
color_pattern = "RGGB"
whitepoint = 4095

[[cameras]]
make = "PENTAX Corporation"
model = "PENTAX K-L"
clean_make = "Pentax"
clean_model = "K-L"
whitepoint = 4095

[[cameras]]
make = "SAMSUNG"
model = "NX-T"
clean_make = "Samsung"
clean_model = "NX-T"
color_pattern = "RGGB"
whitepoint = 4095

[[cameras]]
make = "SAMSUNG"
model = "NX-LE"
clean_make = "Samsung"
clean_model = "NX-LE"
color_pattern = "RGGB"
whitepoint = 4095
hints = ["little_endian"]

[[cameras]]
make = "Apple"
model = "QuickTake 100"
clean_make = "Apple"
clean_model = "QuickTake 100"
color_pattern = "GRBG"
whitepoint = 255

[[cameras]]
make = "Apple"
model = "QuickTake 150"
clean_make = "Apple"
clean_model = "QuickTake 150"
color_pattern = "GRBG"
whitepoint = 255
)";

// The database is a function-local static: built once, on the first call, so the reference stays
// valid for later tests.
inline const brisco::CameraDb& cameras() {
    static const brisco::CameraDb db = brisco::CameraDb::build_from(CAMERAS);
    return db;
}

inline brisco::RawSource source(std::vector<std::uint8_t> bytes) { return brisco::RawSource::from_vec(std::move(bytes)); }

}  // namespace maker_test
