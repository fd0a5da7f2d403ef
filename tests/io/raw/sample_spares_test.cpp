// Photo-sized sample arrays are kept for the next decode: the smallest kept one that holds the
// samples is taken, emptied; small arrays are left to the C library and only a few are kept.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "io/raw/sample_spares.hpp"

namespace vantrel_io::raw {
namespace {

constexpr std::size_t mp24 = 6000 * 4000, mp20 = 5472 * 3648, mp45 = 8256 * 5504;

// Reserved only: the memory is never touched.
std::vector<std::uint16_t> room_for(std::size_t n) {
    std::vector<std::uint16_t> v;
    v.reserve(n);
    return v;
}

TEST(SampleSpares, ThePhotoSizedArraysComeBackSmallestFittingFirst) {
    SampleSpares spares;
    auto small = room_for(1000);
    small.push_back(7);
    spares.give_back(std::move(small));
    EXPECT_EQ(spares.kept(), 0u);

    auto a24 = room_for(mp24), b20 = room_for(mp20), c45 = room_for(mp45);
    a24.push_back(1);
    const auto* p24 = a24.data();
    const auto* p45 = c45.data();
    spares.give_back(std::move(a24));
    spares.give_back(std::move(c45));
    spares.give_back(std::move(b20));
    EXPECT_EQ(spares.kept(), 3u);
    // A fourth, larger than the smallest kept, takes its place.
    auto d30 = room_for(mp24 + mp24 / 4);
    const auto* p30 = d30.data();
    spares.give_back(std::move(d30));
    EXPECT_EQ(spares.kept(), 3u);

    const struct {
        std::size_t n;
        const std::uint16_t* expected;
    } takes[] = {{mp20, p24}, {mp24, p30}, {mp24, p45}, {mp24, nullptr}};
    // The last take finds none left and makes a new array.
    for (const auto& t : takes) {
        const auto taken = spares.take(t.n);
        EXPECT_TRUE(taken.empty());
        EXPECT_GE(taken.capacity(), t.n);
        if (t.expected) {
            EXPECT_EQ(taken.data(), t.expected) << t.n;
        }
    }
    // The 20 MP array was the one that gave way: three takes emptied the spares.
    EXPECT_EQ(spares.kept(), 0u);
}

// The decode workers share one set: takes and gives from several threads at once keep the set
// whole (each array held by one owner, at most three kept).
TEST(SampleSpares, ThreadsGiveBackAndTakeWithoutSharingAnArray) {
    SampleSpares spares;
    constexpr int threads = 4, rounds = 50;
    {
        std::vector<std::jthread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([&] {
                for (int r = 0; r < rounds; ++r) {
                    auto taken = spares.take(mp20);
                    EXPECT_TRUE(taken.empty());
                    EXPECT_GE(taken.capacity(), mp20);
                    spares.give_back(std::move(taken));
                }
            });
    }
    EXPECT_LE(spares.kept(), 3u);
    auto a = spares.take(mp20), b = spares.take(mp20), c = spares.take(mp20);
    EXPECT_NE(a.data(), b.data());
    EXPECT_NE(b.data(), c.data());
    EXPECT_NE(a.data(), c.data());
    EXPECT_EQ(spares.kept(), 0u);
}

}  // namespace
}  // namespace vantrel_io::raw
