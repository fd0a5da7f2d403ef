/*
 * Drives the timing rules for tooltips with a hand-advanced clock. Each area feeds hover and press
 * changes to its own rules, which wait on the clock, then publish through the area or withdraw
 * through the board. The board is shared by the areas of a window, so its anchor and last hide
 * time decide whose tooltip is up and whether the next one may skip the delay.
 */
#include "app/ui/widgets/tooltip_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::ui::widgets {
namespace {

// The window's tooltip record as the QML global holds it.
struct Board : TooltipBoard {
    bool shown = false;
    std::string text;
    WindowPoint at;
    // Starts as the never-hidden marker, so that a clock near 0 is not taken for the moment just
    // after a hide.
    double hidden_at = tooltip_never_hidden_ms;
    // Counts publishes and withdrawals alike, so a test can prove that the board was left alone.
    int writes = 0;

    bool visible() const override { return shown; }
    WindowPoint anchor() const override { return at; }
    double last_shown_at() const override { return hidden_at; }
    void withdraw(double now) override {
        shown = false;
        hidden_at = now;
        ++writes;
    }
};

struct Area : TooltipSource {
    Board& board;
    std::string tooltip;
    WindowPoint position;
    // Declared last: the rules take a reference to this area, so the other members are built
    // before them and outlive them.
    TooltipRules rules;

    Area(Board& b, UiClock& clock, std::string text, WindowPoint where)
        : board(b), tooltip(std::move(text)), position(where), rules(b, *this, clock) {}

    bool tooltip_empty() const override { return tooltip.empty(); }
    WindowPoint window_position() const override { return position; }
    void publish(WindowPoint p) override {
        board.text = tooltip;
        board.at = p;
        board.shown = true;
        ++board.writes;
    }
};

class Tooltips : public testing::Test {
protected:
    // The areas are already built when this body runs. Times recorded in the tests count from
    // 20000.
    Tooltips() { clock.advance_to(20000); }
    // The clock and board come before the areas, which keep references to them and so must be
    // destroyed first.
    UiClock clock;
    Board board;
    Area save{board, clock, "Save", {10, 10}};
    Area open{board, clock, "Open", {50, 10}};
};

TEST_F(Tooltips, ShowsAfterTheFullDelayAtStartUp) {
    UiClock fresh;  // the clock near 0, the record never hidden
    Board b;
    Area a{b, fresh, "Save", {1, 2}};
    a.rules.hover_changed(true);
    EXPECT_TRUE(a.rules.waiting());
    // One millisecond short of the 500 ms delay.
    fresh.advance(499);
    EXPECT_FALSE(b.shown);
    fresh.advance(1);
    EXPECT_TRUE(b.shown);
    EXPECT_TRUE(a.rules.showing());
    EXPECT_FALSE(a.rules.waiting());
    EXPECT_EQ(b.text, "Save");
}

TEST_F(Tooltips, LeavingBeforeTheDelayTouchesNothing) {
    save.rules.hover_changed(true);
    clock.advance(499);
    save.rules.hover_changed(false);
    clock.advance(5000);
    EXPECT_EQ(board.writes, 0);
    EXPECT_EQ(board.hidden_at, tooltip_never_hidden_ms);
    EXPECT_FALSE(save.rules.waiting());
}

TEST_F(Tooltips, LeaveRecordsTheHideTime) {
    save.rules.hover_changed(true);
    clock.advance(600);
    ASSERT_TRUE(board.shown);
    clock.advance(100);
    save.rules.hover_changed(false);
    EXPECT_FALSE(board.shown);
    // 20000 + 600 + 100: the moment of leaving, not the moment of showing.
    EXPECT_EQ(board.hidden_at, 20700);
}

struct ReshowCase {
    const char* name;
    double gap_ms;
    bool at_once;
};

// gap_ms is the time between one tooltip's hide and the next area's hover; at_once says whether
// that hover shows without a delay.
class Reshow : public Tooltips, public testing::WithParamInterface<ReshowCase> {};

TEST_P(Reshow, WithinOneSecondShowsAtOnce) {
    save.rules.hover_changed(true);
    clock.advance(500);
    save.rules.hover_changed(false);
    clock.advance(GetParam().gap_ms);
    open.rules.hover_changed(true);
    // A gap of 999 still shows at once, while at exactly 1000 the full delay applies again. The
    // later check, 500 ms on, must hold either way.
    EXPECT_EQ(board.shown, GetParam().at_once);
    clock.advance(500);
    EXPECT_TRUE(board.shown);
    EXPECT_EQ(board.text, "Open");
}

INSTANTIATE_TEST_SUITE_P(Cases, Reshow,
                         testing::Values(ReshowCase{"Gap0", 0, true},
                                         ReshowCase{"Gap999", 999, true},
                                         ReshowCase{"Gap1000", 1000, false},
                                         ReshowCase{"Gap5000", 5000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tooltips, PressHidesAndCancelsThePendingShow) {
    save.rules.hover_changed(true);
    clock.advance(600);
    save.rules.pressed_changed(true);
    EXPECT_FALSE(board.shown);
    // Releasing on the control brings nothing back; only leaving and re-entering does.
    save.rules.pressed_changed(false);
    clock.advance(2000);
    EXPECT_FALSE(board.shown);

    // This takes the clock well past the one-second window, so the second area has to wait and the
    // press at 200 ms meets a pending show, not a visible tooltip.
    clock.advance(5000);
    open.rules.hover_changed(true);
    clock.advance(200);
    open.rules.pressed_changed(true);
    clock.advance(1000);
    EXPECT_FALSE(board.shown);
    EXPECT_FALSE(open.rules.waiting());
}

TEST_F(Tooltips, AnAreaNeverHidesAnotherAreasTooltip) {
    save.rules.hover_changed(true);
    clock.advance(500);
    // The pointer moves on: the next control hears of it before the first one hears it left. The
    // tooltip still up lets the next one show at once.
    open.rules.hover_changed(true);
    ASSERT_TRUE(board.shown);
    ASSERT_EQ(board.text, "Open");
    // The anchor on the board is now the second area's, so the first no longer counts as showing
    // and its late leave must change neither the tooltip nor the hide time.
    EXPECT_FALSE(save.rules.showing());
    const double hidden_before = board.hidden_at;
    save.rules.hover_changed(false);
    EXPECT_TRUE(board.shown);
    EXPECT_EQ(board.hidden_at, hidden_before);
    open.rules.hover_changed(false);
    EXPECT_FALSE(board.shown);
}

TEST_F(Tooltips, EmptyTextPublishesNothingAndHidesItsOwnTooltip) {
    save.rules.hover_changed(true);
    clock.advance(500);
    ASSERT_TRUE(board.shown);
    save.tooltip.clear();
    save.rules.hover_changed(true);  // a hover notification with the text now empty
    EXPECT_FALSE(board.shown);
    clock.advance(5000);
    EXPECT_FALSE(board.shown);
}

TEST_F(Tooltips, PublishesThePositionAtTheMomentOfShowing) {
    save.rules.hover_changed(true);
    clock.advance(300);
    save.position = {10, 90};  // scrolled while waiting
    clock.advance(200);
    // The position is read when the delay ends at 300 + 200 ms, not when the hover began.
    EXPECT_EQ(board.at.y, 90);
    EXPECT_TRUE(save.rules.showing());
}

// Ownership is judged by position alone: the twin was never hovered, yet it counts as showing and
// its leave hides the tooltip.
TEST_F(Tooltips, AreasAtOnePositionBothShowTheTooltip) {
    Area twin{board, clock, "Twin", save.position};
    save.rules.hover_changed(true);
    clock.advance(500);
    EXPECT_TRUE(twin.rules.showing());
    twin.rules.hover_changed(false);
    EXPECT_FALSE(board.shown);
}

TEST_F(Tooltips, DestroyingAWaitingAreaStopsItsTimer) {
    {
        Area brief{board, clock, "Brief", {0, 0}};
        brief.rules.hover_changed(true);
    }
    clock.advance(1000);
    EXPECT_EQ(board.writes, 0);
    // The timer has to leave the clock along with the area, since firing later would reach a
    // destroyed object.
    EXPECT_FALSE(clock.next_deadline().has_value());
}

}  // namespace
}  // namespace vantrel::ui::widgets
