#pragma once
// Shared pieces of the tests of the smaller makers' decoders: a camera database with the test
// cameras they need, and TIFF files whose raw data runs to the end of the file.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/registry.hpp"
#include "fixtures/tiff_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace makers_b {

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

inline const brisco::CameraDb& cameras() {
    static const brisco::CameraDb db = brisco::CameraDb::build_from(CAMERAS);
    return db;
}

inline std::vector<std::uint8_t> to_bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A TIFF file whose directories `make(offset)` builds, followed by `tail` at `offset`, which is
// where the file's directories end.
inline std::vector<std::uint8_t> tiff_with_tail(const std::function<fixtures::TiffFile(std::uint32_t)>& make,
                                                const std::vector<std::uint8_t>& tail) {
    const std::size_t len = make(0).build().bytes.size();
    auto bytes = make(static_cast<std::uint32_t>(len)).build().bytes;
    if (bytes.size() != len) ADD_FAILURE() << "the directories changed size with the offset";
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

inline brisco::decoders::DecoderResult decoder_of(const brisco::RawSource& file) {
    return brisco::decoders::get_decoder(file, cameras());
}

// The text of a failed result, or "ok".
template <class R>
std::string outcome(const R& r) {
    return r ? std::string("ok") : r.error().message();
}

inline void expect_wb(const std::array<float, 4>& got, std::array<float, 4> want) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "coefficient " << i << " is " << got[i];
        else
            EXPECT_FLOAT_EQ(got[i], want[i]) << "coefficient " << i;
    }
}

inline const std::uint16_t* samples(const brisco::RawImage& img) { return img.data.integer()->data(); }

}  // namespace makers_b
