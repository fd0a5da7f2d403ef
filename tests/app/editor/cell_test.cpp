// The editor's cell: borrow states, the skip of the repeated checks, and broken invariants.
#include "app/editor/cell.hpp"

#include <gtest/gtest.h>

namespace vantrel::editor {
namespace {

TEST(Cell, BorrowsCountAndReleaseInTurn) {
    Cell<int> cell(5);
    {
        auto a = cell.borrow();
        auto b = cell.borrow();
        EXPECT_EQ(cell.borrow_state(), 2);
        EXPECT_EQ(*a + *b, 10);
        // The repeated checks skip their tick while anything is borrowed.
        EXPECT_FALSE(cell.try_borrow_mut());
    }
    EXPECT_EQ(cell.borrow_state(), 0);
    {
        auto writer = cell.borrow_mut();
        *writer = 7;
        EXPECT_EQ(cell.borrow_state(), -1);
        EXPECT_FALSE(cell.try_borrow_mut());
        writer.release();
        EXPECT_EQ(cell.borrow_state(), 0);
    }
    auto tick = cell.try_borrow_mut();
    ASSERT_TRUE(tick);
    EXPECT_EQ(**tick, 7);
    tick.reset();
    // Two handlers one after the other: neither sees the other's borrow.
    { auto first = cell.borrow_mut(); }
    { auto second = cell.borrow_mut(); }
    EXPECT_EQ(cell.borrow_state(), 0);
}

using CellDeathTest = ::testing::Test;

TEST_F(CellDeathTest, BorrowWhileBorrowedStopsTheProgram) {
    Cell<int> cell(0);
    EXPECT_DEATH(
        {
            auto held = cell.borrow_mut();
            auto again = cell.borrow_mut();
        },
        "already borrowed");
    EXPECT_DEATH(
        {
            auto held = cell.borrow();
            auto writer = cell.borrow_mut();
        },
        "already borrowed");
    EXPECT_DEATH(
        {
            auto held = cell.borrow_mut();
            auto reader = cell.borrow();
        },
        "already borrowed for writing");
}

}  // namespace
}  // namespace vantrel::editor
