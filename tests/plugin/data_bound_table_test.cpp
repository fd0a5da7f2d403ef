// The plug-in's copy of the ratios is the program's own table: one rule, read from two places.
#include "brisco/decoders/data_bound.hpp"

#include <gtest/gtest.h>

#include "records/image/data_bounds.hpp"

namespace {

TEST(DataBoundTable, ThePlugInsRatiosAreTheProgramsOwn) {
    namespace table = vantrel_core::image::data_bounds;
    EXPECT_EQ(brisco::decoders::yield::deflate, table::deflate);
    EXPECT_EQ(brisco::decoders::yield::lossy_jpeg, table::raw_lossy_jpeg_samples);
    EXPECT_EQ(brisco::decoders::yield::jpeg_xl, table::raw_jpeg_xl_samples);
}

TEST(DataBoundTable, SharedBytesCountOnce) {
    namespace table = vantrel_core::image::data_bounds;
    EXPECT_EQ(table::distinct_bytes({}), 0u);
    EXPECT_EQ(table::distinct_bytes({{10, 20}, {10, 20}, {10, 11}}), 10u);
    EXPECT_EQ(table::distinct_bytes({{30, 40}, {10, 20}, {15, 35}}), 30u);
    EXPECT_EQ(table::distinct_bytes({{5, 5}, {7, 6}}), 0u);
}

}  // namespace
