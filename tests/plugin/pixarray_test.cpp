/*
 * Exercises pixel arrays that hold samples row by row in one vector, and the rectangles that crop
 * them. An array may instead carry only dimensions, with no samples, and cropping then just
 * changes those dimensions. Broken preconditions throw ContractViolation, while a crop outside the
 * array comes back as an error value.
 */
#include "brisco/pixarray.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace pixarray_test {

using brisco::ContractViolation;
using brisco::Dim2;
using brisco::PixF32;
using brisco::PixU16;
using brisco::Point;
using brisco::Rect;

TEST(PixArray, ConstructorsAndRows) {
    auto p = PixU16::create(3, 2);
    EXPECT_EQ(p.data.size(), 6u);
    EXPECT_TRUE(p.initialized);
    // Arguments are row, then column: 1 * 3 + 2 is index 5.
    p.at(1, 2) = 9;
    EXPECT_EQ(p.data[5], 9);
    EXPECT_EQ(p.row(1)[2], 9);

    auto c = PixU16::with_capacity(3, 2);
    EXPECT_FALSE(c.initialized);
    EXPECT_TRUE(c.data.empty());
    EXPECT_GE(c.data.capacity(), 6u);

    EXPECT_THROW((void)PixU16::new_with(std::vector<std::uint16_t>(5), 3, 2), ContractViolation);
    EXPECT_TRUE(PixU16::new_with(std::vector<std::uint16_t>(6), 3, 2).initialized);
    // The product is 2^80, which wraps to 0 in 64 bits and would pass for an empty array.
    EXPECT_THROW((void)PixU16::create(std::uint64_t(1) << 40, std::uint64_t(1) << 40), ContractViolation);
}

TEST(PixArray, ForEachSample) {
    auto p = PixU16::create(300, 70);
    p.at(69, 299) = 7;
    p.for_each_sample([](std::uint16_t& s) { s = static_cast<std::uint16_t>(s * 2 + 1); });
    EXPECT_EQ(p.at(0, 0), 1);
    EXPECT_EQ(p.at(69, 299), 15);
    auto dummy = PixU16::with_capacity(3, 3);
    EXPECT_THROW(dummy.for_each_sample([](std::uint16_t&) {}), ContractViolation);
}

TEST(PixArray, Crop) {
    std::vector<std::uint16_t> s(16);
    std::iota(s.begin(), s.end(), 0);
    auto p = PixU16::new_with(s, 4, 4);
    // The rectangle is a corner, then a size: rows 1 and 2, columns 1 and 2, starting at index 1 *
    // 4 + 1 = 5.
    auto c = brisco::crop(p, Rect{{1, 1}, {2, 2}});
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->data, (std::vector<std::uint16_t>{5, 6, 9, 10}));
    EXPECT_EQ(c->width, 2u);
    EXPECT_EQ(c->height, 2u);

    // Taken before the move, to show that a crop to the full area hands over the same buffer
    // without copying.
    const auto* before = p.data.data();
    auto whole = brisco::crop(std::move(p), Rect{{0, 0}, {4, 4}});
    EXPECT_EQ(whole->data.data(), before);

    auto dummy = brisco::crop(PixU16::with_capacity(4000, 3000), Rect{{20, 10}, {3958, 2980}});
    ASSERT_TRUE(dummy.has_value());
    EXPECT_FALSE(dummy->initialized);
    EXPECT_TRUE(dummy->data.empty());
    EXPECT_EQ(dummy->width, 3958u);
    EXPECT_EQ(dummy->height, 2980u);

    auto f = PixF32::create(3, 3);
    f.at(2, 2) = 1.5f;
    EXPECT_EQ(brisco::crop(f, Rect{{2, 2}, {1, 1}})->data, std::vector<float>{1.5f});

    // Too far right, too far down, and an x whose sum with the width wraps to 1, which a plain end
    // comparison would accept.
    for (Rect r : {Rect{{3, 0}, {2, 1}}, Rect{{0, 4}, {1, 1}}, Rect{{~0ull, 0}, {2, 1}}}) {
        auto out = brisco::crop(PixU16::create(4, 4), r);
        ASSERT_FALSE(out.has_value());
        EXPECT_NE(out.error().message().find("outside the 4 x 4 array"), std::string::npos);
    }
}

TEST(Rect, FromPointsAndCreate) {
    auto r = Rect::from_points({2, 3}, {10, 7});
    EXPECT_EQ(r.p, (Point{2, 3}));
    EXPECT_EQ(r.d, (Dim2{8, 4}));
    try {
        (void)Rect::from_points({10, 3}, {2, 7});
        FAIL();
    } catch (const ContractViolation& e) {
        EXPECT_STREQ(e.what(), "assertion failed: p1.x <= p2.x");
    }
    EXPECT_THROW((void)Rect::from_points({1, 8}, {2, 7}), ContractViolation);
    EXPECT_EQ(Rect::create({1, 2}, {3, 4}), (Rect{{1, 2}, {3, 4}}));
    // The far edge, x + width, would wrap to 0.
    EXPECT_THROW((void)Rect::create({~0ull, 0}, {1, 1}), ContractViolation);
}

}  // namespace pixarray_test
