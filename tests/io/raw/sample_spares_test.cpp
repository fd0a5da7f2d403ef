// Photo-sized sample arrays are kept for the next decode: the smallest kept one that holds the
// samples is taken, emptied; small arrays are left to the C library and only a few are kept.
#include <gtest/gtest.h>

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

// Every kept array is at least 32 MB, that is 16 M samples.
void drain() {
    while (sample_spares::kept() > 0) (void)sample_spares::take(std::size_t{16} << 20);
}

TEST(SampleSpares, ThePhotoSizedArraysComeBackSmallestFittingFirst) {
    drain();
    auto small = room_for(1000);
    small.push_back(7);
    sample_spares::give_back(std::move(small));
    EXPECT_EQ(sample_spares::kept(), 0u);

    auto a24 = room_for(mp24), b20 = room_for(mp20), c45 = room_for(mp45);
    a24.push_back(1);
    const auto* p24 = a24.data();
    const auto* p45 = c45.data();
    sample_spares::give_back(std::move(a24));
    sample_spares::give_back(std::move(c45));
    sample_spares::give_back(std::move(b20));
    EXPECT_EQ(sample_spares::kept(), 3u);
    // A fourth, larger than the smallest kept, takes its place.
    auto d30 = room_for(mp24 + mp24 / 4);
    const auto* p30 = d30.data();
    sample_spares::give_back(std::move(d30));
    EXPECT_EQ(sample_spares::kept(), 3u);

    const struct {
        std::size_t n;
        const std::uint16_t* expected;
    } takes[] = {{mp20, p24}, {mp24, p30}, {mp24, p45}, {mp24, nullptr}};
    // The last take finds none left and makes a new array.
    for (const auto& t : takes) {
        const auto taken = sample_spares::take(t.n);
        EXPECT_TRUE(taken.empty());
        EXPECT_GE(taken.capacity(), t.n);
        if (t.expected) {
            EXPECT_EQ(taken.data(), t.expected) << t.n;
        }
    }
    // The 20 MP array was the one that gave way: three takes emptied the spares.
    EXPECT_EQ(sample_spares::kept(), 0u);
}

}  // namespace
}  // namespace vantrel_io::raw
