#pragma once
// The library grid's arithmetic: cell size by the size step, which rows exist, which photos are on
// screen, where the scroll offset may go, and what a click on a photo means. Plain C++.
#include <cstdint>

namespace vantrel::ui::library {

// The rows' inset at the left and the right; rows themselves start at the top, with no gap.
inline constexpr double kGridPadding = 12;
inline constexpr double kDoubleClickMs = 500;

struct GridMetrics {
    int columns = 1;
    double cell = 0;        // cell width
    double row_height = 0;  // cell × 0.78 + 22 (picture plus caption)
};

// Step 0…3 picks 130/180/240/320 px as the preferred cell (× 1.15 in the wide layout); the view
// width less the padding is shared evenly among as many such cells as fit, at least one.
GridMetrics grid_metrics(double view_width, int size_step, bool wide_layout);

// Rows of `columns` cells that hold `count` photos.
int grid_rows(int count, int columns);

// Height of the scrolled content: the rows, then the bottom margin (the window's bottom inset).
double grid_content_height(int count, const GridMetrics& m, double bottom_margin = 0);

// Photos [first, end) that show at least partly at scroll offset `offset` in a view `height` high.
struct VisibleRange {
    int first = 0;
    int end = 0;
    bool operator==(const VisibleRange&) const = default;
};
VisibleRange visible_range(double offset, double height, int count, const GridMetrics& m);

// The offset kept within the content (after the rows or the view's height changed).
double clamp_offset(double offset, double height, int count, const GridMetrics& m, double bottom_margin = 0);

// The offset that brings photo `index` into view with the least movement; −1 leaves it alone.
double offset_showing(int index, double offset, double height, int count, const GridMetrics& m,
                      double bottom_margin = 0);

// The offset after the cells took another size (a size step, or the width): the offset kept,
// within the new content; a current photo that showed before is brought back into view.
double offset_after_relayout(double offset, double height, int count, int current, const GridMetrics& before,
                             const GridMetrics& after, double bottom_margin = 0);

// What a press on a photo does.
enum class ClickAction : std::uint8_t { select, modify, open };
struct ClickResult {
    ClickAction action = ClickAction::select;
    bool toggle = false;
    bool extend = false;
};

// Which modifiers a gesture needs (a pair from the window's settings).
struct ModifierPair {
    bool control = false;
    bool shift = false;
};

// Remembers the last plain click, so the same photo clicked again in time opens it. A click with
// a selecting modifier never opens and breaks a pending double click.
class ClickRule {
public:
    ClickResult press(int index, bool control, bool shift, ModifierPair toggle_pair, ModifierPair range_pair,
                      double now_ms);
    int last_index() const { return last_index_; }

private:
    int last_index_ = -1;
    double last_ms_ = 0;
};

}  // namespace vantrel::ui::library
