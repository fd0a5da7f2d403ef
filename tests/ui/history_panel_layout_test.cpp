#include "app/ui/canvas/history_panel_layout.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace vantrel::ui::canvas {

void PrintTo(const HistoryPanelLayout& l, std::ostream* out) {
    *out << "{y " << l.y << ", height " << l.height << ", max " << l.max_height << ", header " << l.header_y
         << ", question " << l.question_y << ", list " << l.list_y << " + " << l.list_height << "}";
}

namespace {

// Without a question its slot is empty, right under the header.
struct LayoutCase {
    const char* name;
    HistoryPanelInputs in;
    HistoryPanelLayout expected;
};

class HistoryPanelPlace : public testing::TestWithParam<LayoutCase> {};

TEST_P(HistoryPanelPlace, SharesTheColumn) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(history_panel_layout(c.in), c.expected);
}

// Rows: 5 steps of 28 px with 2 px gaps make 148 px of list.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryPanelPlace,
    testing::Values(
        // 6 + 30 + 4 + 0 + 6.
        LayoutCase{"empty history is 46 tall", {false, 150, 900, 0, {}, 0}, {14, 46, 806, 6, 36, 40, 0}},
        LayoutCase{"rows take their height", {false, 150, 900, 0, {}, 148}, {14, 194, 806, 6, 36, 40, 148}},
        // Below the navigator: 150 + 24.
        LayoutCase{"navigator shown moves it down", {true, 150, 900, 0, {}, 148}, {174, 194, 646, 6, 36, 40, 148}},
        // The question sits between header and list; the list moves down by its height + 4.
        LayoutCase{"question pushes the list down", {false, 150, 900, 0, 72.0, 148}, {14, 270, 806, 6, 40, 116, 148}},
        // 300 - 14 - 60 - 80 = 146: the list gets what is left.
        LayoutCase{"short view caps the panel", {false, 150, 300, 60, {}, 148}, {14, 146, 146, 6, 36, 40, 100}},
        LayoutCase{"very short view leaves no list", {false, 150, 120, 0, 72.0, 148}, {14, 26, 26, 6, 40, 116, 0}},
        LayoutCase{"no room at all", {false, 150, 50, 0, {}, 148}, {14, 0, -44, 6, 36, 40, 0}}),
    [](const testing::TestParamInfo<LayoutCase>& info) {
        return test_support::case_name(info.index, info.param.name);
    });

}  // namespace
}  // namespace vantrel::ui::canvas
