/*
 * Checks the drivers that allocate an image and run a body over its rows or strips, possibly on
 * several threads, then the 2x2 deinterleave and the buffer that holds the samples. A driver hands
 * the body an index and a span of that row or strip, and returns the finished image or the body's
 * error. As bodies may run at the same time, the ones here that share state use an atomic or a
 * mutex. An image's `initialized` flag tells decoded samples from an array that was only sized.
 */
#include "brisco/decompressors/deinterleave.hpp"
#include "brisco/decompressors/parallel.hpp"

#include <gmock/gmock.h>
#include "plugin/decompressors/helpers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace parallel_test {

using brisco::BriscoError;
using brisco::BriscoResult;
using brisco::PixU16;

TEST(RowDrivers, FillEveryRowAndStartFromZero) {
    // Both row drivers must behave alike here, so they get the same body and the same checks.
    for (auto driver : {0, 1}) {
        auto body = [](std::uint64_t k, std::span<std::uint16_t> row) {
            // The loop stops one sample short on purpose, which leaves the last column to show
            // what the allocation held. The largest value, 299 × 100 + 3 = 29903, fits in 16 bits.
            for (std::size_t i = 0; i + 1 < row.size(); ++i) row[i] = static_cast<std::uint16_t>(k * 100 + i);
        };
        auto out = driver == 0 ? brisco::decode_rows_parallel<std::uint16_t>(5, 300, false, body)
                               : brisco::decode_exact_rows_parallel<std::uint16_t>(5, 300, false, body);
        ASSERT_TRUE(out.has_value());
        EXPECT_TRUE(out->initialized);
        EXPECT_EQ(out->width, 5u);
        EXPECT_EQ(out->height, 300u);
        EXPECT_EQ(out->at(299, 3), 299 * 100 + 3);
        EXPECT_EQ(out->at(120, 4), 0);  // never written, zero from the allocation
    }
}

TEST(RowDrivers, NoRowsAndDummy) {
    std::atomic<int> calls{0};
    // The body counts its calls; neither an image without rows nor a dummy decode may run it.
    auto body = [&](std::uint64_t, std::span<std::uint16_t>) { ++calls; };
    auto empty = brisco::decode_rows_parallel<std::uint16_t>(7, 0, false, body);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->initialized);
    EXPECT_EQ(empty->width, 7u);
    EXPECT_EQ(empty->height, 0u);
    EXPECT_TRUE(empty->data.empty());

    // With the dummy flag set, the driver records the size and reserves room but creates no
    // samples. Width 0 is accepted in this mode, although a real decode with rows refuses it.
    for (std::uint64_t w : {0u, 9u}) {
        auto dummy = brisco::decode_rows_parallel<std::uint16_t>(w, 4, true, body);
        ASSERT_TRUE(dummy.has_value());
        EXPECT_FALSE(dummy->initialized);
        EXPECT_TRUE(dummy->data.empty());
        EXPECT_GE(dummy->data.capacity(), w * 4);
        EXPECT_EQ(dummy->width, w);
        EXPECT_EQ(dummy->height, 4u);
    }
    EXPECT_EQ(calls.load(), 0);
}

TEST(RowDrivers, RefuseZeroWidthAndAbsurdSizes) {
    auto body = [](std::uint64_t, std::span<float>) {};
    EXPECT_FALSE((brisco::decode_rows_parallel<float>(0, 3, false, body).has_value()));
    // The third argument is the number of rows per strip, and 0 would give no way to divide the
    // image.
    EXPECT_FALSE((brisco::decode_strips_parallel<float>(4, 3, 0, body).has_value()));
    EXPECT_FALSE((brisco::decode_strips_parallel<float>(0, 3, 2, body).has_value()));
    // 2^40 × 2^30 is 2^70 samples: a plain 64-bit product would wrap to 0 and look tiny, so the
    // size has to be checked without relying on it.
    auto huge = brisco::decode_rows_parallel<float>(std::uint64_t(1) << 40, std::uint64_t(1) << 30, false, body);
    ASSERT_FALSE(huge.has_value());
    EXPECT_THAT(huge.error().message(), testing::HasSubstr("too large"));
    // 2^60 floats are 2^62 bytes, which does fit in 64 bits and is still refused. A dummy decode
    // goes through the limit too, as it reserves memory.
    EXPECT_FALSE((brisco::decode_rows_parallel<float>(std::uint64_t(1) << 40, 1 << 20, true, body).has_value()));
}

TEST(RowDrivers, AFailingRowFailsTheDecode) {
    std::atomic<int> ran{0};
    auto out = brisco::decode_rows_parallel<std::uint16_t>(
        16, 100, false, [&](std::uint64_t k, std::span<std::uint16_t>) -> BriscoResult<void> {
            ++ran;
            if (k == 5) return std::unexpected(BriscoError::decoder_failed("row 5 is damaged"));
            // Row 5 fails at once while the others take 2 ms, so the failure is known while many
            // rows are still waiting to start.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return {};
        });
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(brisco_test::text(out.error()), "row 5 is damaged");
    EXPECT_LT(ran.load(), 100);  // rows that hadn't started were skipped

    // Only one failing row: always its error, whatever the scheduling; error texts from
    // unpacker-like bodies become failed decodes.
    for (int i = 0; i < 20; ++i) {
        // This body returns a plain string as its error. The drivers also take bodies that return
        // nothing or a BriscoResult, as the other tests show.
        auto one = brisco::decode_exact_rows_parallel<std::uint16_t>(
            3, 64, false, [&](std::uint64_t k, std::span<std::uint16_t>) -> std::expected<void, std::string> {
                if (k == 63) return std::unexpected(std::string("last row short"));
                return {};
            });
        ASSERT_FALSE(one.has_value());
        EXPECT_EQ(brisco_test::text(one.error()), "last row short");
    }
}

TEST(RowDrivers, NestedUseFromABody) {
    auto out = brisco::decode_rows_parallel<std::uint16_t>(
        4, 8, false, [](std::uint64_t k, std::span<std::uint16_t> row) -> BriscoResult<void> {
            // The inner decode starts from inside a running body, so it must be able to finish
            // even while the outer one keeps the threads busy.
            auto inner = brisco::decode_rows_parallel<std::uint16_t>(
                2, 3, false, [k](std::uint64_t j, std::span<std::uint16_t> r) { r[0] = r[1] = std::uint16_t(k + j); });
            if (!inner) return std::unexpected(inner.error());
            row[0] = inner->at(2, 1);
            return {};
        });
    ASSERT_TRUE(out.has_value());
    // Row 7 stores the inner image's row 2, which is 7 + 2 = 9.
    EXPECT_EQ(out->at(7, 0), 9);
}

TEST(StripDriver, LastStripHoldsTheRemainingRows) {
    std::mutex m;
    std::set<std::pair<std::uint64_t, std::size_t>> seen;
    auto out = brisco::decode_strips_parallel<std::uint16_t>(3, 10, 4, [&](std::uint64_t k, std::span<std::uint16_t> c) {
        // Strips may be decoded at the same time, and std::set can't take inserts from several
        // threads at once.
        std::lock_guard lock(m);
        seen.insert({k, c.size()});
        for (auto& s : c) s = static_cast<std::uint16_t>(k + 1);
    });
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(out->initialized);
    // Ten rows in strips of 4 make strips of 4, 4 and 2 rows; at width 3 these are 12, 12 and 6
    // samples.
    EXPECT_EQ(seen, (std::set<std::pair<std::uint64_t, std::size_t>>{{0, 12}, {1, 12}, {2, 6}}));
    // Rows 3 and 4 lie on either side of the first strip boundary, so a wrong offset would swap or
    // shift their values.
    EXPECT_EQ(out->at(3, 2), 1);
    EXPECT_EQ(out->at(4, 0), 2);
    EXPECT_EQ(out->at(9, 2), 3);
}

TEST(Deinterleave, FourSubImages) {
    auto in = PixU16::new_with({1, 2, 3, 4, 5, 6, 7, 8}, 4, 2);
    auto out = brisco::deinterleave_2x2(in);
    ASSERT_TRUE(out.has_value());
    // Even columns go to the left half and odd ones to the right, so 1 2 3 4 becomes 1 3 | 2 4.
    // Rows split the same way: row 0 goes to the upper half, row 1 to the lower.
    EXPECT_EQ(out->data, (std::vector<std::uint16_t>{1, 3, 2, 4, 5, 7, 6, 8}));
    EXPECT_TRUE(out->initialized);

    // Odd width: the last sample of each row stays 0.
    auto odd = brisco::deinterleave_2x2(PixU16::new_with({1, 2, 9, 3, 4, 9}, 3, 2));
    ASSERT_TRUE(odd.has_value());
    // Half of width 3 rounds down to 1, so each output row takes one sample for the left and one
    // for the right. The 9s in the third column are dropped.
    EXPECT_EQ(odd->data, (std::vector<std::uint16_t>{1, 2, 0, 3, 4, 0}));
}

TEST(Deinterleave, UninitialisedAndInconsistentArrays) {
    auto dummy = PixU16::with_capacity(6, 4);
    auto copy = brisco::deinterleave_2x2(dummy);
    ASSERT_TRUE(copy.has_value());
    // An array that was only sized has nothing to rearrange: the result keeps its size and stays
    // uninitialised.
    EXPECT_FALSE(copy->initialized);
    EXPECT_EQ(copy->width, 6u);
    EXPECT_EQ(copy->height, 4u);

    // Samples too few for the sub-image offsets: refused, nothing read outside.
    PixU16 bad = PixU16::create(4, 1);
    // The buffer still holds 4 samples while the size now claims 4 × 3 = 12.
    bad.height = 3;
    EXPECT_FALSE(brisco::deinterleave_2x2(bad).has_value());
    // No rows and no samples agree with each other, so this succeeds with an empty result.
    PixU16 empty = PixU16::create(4, 0);
    auto e = brisco::deinterleave_2x2(empty);
    ASSERT_TRUE(e.has_value());
    EXPECT_TRUE(e->data.empty());
}

TEST(SampleBuffer, ReleasedBlocksAreFreedWithFree) {
    auto p = PixU16::create(100, 100);
    p.at(99, 99) = 5;
    // release() hands the block to the caller and leaves the buffer empty, so the buffer won't
    // free it again. The caller has to use free(), as the block isn't meant for delete.
    std::uint16_t* block = p.data.release();
    EXPECT_EQ(block[9999], 5);
    EXPECT_TRUE(p.data.empty());
    std::free(block);

    // Grown again after shrinking: the new samples are zero, not the old values.
    brisco::SampleBuffer<std::uint16_t> b(4, 7);
    b.resize(1);
    b.resize(3);
    EXPECT_EQ(b, (std::vector<std::uint16_t>{7, 0, 0}));
}

}  // namespace parallel_test
