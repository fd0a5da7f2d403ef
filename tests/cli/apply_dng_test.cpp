// apply end to end on a synthetic DNG through the real RAW plug-in.
#include "tavik_process.hpp"
#include "decoded_pixel.hpp"

#include <array>
#include <cmath>
#include <regex>

#include "records/edit/edit.hpp"
#include "core/photo/decode_image.hpp"
#include "fixtures/dng_builder.hpp"

namespace apply_dng_test {

namespace fs = std::filesystem;
namespace image = vantrel_core::image;
using tavik_process::Ran;
using tavik_process::pixel;
using tavik_process::run_tavik;

// Writes a small synthetic mosaic DNG, runs the real tavik binary on it and judges the JPEGs it
// leaves behind. write_dng builds the input from the quadrant table, and expect_quadrant_hue
// checks a sampled pixel against the quadrant it came from. The first test compares an unedited
// render with a cropped and brightened one; the second follows the sensor defect line on standard
// output. Both set the environment variable for the RAW plug-in before their first run, since the
// child process inherits it.
constexpr std::uint32_t W = 96, H = 64;
// Quadrants in linear light: red, green / blue, grey.
constexpr std::array<std::array<double, 3>, 4> quadrants{{{0.5, 0.05, 0.05}, {0.05, 0.4, 0.05}, {0.05, 0.05, 0.5}, {0.18, 0.18, 0.18}}};

// dead lists (x, y) sites that are to read black. The output stream is a temporary, so the file is
// closed before the path is returned and a child process finds it complete.
fs::path write_dng(const fs::path& path, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& dead = {}) {
    fixtures::DngSpec spec;
    spec.width = W;
    spec.height = H;
    spec.bits = 14;
    spec.rows_per_strip = 16;
    spec.black_level = fixtures::Field::short_({512});
    spec.white_level = fixtures::Field::short_({16383});
    spec.color_matrix = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f};
    spec.as_shot_neutral = {{1, 1}, {1, 1}, {1, 1}};
    spec.model = "Quadrants";
    for (std::uint32_t y = 0; y < H; ++y)
        for (std::uint32_t x = 0; x < W; ++x) {
            const auto& c = quadrants[(y < H / 2 ? 0 : 2) + (x < W / 2 ? 0 : 1)];
            // Even rows alternate red and green, odd rows green and blue, so a site keeps one
            // channel of its quadrant's colour.
            const double v = y % 2 == 0 ? (x % 2 == 0 ? c[0] : c[1]) : (x % 2 == 0 ? c[1] : c[2]);
            // Linear light is spread between the black and white levels: 0.18 becomes 512 + 0.18 *
            // 15871, stored as 3369.
            spec.samples.push_back(static_cast<std::uint16_t>(std::lround(512 + v * (16383 - 512))));
        }
    // A dead site holds the black level itself. Site (71, 50) is sample 50 * 96 + 71 = 4871.
    for (const auto& [x, y] : dead) spec.samples[std::size_t{y} * W + x] = 512;
    const auto bytes = fixtures::build_dng(spec);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

void expect_quadrant_hue(const std::array<double, 3>& got, std::uint32_t q, const std::string& where) {
    // Below 3, q is also the index of the dominant channel, and the modulo reaches the other two:
    // q = 2 is held against channels 0 and 1.
    if (q < 3) {
        EXPECT_GT(got[q], got[(q + 1) % 3] + 40) << where;
        EXPECT_GT(got[q], got[(q + 2) % 3] + 40) << where;
    } else {
        EXPECT_NEAR(got[0], got[1], 6) << where;
        EXPECT_NEAR(got[1], got[2], 6) << where;
    }
}

TEST(ApplyDng, DefaultAndBusyEdit) {
    ::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1);
    const fs::path dir = fs::path(testing::TempDir()) / ("tavik-dng-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto in = write_dng(dir / "quadrants.dng");

    const Ran plain = run_tavik({"apply", in.string(), "-o", (dir / "plain.jpg").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    // regex_match has to cover the whole output and '.' doesn't match a newline, so an extra line,
    // such as one about the sensor, fails here too.
    const std::regex line(R"(^.*quadrants\.dng \(Quadrants · 14-bit RAW · 96 × 64\) → .*plain\.jpg \[sRGB, preset None\] in [0-9]+ ms \(open [0-9]+ ms\)\n$)");
    EXPECT_TRUE(std::regex_match(plain.out, line)) << plain.out;

    auto edit = vantrel_core::edit::Edit::defaults();
    edit.crop.image = {float(W), float(H)};
    // Left, top, right, bottom: 72 - 24 by 48 - 16 gives the 48 × 32 output checked below.
    edit.crop.rect = {24, 16, 72, 48};
    edit.develop.exposure = 0.5f;
    std::ofstream(dir / "busy.json") << *edit.to_pretty_json();
    const Ran busy = run_tavik({"apply", in.string(), "-e", (dir / "busy.json").string(), "-o", (dir / "busy.jpg").string()});
    ASSERT_EQ(busy.status, 0) << busy.err;

    const auto a = vantrel_core::photo::decode_image(dir / "plain.jpg");
    const auto b = vantrel_core::photo::decode_image(dir / "busy.jpg");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->image.width, W);
    ASSERT_EQ(a->image.height, H);
    ASSERT_EQ(b->image.width, 48u);
    ASSERT_EQ(b->image.height, 32u);
    for (std::uint32_t q = 0; q < 4; ++q) {
        const std::uint32_t px = q % 2 ? W - 8 : 8, py = q / 2 ? H - 8 : 8;
        expect_quadrant_hue(pixel(a->image, px, py), q, "plain " + std::to_string(q));
        const std::uint32_t bx = q % 2 ? 48 - 5 : 4, by = q / 2 ? 32 - 5 : 4;
        const auto got = pixel(b->image, bx, by);
        expect_quadrant_hue(got, q, "busy " + std::to_string(q));
        // Adding the crop's origin finds the same spot in the uncropped render: (43, 27) in the
        // crop is (67, 43) there.
        const auto was = pixel(a->image, bx + 24, by + 16);
        EXPECT_GT(got[0] + got[1] + got[2], was[0] + was[1] + was[2] + 20) << "busy " << q;
    }
    fs::remove_all(dir);
}

TEST(ApplyDng, DeadPixelsAreCountedAndFixedUnlessToldNot) {
    ::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1);
    const fs::path dir = fs::path(testing::TempDir()) / ("tavik-dng-dead-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Two green sites of the flat grey quadrant read black.
    const auto in = write_dng(dir / "dead.dng", {{71, 50}, {80, 57}});
    // Even with the fix switched off the defects are still counted; the line's ending tells the
    // two runs apart.
    const Ran kept = run_tavik({"apply", in.string(), "--no-defect-fix", "-o", (dir / "kept.jpg").string()});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_TRUE(kept.out.ends_with("\nSensor: 0 hot \u00b7 2 dead pixels not fixed\n")) << kept.out;
    const Ran fixed = run_tavik({"apply", in.string(), "-o", (dir / "fixed.jpg").string()});
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_TRUE(fixed.out.ends_with("\nSensor: 0 hot \u00b7 2 dead pixels fixed\n")) << fixed.out;
    // A sensor without defects prints no sensor line.
    const Ran clean = run_tavik({"apply", write_dng(dir / "clean.dng").string(), "-o", (dir / "clean.jpg").string()});
    ASSERT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out.find("Sensor:"), std::string::npos) << clean.out;
    fs::remove_all(dir);
}

}  // namespace apply_dng_test
