// Fingerprints of what opening a RAW frame computes on the CPU: the defect list, the repaired
// samples, the highlight ratio grid with its clip levels, and the prepared blocks. They hold a
// faster path to exactly the results of the plain one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/raw/defects.hpp"
#include "engine/raw/develop/prepare.hpp"
#include "engine/raw/highlights/highlights.hpp"
#include "raw_fixtures.hpp"
#include "support/case_name.hpp"

namespace irisel::raw {
namespace open_bytes_test {

// Running hash over everything fed to it: each byte is xored in, then multiplied, so order matters
// as well as content. With no input it keeps its start value.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the object's bytes as they lie in memory. Changing the type or width of a hashed
    // field therefore changes the fingerprint even when the number is the same.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

// One synthetic frame and what it must give. The last four numbers are the recorded hashes, in the
// order the test computes them.
struct Case {
    std::string name;
    SensorLayout layout;
    std::array<std::uint8_t, 36> cfa;
    std::uint32_t width, height;
    SensorRect valid, crop;
    std::uint8_t orientation;
    bool highlights;  // bright squares that clip
    std::uint64_t defects, repaired, grid, blocks;
};

// A smooth scene with fine texture and noise, bright squares that clip, sprinkled hot and dead
// samples, and junk outside the valid area.
RawInput scene(const Case& k) {
    RawInput in = testing::make_input(
        k.layout, k.width, k.height, [&](std::uint32_t x, std::uint32_t y, int c) -> std::uint16_t {
            // The noise comes from the position alone, so the frame does not depend on the order
            // in which samples are made.
            std::uint32_t h = x * 73856093u ^ y * 19349663u;
            h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
            // Junk may be any 16-bit value, even above white, so a stage that lets samples outside
            // the valid area into its results is likely to change a hash.
            if (x < k.valid.x || y < k.valid.y || x >= k.valid.x + k.valid.width || y >= k.valid.y + k.valid.height)
                return static_cast<std::uint16_t>(h & 0xffff);
            // About one sample in 1499 is hot and one in 1499 dead, some 560 of each in an 1100 ×
            // 760 frame. 200 lies below the black level of 512.
            if (h % 1499 == 0) return 16383;
            if (h % 1499 == 1) return 200;
            // Stays between about 0.05 and 0.5, so nothing but the hot samples clips until the
            // squares are brightened.
            float level = 0.25f + 0.2f * std::sin(x * 0.011f) * std::cos(y * 0.017f) + ((x * 7 + y * 13) % 17) * 0.003f;
            // Squares of 90 × 70 samples, every fifth along a row or column of squares. A level of
            // 0.25 becomes 1.125 there, which clips green, whose gain is 1, while red at gain 2
            // stays near half of its range.
            if (k.highlights && (x / 90 + y / 70) % 5 == 0) level *= 4.5f;
            const float wb[3] = {2.0f, 1.0f, 1.5f};
            // Dividing by the gain undoes white balance: red at 0.25 lands at 512 + 0.125 * 15871,
            // about 2496, before noise of −20 to 20.
            const float raw = 512.0f + level / wb[c] * (16383.0f - 512.0f) + static_cast<float>(h % 41) - 20.0f;
            // Clamped before the cast, because converting a float that does not fit into 16 bits
            // is undefined.
            return static_cast<std::uint16_t>(std::clamp(raw, 0.0f, 16383.0f));
        },
        k.cfa);
    in.valid_area = k.valid;
    in.crop = k.crop;
    in.orientation = k.orientation;
    return in;
}

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the struct's bytes.
void PrintTo(const Case& k, std::ostream* out) { *out << k.name; }

class OpenBytesTest : public ::testing::TestWithParam<Case> {};

TEST_P(OpenBytesTest, ResultsStayTheSame) {
    const Case& k = GetParam();
    RawInput in = scene(k);
    ASSERT_TRUE(in.validate());

    const auto found = defects::detect(in);
    Fnv d;
    // Field by field, so that padding inside the defect struct stays out of the hash. The order of
    // the list counts.
    for (const auto& p : found.defects) d.value(p.index), d.value(p.value), d.value(p.hot);
    d.value(found.hot), d.value(found.dead);
    // Changes the samples in place, and the ratio grid and the blocks are computed from the
    // repaired ones. A difference in the defect list can thus change all the later hashes too;
    // look at the first one that fails.
    defects::repair(in.samples, found);
    Fnv r;
    r.bytes(in.samples.data(), in.samples.size() * 2);

    const auto [grid, clip] = highlights::build_ratio_grid(in);
    Fnv g;
    g.bytes(grid.cells.data(), grid.cells.size() * sizeof(highlights::RatioCell));
    g.value(grid.origin), g.value(grid.columns), g.value(grid.rows), g.value(clip);

    Fnv b;
    // Linear frames skip prepare, so their b keeps the start value of Fnv, and that is what the
    // table records for them.
    if (k.layout != SensorLayout::Linear) {
        const auto prepared = prepare(in);
        ASSERT_TRUE(prepared);
        for (const auto& block : prepared->blocks) {
            // Hashed as 32-bit values, as the samples were first kept.
            const std::vector<std::uint32_t> wide(block.cfa_data.begin(), block.cfa_data.end());
            b.bytes(wide.data(), wide.size() * 4);
            b.value(block.uniform);
            b.value(block.dest_x), b.value(block.dest_y), b.value(block.dest_width), b.value(block.dest_height);
            b.value(block.origin_x), b.value(block.origin_y), b.value(block.tile);
            b.value(block.padded_width), b.value(block.padded_height), b.value(block.map_x), b.value(block.map_y);
        }
        // The grid that prepare returns is hashed as well, apart from the one built directly
        // above.
        b.bytes(prepared->ratio_grid.cells.data(), prepared->ratio_grid.cells.size() * sizeof(highlights::RatioCell));
        b.value(prepared->allhex), b.value(prepared->width), b.value(prepared->height);
    }
    // The frames exercise what they are meant to: defects found, ratios measured.
    if (k.layout != SensorLayout::Linear) {
        EXPECT_GT(found.hot, 0u);
        if (k.highlights) { EXPECT_GT(found.dead, 0u); }  // in the bright squares
    }
    if (k.highlights) {
        EXPECT_GT(grid.cells.size(), 1u);
        // A weight of 1 marks a ratio that rests on measurements; an unmeasured one has 0.001.
        // Without this check a grid of neutral cells could pass unnoticed.
        EXPECT_TRUE(std::ranges::any_of(grid.cells, [](const highlights::RatioCell& cell) {
            return std::ranges::any_of(cell.weights, [](const auto& row) { return row[0] == 1.0f || row[1] == 1.0f; });
        }));
    }
    // On a mismatch the new hash is printed in hex, in the form the table below uses. EXPECT lets
    // all four be reported in one run.
    EXPECT_EQ(d.h, k.defects) << std::hex << "0x" << d.h;
    EXPECT_EQ(r.h, k.repaired) << std::hex << "0x" << r.h;
    EXPECT_EQ(g.h, k.grid) << std::hex << "0x" << g.h;
    EXPECT_EQ(b.h, k.blocks) << std::hex << "0x" << b.h;
}

// Colours of the 2 × 2 tile row by row, with 0 red, 1 green and 2 blue.
const auto kBayerRggb = testing::bayer(0, 1, 1, 2);
const auto kBayerGbrg = testing::bayer(1, 2, 0, 1);

// The frames vary the mosaic and its starting colour, valid areas and crops at odd offsets, and
// orientations 0, 2, 5 and 6. Any edit to scene or to a frame's geometry calls for new hashes.
INSTANTIATE_TEST_SUITE_P(
    Frames, OpenBytesTest,
    ::testing::Values(
        Case{"bayer_whole", SensorLayout::Bayer, kBayerRggb, 1100, 760, {0, 0, 1100, 760}, {0, 0, 1100, 760}, 0, true,
             0x2030b8bce0e3d825, 0xf5f988a1e17c45a3, 0x63635714a9f41095, 0x0790247fb8c8fcaa},
        Case{"bayer_inset_turned", SensorLayout::Bayer, kBayerGbrg, 1104, 770, {7, 5, 1090, 758}, {13, 9, 1070, 740}, 5,
             true, 0x2b5c66e5f22d57dd, 0x3483be4b90b7099b, 0xee58778071a928f3, 0x21026045bfe24d4a},
        Case{"bayer_inset_flipped_dim", SensorLayout::Bayer, kBayerRggb, 620, 530, {3, 2, 611, 525}, {4, 4, 600, 520}, 2,
             false, 0xcac7b5abb04bebd0, 0xf44bf9b3ec04e2a1, 0x9df2be2bb7003c39, 0x9f959565a3f3af92},
        Case{"xtrans_whole", SensorLayout::XTrans, testing::kXTrans, 1100, 760, {0, 0, 1100, 760}, {0, 0, 1100, 760}, 0,
             true, 0x31e5db6c1f7f7db4, 0x3fe9a903d00358a5, 0x41137ebd9295b558, 0x2ab8356687133990},
        Case{"xtrans_inset_turned", SensorLayout::XTrans, testing::kXTrans, 1104, 774, {3, 4, 1095, 765},
             {10, 11, 1080, 750}, 6, true, 0x852844232d6f77b5, 0x4ca1d11d7dcd48e4, 0xfb89c24041d00968,
             0x9f304e5a854d8f2a},
        Case{"linear", SensorLayout::Linear, kBayerRggb, 400, 300, {0, 0, 400, 300}, {5, 5, 390, 290}, 0, true,
             0x47fe0d7eaf8e51e3, 0x410d3c61cbf4636f, 0x11b7977e6d99fbda, 0x14650fb0739d0383}),
    [](const ::testing::TestParamInfo<Case>& info) { return test_support::case_name(info.index, info.param.name); });

}  // namespace open_bytes_test
}  // namespace irisel::raw
