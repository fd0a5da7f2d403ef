#pragma once
// Shared pieces of the tests of the smaller makers' decoders: a camera database with the test
// cameras they need, and TIFF files whose raw data runs to the end of the file.
#include "brisco/camera/camera_db.hpp"
#include "plugin/decoders/makers_b_cameras.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/registry.hpp"
#include "fixtures/tiff_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace makers_b {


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

// The metadata names the camera as the image does: the camera definition's display names.
inline void expect_named_metadata(const std::vector<std::uint8_t>& bytes) {
    const auto file = brisco::RawSource::from_vec(bytes);
    auto d = decoder_of(file);
    ASSERT_TRUE(d) << d.error().message();
    auto image = (*d)->raw_image(file, {}, true);
    ASSERT_TRUE(image) << image.error().message();
    auto metadata = (*d)->raw_metadata(file, {});
    ASSERT_TRUE(metadata) << metadata.error().message();
    EXPECT_FALSE(metadata->make.empty());
    EXPECT_EQ(metadata->make, image->clean_make);
    EXPECT_EQ(metadata->model, image->clean_model);
}

}  // namespace makers_b
