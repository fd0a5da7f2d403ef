// A synthetic DNG through the real RAW plug-in, developed on the GPU: the whole opening path.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/photo/photo.hpp"
#include "core/photo/photo_size.hpp"
#include "engine/gpu_fixture.hpp"
#include "fixtures/dng_builder.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace real_dng_test {

const bool real_plugin_chosen = (::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1), true);

class RealDng : public irisel::testing::GpuTest {
protected:
    test_support::TempFolder folder;

    std::filesystem::path write(const fixtures::DngSpec& spec) {
        const auto bytes = fixtures::build_dng(spec);
        const auto path = folder / "photo.dng";
        test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return path;
    }
};

// An even grey sensor with a neutral as-shot white balance develops to an even grey picture.
TEST_F(RealDng, EvenSensorDevelopsToEvenGrey) {
    ASSERT_TRUE(real_plugin_chosen);
    fixtures::DngSpec spec;
    spec.width = 48;
    spec.height = 32;
    spec.bits = 16;
    spec.samples.assign(std::size_t{spec.width} * spec.height, 12000);
    spec.as_shot_neutral = {{1, 1}, {1, 1}, {1, 1}};
    spec.color_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    auto photo = Photo::open(context(), write(spec), {});
    ASSERT_TRUE(photo) << photo.error().full();
    EXPECT_TRUE(photo->facts.raw_file);
    EXPECT_EQ(photo->facts.make, "Vantrel");
    EXPECT_EQ(photo->source.description, "Synthetic DNG · 16-bit RAW · 48 × 32");

    const auto image = photo->source.pipeline.read_back_output(irisel::OutputSpace::srgb);
    ASSERT_EQ(image.samples.size(), std::size_t{48} * 32 * 4);
    const std::size_t middle = (16 * 48 + 24) * 4;
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(image.samples[middle + c], 20) << c;
        EXPECT_NEAR(image.samples[middle + c], image.samples[middle + 1], 6) << c;
    }
}

// The orientation stored in the file turns the developed picture.
TEST_F(RealDng, OrientationSixTurnsThePicture) {
    fixtures::DngSpec spec;
    spec.width = 40;
    spec.height = 24;
    spec.orientation = 6;
    auto photo = Photo::open(context(), write(spec), {});
    ASSERT_TRUE(photo) << photo.error().full();
    EXPECT_EQ(photo->source.description, "Synthetic DNG · 16-bit RAW · 24 × 40");
}

TEST_F(RealDng, DamagedFileIsAnErrorNotACrash) {
    auto bytes = fixtures::build_dng({});
    bytes.resize(bytes.size() / 3);
    const auto path = folder / "cut.dng";
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    EXPECT_FALSE(Photo::open(context(), path, {}));
}

// What the export dialog tells of a camera file before it is opened is the size it develops to:
// its default crop, turned as the file says, whatever its tiles are coded with.
TEST_F(RealDng, ItsSizeUnopenedIsTheSizeItDevelopsTo) {
    struct Case {
        const char* name;
        fixtures::DngData data;
        std::optional<std::uint16_t> orientation;
    };
    for (const Case& c : {Case{"strips", fixtures::DngData::Strips, std::nullopt},
                          Case{"jpeg_xl_tiles_turned_a_quarter", fixtures::DngData::JpegXl, 6},
                          Case{"lossless_jpeg_tiles_turned_back", fixtures::DngData::LosslessJpeg, 8}}) {
        SCOPED_TRACE(c.name);
        fixtures::DngSpec spec;
        spec.width = 96;
        spec.height = 64;
        spec.data = c.data;
        spec.tile_width = spec.tile_height = 32;
        spec.crop_origin = {{4, 6}};
        spec.crop_size = {{81, 47}};
        spec.orientation = c.orientation;
        const auto path = write(spec);
        const auto size = photo_size(path, RawEngine::Brisco, std::nullopt);
        auto photo = Photo::open(context(), path, {});
        ASSERT_TRUE(photo) << photo.error().full();
        ASSERT_TRUE(size);
        const auto developed = photo->source.pipeline.image_size();
        EXPECT_EQ(size->first, developed.width);
        EXPECT_EQ(size->second, developed.height);
        EXPECT_EQ(std::max(size->first, size->second), 81u);
    }
}

}  // namespace real_dng_test
}  // namespace vantrel_core::photo
