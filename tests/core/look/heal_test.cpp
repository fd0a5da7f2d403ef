#include "core/look/heal.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel_core::look;
using heal::Point;

namespace {

struct Canvas {
    std::uint32_t width, height;
    std::vector<std::uint8_t> bytes;

    Canvas(std::uint32_t w, std::uint32_t h, std::uint8_t grey) : width(w), height(h), bytes(std::size_t{w} * h * 4, grey) {}
    void set(std::uint32_t x, std::uint32_t y, std::array<std::uint8_t, 3> rgb) {
        std::copy(rgb.begin(), rgb.end(), bytes.begin() + (std::size_t{y} * width + x) * 4);
    }
    // Paints every pixel whose distance from `c` lies in [from, to).
    void ring(Point c, float from, float to, std::array<std::uint8_t, 3> rgb) {
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const float d = std::hypot(float(x) - c.x, float(y) - c.y);
                if (d >= from && d < to) set(x, y, rgb);
            }
    }
    RgbaView view() const { return {bytes, width, height}; }
};

// The candidate at distance factor k and angle index q around c (pixels), as 0..1.
Point candidate(const Canvas& canvas, Point c, float r, float k, int q) {
    const float theta = float(q) * 6.2831855f * 0.0625f;
    return {(c.x + std::cos(theta) * k * r) / float(canvas.width), (c.y + std::sin(theta) * k * r) / float(canvas.height)};
}

void expect_point(Point got, Point want) {
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
}

}  // namespace

TEST(HealSearch, Samplers) {
    Canvas canvas(8, 6, 0);
    canvas.set(7, 0, {10, 20, 30});
    // Outside positions repeat the nearest edge pixel.
    const auto ring = heal::ring_samples(canvas.view(), {7, 0}, 100);
    ASSERT_EQ(ring.size(), 48u);
    EXPECT_EQ(ring[0], (heal::Sample{10, 20, 30}));
    EXPECT_EQ(heal::disc_samples(canvas.view(), {3, 3}, 2).size(), 29u);

    const auto stats = heal::colour_stats({{0, 0, 0}, {6, 8, 0}});
    EXPECT_EQ(stats.mean, (heal::Sample{3, 4, 0}));
    EXPECT_FLOAT_EQ(stats.spread, 5);
    EXPECT_EQ(heal::colour_stats({}).spread, 0);
}

TEST(HealSearch, UniformImagesAndTheFallback) {
    const Canvas large(100, 100, 90);
    const Canvas wide(200, 100, 90);
    const Canvas tiny(10, 10, 90);
    const Canvas smaller(6, 6, 90);  // with r = 2 only its very centre could hold a candidate
    struct Case {
        const char* name;
        const Canvas& canvas;
        Point spot;
        float radius;
        Point want;
    } cases[] = {
        {"nearest ring, straight right", large, {0.5f, 0.5f}, 0.05f, {0.61f, 0.5f}},
        {"radius 0 is 2 px", large, {0.5f, 0.5f}, 0.0f, {0.544f, 0.5f}},
        {"right edge skips to the first fitting angle", wide, {0.95f, 0.5f}, 0.02f,
         candidate(wide, {190, 50}, 4, 2.2f, 3)},
        {"nothing fits: 2.2 r right", tiny, {0.5f, 0.5f}, 0.2f, {0.8f, 0.5f}},
        {"nothing fits, held r from the right edge", smaller, {0.9f, 0.3f}, 0.0f, {4 / 6.0f, 0.3f}},
        {"nothing fits, held r from the left edge", smaller, {-1.0f, 0.3f}, 0.0f, {2 / 6.0f, 0.3f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_point(heal::find_source(c.canvas.view(), c.spot, c.radius), c.want);
    }
    expect_point(heal::find_source(RgbaView{}, {0.3f, 0.4f}, 0.1f), {0.3f, 0.4f});
}

TEST(HealSearch, FindsThePlantedMatchingSurroundings) {
    Canvas canvas(200, 200, 128);
    const Point spot{100, 100};
    const float r = 10;  // 0.05 of the long side
    canvas.ring(spot, 0, r, {0, 0, 0});                        // the blemish
    canvas.ring(spot, 1.05f * r, 1.6f * r, {200, 40, 40});     // its red surroundings
    const Point far = candidate(canvas, spot, r, 4.0f, 10);    // the farthest ring, up and left
    canvas.ring({far.x * 200, far.y * 200}, 1.05f * r, 1.6f * r, {200, 40, 40});
    expect_point(heal::find_source(canvas.view(), {0.5f, 0.5f}, 0.05f), far);
}

TEST(HealSearch, BusyInteriorIsPenalised) {
    Canvas canvas(200, 200, 128);
    const Point spot{100, 100};
    const float r = 10;
    // A checkerboard inside the nearest candidate, clear of every ring that matters.
    const Point nearest = candidate(canvas, spot, r, 2.2f, 0);
    for (std::uint32_t y = 0; y < 200; ++y)
        for (std::uint32_t x = 0; x < 200; ++x)
            if (std::hypot(float(x) - nearest.x * 200, float(y) - nearest.y * 200) < 0.5f * r && (x + y) % 2 == 0)
                canvas.set(x, y, {0, 0, 0});
    // Angles 1 and 2 see the board in their rings; 3 is the first clean one.
    expect_point(heal::find_source(canvas.view(), {0.5f, 0.5f}, 0.05f), candidate(canvas, spot, r, 2.2f, 3));
}
