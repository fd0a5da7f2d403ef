#include "app/ui/filmstrip/filmstrip_geometry.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace filmstrip_geometry_test {

using vantrel::ui::filmstrip::FilmstripGeometry;

// A 600 px viewport: about 6.5 cells visible.
TEST(FilmstripGeometry, RealizedWindowAndVisibleRange) {
    struct Case {
        int rows;
        double offset;
        int first, count, first_visible, visible_end;
    };
    const Case cases[] = {
        {100, 0, 0, 10, 0, 7},            // start: ceil(600/92)+3 = 10 elements
        {100, -920, 9, 10, 10, 17},       // mid: one row before the view
        {100, -(9200 - 600), 92, 8, 93, 100},  // end: the rest only
        {0, 0, 0, 0, 0, 0},               // empty
        {3, 0, 0, 3, 0, 3},               // a row shorter than the view
    };
    for (const auto& c : cases) {
        const FilmstripGeometry g(c.rows, 600);
        const auto window = g.realized(c.offset);
        EXPECT_EQ(window.first, c.first) << c.rows << " " << c.offset;
        EXPECT_EQ(window.count, c.count) << c.rows << " " << c.offset;
        EXPECT_EQ(g.first_visible(c.offset), c.first_visible) << c.rows << " " << c.offset;
        EXPECT_EQ(g.visible_end(c.offset), c.visible_end) << c.rows << " " << c.offset;
    }
    // The end saturates at the 32-bit limit rather than wrapping.
    const FilmstripGeometry huge(std::numeric_limits<std::int32_t>::max(), 1e12);
    EXPECT_EQ(huge.visible_end(0), std::numeric_limits<std::int32_t>::max());
}

TEST(FilmstripGeometry, ShowCurrentCentresWithinTheRow) {
    const FilmstripGeometry g(100, 600);
    EXPECT_EQ(g.show_current(-1), 0);
    EXPECT_EQ(g.show_current(0), 0);
    EXPECT_DOUBLE_EQ(g.show_current(50), -(50.5 * 92 - 300));
    EXPECT_EQ(g.show_current(99), 600 - 9200);
    EXPECT_EQ(FilmstripGeometry(3, 600).show_current(2), 0);  // fits: never scrolls
}

TEST(FilmstripGeometry, ScrollingStaysInsideTheRow) {
    const FilmstripGeometry g(100, 600);
    EXPECT_EQ(g.scroll_by(0, 120), 0);
    EXPECT_EQ(g.scroll_by(0, -120), -120);
    EXPECT_EQ(g.scroll_by(-8500, -500), 600 - 9200);
    EXPECT_EQ(FilmstripGeometry(3, 600).scroll_by(0, -50), 0);
    // A click opens the row from the offset at click time.
    EXPECT_EQ(g.row_at(-920, 0), 9);
    EXPECT_EQ(g.row_at(-920, 4), 13);
}

TEST(FilmstripGeometry, ScrollbarThumb) {
    const FilmstripGeometry g(5000, 600);
    EXPECT_EQ(g.thumb_width(), 24);
    EXPECT_EQ(g.thumb_x(0), 0);
    EXPECT_DOUBLE_EQ(g.thumb_x(600 - 5000 * 92), 600 - 24);
    // A press on the thumb keeps its grip; beside it, the thumb centres on the pointer.
    EXPECT_EQ(g.grab_offset(0, 10), 10);
    EXPECT_EQ(g.grab_offset(0, 300), 12);
    // Dragging past either end pins the row.
    EXPECT_EQ(g.move_thumb(-50), 0);
    EXPECT_DOUBLE_EQ(g.move_thumb(5000), 600 - 5000 * 92);
    EXPECT_DOUBLE_EQ(g.move_thumb(288), -0.5 * (5000 * 92 - 600));
    const FilmstripGeometry wide(10, 600);
    EXPECT_DOUBLE_EQ(wide.thumb_width(), 600 * 600 / 920.0);
}

}  // namespace filmstrip_geometry_test
