// The UI globals as the logic and the window use them: notification rules, callbacks, the
// develop change trackers under a real event loop, the bound members and the row lists.
#include "app/ui/globals/color_scheme_state.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/double_click_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <memory>

namespace vantrel::ui::globals {
namespace {

// NaN is unequal even to itself, so a change check built on equality takes every write of it for a
// new value.
const float nan_value = std::numeric_limits<float>::quiet_NaN();

// Lets the queued tracker pass run, as the next turn of the event loop would.
void next_loop_turn() { QCoreApplication::sendPostedEvents(); }

// The brush size starts at 40, which makes the first write an equal one. After 41 has notified
// once, the two NaN writes add one each and bring the count to 3.
TEST(GlobalProperty, EqualWriteNotifiesNothingNanAlwaysDoes) {
    MasksState masks(nullptr);
    QSignalSpy spy(&masks, &MasksState::brush_size_changed);
    masks.set_brush_size(40);
    EXPECT_EQ(spy.count(), 0);
    masks.set_brush_size(41);
    EXPECT_EQ(spy.count(), 1);
    masks.set_brush_size(nan_value);
    masks.set_brush_size(nan_value);
    EXPECT_EQ(spy.count(), 3);
}

TEST(GlobalCallback, WithoutHandlerDoesNothingWithHandlerRunsIt) {
    CropState crop(nullptr);
    crop.set_straighten(12.5);  // no handler: nothing happens
    float seen = 0;
    crop.set_straighten_callback.install([&](float angle) { seen = angle; });
    crop.set_straighten(12.5);
    EXPECT_FLOAT_EQ(seen, 12.5f);
}

// The inner handler is installed only while open_tool() runs, and on a different callback from the
// one running. Calling close_tool() afterwards proves that the nested install took effect.
TEST(GlobalCallback, HandlerMayInstallOtherHandlers) {
    CropState crop(nullptr);
    bool other_ran = false;
    crop.open_tool_callback.install([&] { crop.close_tool_callback.install([&] { other_ran = true; }); });
    crop.open_tool();
    crop.close_tool();
    EXPECT_TRUE(other_ran);
}

// A running handler must not be replaced on its own callback: the process has to stop, with a
// message containing the given text. EXPECT_DEATH runs the statement in a child process, so the
// CropState is built inside it and the test program lives on.
TEST(GlobalCallbackDeathTest, HandlerReplacingItselfStops) {
    EXPECT_DEATH(
        {
            CropState crop(nullptr);
            crop.open_tool_callback.install([&] { crop.open_tool_callback.install([] {}); });
            crop.open_tool();
        },
        "its own callback");
}

// Counts how often the develop state reports a change. GoogleTest builds a new fixture for each
// test, so both the state and the counter start afresh.
struct DevelopFixture : testing::Test {
    DevelopState develop{nullptr};
    int changed = 0;
    void SetUp() override { develop.changed_callback.install([this] { ++changed; }); }
};

// Neither building the state nor installing the handler may leave a pass behind that reports the
// start values as changes.
TEST_F(DevelopFixture, NothingFiresAfterSetUp) {
    next_loop_turn();
    EXPECT_EQ(changed, 0);
}

// The pass compares the value it finds with the one it last saw, not the number of writes.
// Exposure goes 0, 0.5, 0 within one turn, so the pass sees no difference.
TEST_F(DevelopFixture, ValueWrittenBackBeforeThePassFiresNothing) {
    develop.set_exposure(0.5f);
    develop.set_exposure(0);
    next_loop_turn();
    EXPECT_EQ(changed, 0);
}

// The setters only queue the pass, so the counter is still 0 straight after them. One pass then
// calls the handler once for each of the three moved values, and the second turn shows that the
// new values were remembered.
TEST_F(DevelopFixture, OneChangePerMovedValueNeverInsideTheSetter) {
    develop.set_exposure(0.5f);
    develop.set_mixer_aqua_saturation(10);
    develop.set_perspective_horizontal(-3);
    EXPECT_EQ(changed, 0);
    next_loop_turn();
    EXPECT_EQ(changed, 3);
    next_loop_turn();
    EXPECT_EQ(changed, 3);
}

// NaN also differs from the NaN seen on the pass before, so writing it again counts as a change on
// every turn, unlike any ordinary value written twice.
TEST_F(DevelopFixture, NanFiresOnEveryPass) {
    for (int pass = 1; pass <= 3; ++pass) {
        develop.set_clarity(nan_value);
        next_loop_turn();
        EXPECT_EQ(changed, pass);
    }
}

// These members are no part of the tracked set: they may change freely without the develop change
// callback being run.
TEST_F(DevelopFixture, UnwatchedValuesNeverFire) {
    develop.set_noise_color_reset(20);
    develop.set_sharpen_amount_reset(20);
    develop.set_sharpen_masking_reset(20);
    develop.set_temperature_base(-200);
    develop.set_white_balance_mode(2);
    develop.set_white_balance_custom(true);
    develop.set_has_as_shot(true);
    develop.set_has_camera_make(true);
    next_loop_turn();
    EXPECT_EQ(changed, 0);
}

// The first two toggles are seen by separate passes and count one each. The last two fall within
// one turn and end at false, the value already seen, so the count stays at 2.
TEST_F(DevelopFixture, SwitchTogglesFireOncePerObservedToggle) {
    develop.set_color_shift(true);
    next_loop_turn();
    develop.set_lens_profile(false);
    next_loop_turn();
    EXPECT_EQ(changed, 2);
    develop.set_lens_profile(true);
    develop.set_lens_profile(false);
    next_loop_turn();
    EXPECT_EQ(changed, 2);
}

TEST_F(DevelopFixture, StartContents) {
    // A value added to or taken from the watched set has to change this number too.
    EXPECT_EQ(develop.watched_count, 65u);
    const QVariantList marks = develop.kelvin_marks()->rows();
    ASSERT_EQ(marks.size(), 9);
    EXPECT_FLOAT_EQ(marks.front().toFloat(), -500);
    EXPECT_FLOAT_EQ(marks[1].toFloat(), -333.333f);
    EXPECT_FLOAT_EQ(marks[4].toFloat(), -166.667f);
    EXPECT_FLOAT_EQ(marks.back().toFloat(), -100);
    // 2000 K … 10000 K: strictly increasing, each −1,000,000 ÷ K to three decimals.
    for (int i = 0; i < marks.size(); ++i) {
        // 0.0005 is half a unit in the third decimal, the most that rounding can move a mark. At
        // 3000 K, −333.333 stands for −333.3333….
        EXPECT_NEAR(marks[i].toDouble(), -1'000'000.0 / (2000 + 1000 * i), 0.0005) << i;
        if (i > 0) {
            EXPECT_LT(marks[i - 1].toFloat(), marks[i].toFloat()) << i;
        }
    }
    // The extra parentheses keep the comma between the two entries from splitting the macro's
    // arguments.
    EXPECT_EQ(develop.white_balance_entries()->rows(), (QVariantList{"As shot", "Custom"}));
}

TEST(SettingsStart, WatermarkSizeAndInsetAreTheExportDefaults) {
    // 0.05 and 0.03 of the export record ×100; one screen text has the two swapped.
    SettingsState settings(nullptr);
    EXPECT_FLOAT_EQ(settings.watermark_size(), 5);
    EXPECT_FLOAT_EQ(settings.watermark_inset(), 3);
}

// Derived members are recomputed from their inputs until something writes to them directly. The
// steps build on one another, so their order matters: each check relies on the inputs set before
// it.
TEST(MasksBindings, FollowInputsUntilWritten) {
    MasksState masks(nullptr);
    EXPECT_FLOAT_EQ(masks.brush_view_size(), 0) << "the editor has not written the scale yet";
    masks.set_brush_scale(0.5f);
    // The brush size still has its start value of 40, and 40 × 0.5 = 20.
    EXPECT_FLOAT_EQ(masks.brush_view_size(), 20);
    EXPECT_FALSE(masks.mask_selected());
    masks.set_tool_open(true);
    // Layer 0 is a real selection, so the first layer must not be mistaken for none.
    masks.set_selected_layer(0);
    EXPECT_TRUE(masks.mask_selected());
    EXPECT_FALSE(masks.brush_mode());
    masks.set_selected_is_brush(true);
    EXPECT_TRUE(masks.brush_mode());
    // Erasing: the brush tool's own gesture, else the stroke kind.
    masks.set_stroke_kind(2);
    EXPECT_TRUE(masks.erasing());
    // With tool kind 2 the stroke kind no longer counts: it is still 2 here, yet erasing turns off
    // until the gesture is set.
    masks.set_brush_tool_kind(2);
    EXPECT_FALSE(masks.erasing());
    masks.set_erase_gesture(true);
    EXPECT_TRUE(masks.erasing());
    // A write replaces the binding.
    masks.set_brush_view_size(7);
    // A live binding would give 100 × 0.5 = 50 here; the written 7 has to stay.
    masks.set_brush_size(100);
    EXPECT_FLOAT_EQ(masks.brush_view_size(), 7);
}

// The foreground of scheme 2 is black at alpha 0xe6, about 90 %, while its inverse is fully opaque
// white.
TEST(ColorScheme, ForegroundsFollowTheScheme) {
    ColorSchemeState scheme(nullptr);
    EXPECT_EQ(scheme.foreground(), QColor(0xff, 0xff, 0xff));
    EXPECT_EQ(scheme.inverse_foreground(), QColor(0, 0, 0));
    scheme.set_scheme(2);
    EXPECT_EQ(scheme.foreground(), QColor(0, 0, 0, 0xe6));
    EXPECT_EQ(scheme.inverse_foreground(), QColor(0xff, 0xff, 0xff));
}

// Runs one click history on a hand-set clock. A completed pair clears the last click, whereas a
// click that is too late or too far away becomes the start of the next possible pair.
TEST(DoubleClick, TimeAndDistance) {
    DoubleClickState clicks(nullptr);
    // 100 is less than the 500 ms limit, so simply subtracting a last time of 0 would make the
    // first click a pair.
    qint64 now = 100;
    clicks.set_clock([&] { return now; });
    EXPECT_FALSE(clicks.is_double_click(1, 10, 10)) << "the first click after start-up";
    now = 400;
    // 300 ms later and 20 and 23 px away. Each axis is measured by itself; the straight distance
    // of about 30 px would be over the limit.
    EXPECT_TRUE(clicks.is_double_click(1, 30, 33));
    EXPECT_EQ(clicks.last_click_at(), 0);
    now = 5000;
    EXPECT_FALSE(clicks.is_double_click(1, 30, 33));
    now = 5100;
    EXPECT_FALSE(clicks.is_double_click(1, 54, 33)) << "24 px apart is too far";
    now = 5200;
    EXPECT_FALSE(clicks.is_double_click(0, 54, 33)) << "code 0";
    // The refused click at 5200 left no trace: time and place are still those of the click at
    // 5100.
    EXPECT_EQ(clicks.last_click_at(), 5100);
    EXPECT_DOUBLE_EQ(clicks.last_click_x(), 54);

    // Three quick taps at one place: the second makes a pair, the third starts a new one.
    now = 8000;
    EXPECT_FALSE(clicks.is_double_click(1, 54, 33));
    now = 8100;
    EXPECT_TRUE(clicks.is_double_click(1, 54, 33));
    now = 8200;
    EXPECT_FALSE(clicks.is_double_click(1, 54, 33));
    now = 8300;
    EXPECT_TRUE(clicks.is_double_click(1, 54, 33));
}

// A pair needs less than 500 ms and less than 24 px on each axis, with the sign of the distance
// ignored. The last case is about 34 px away in a straight line and still counts, as both axes are
// at 23.9.
TEST(DoubleClick, LimitsAreExclusive) {
    struct Case {
        qint64 after;
        double dx, dy;
        bool pair;
    };
    for (const Case c : {Case{499, 23, 23, true}, Case{500, 0, 0, false}, Case{100, 24, 0, false},
                         Case{100, 0, -24, false}, Case{100, -23.9, 23.9, true}}) {
        // A new state for each case keeps the click left by one case from pairing with the first
        // click of the next.
        DoubleClickState clicks(nullptr);
        qint64 now = 20000;
        clicks.set_clock([&] { return now; });
        EXPECT_FALSE(clicks.is_double_click(1, 100, 100));
        now += c.after;
        EXPECT_EQ(clicks.is_double_click(1, 100 + c.dx, 100 + c.dy), c.pair)
            << c.after << " ms, " << c.dx << " and " << c.dy << " px apart";
    }
}

// A new list is compared row by row with the old one, so views keep their delegates instead of
// starting over. The second list changes row 1 and appends one row; the third drops three rows
// with a single removal signal. A model reset must not occur at any step.
TEST(RowModel, RowsChangeInPlace) {
    RowModel model;
    QSignalSpy inserted(&model, &RowModel::rowsInserted);
    QSignalSpy removed(&model, &RowModel::rowsRemoved);
    QSignalSpy changed(&model, &RowModel::dataChanged);
    QSignalSpy reset(&model, &RowModel::modelReset);
    model.set_rows({"a", "b", "c"});
    EXPECT_EQ(inserted.count(), 1);
    model.set_rows({"a", "x", "c", "d"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front()[0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(inserted.count(), 2);
    model.set_rows({"a"});
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(model.at(0), QVariant("a"));
    // Reading past the end gives an invalid QVariant, not an error.
    EXPECT_FALSE(model.at(1).isValid());
}

// Argument 0 of dataChanged is the first row of a run and argument 1 the last. Row 2 is equal and
// splits the changes into 1 to 1 and 3 to 4.
TEST(RowModel, AnEqualRowBetweenChangedOnesIsNotReported) {
    RowModel model;
    model.set_rows({"a", "b", "c", "d", "e"});
    QSignalSpy changed(&model, &RowModel::dataChanged);
    model.set_rows({"a", "x", "c", "y", "z"});
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 3);
    EXPECT_EQ(changed[1][1].value<QModelIndex>().row(), 4);
}

// rows_changed is emitted once for each call that alters something, however many rows are
// involved. A list equal to the present one emits nothing, so a binding on values isn't evaluated
// again for it.
TEST(RowModel, ValuesNotifyOnlyWhenARowChanges) {
    RowModel model;
    QSignalSpy rows(&model, &RowModel::rows_changed);
    model.set_rows({"", "", "", ""});
    EXPECT_EQ(rows.count(), 1);
    model.set_rows({"", "", "", ""});
    EXPECT_EQ(rows.count(), 1);
    model.set_rows({"", "M 0 1000 L 1000 0", "", ""});
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(model.property("values").toList().at(1), QVariant("M 0 1000 L 1000 0"));
    model.set_row(0, "x");
    EXPECT_EQ(rows.count(), 3);
}

// Takes pairs of row and value. Neighbouring rows share one dataChanged, rows outside the list are
// skipped, and rows_changed follows once for the whole call.
TEST(RowModel, ScatteredRowsChangeInOnePassPerRun) {
    RowModel model;
    model.set_rows({"a", "b", "c", "d", "e", "f"});
    QSignalSpy changed(&model, &RowModel::dataChanged);
    QSignalSpy rows(&model, &RowModel::rows_changed);
    // Rows 1-2 and 4 change; -1 and 9 lie outside the list.
    model.set_some_rows({{-1, "n"}, {1, "x"}, {2, "y"}, {4, "z"}, {9, "n"}});
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 2);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 4);
    EXPECT_EQ(changed[1][1].value<QModelIndex>().row(), 4);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(model.property("values").toList(), QVariantList({"a", "x", "y", "d", "z", "f"}));
    // With no row inside the list, neither signal is sent.
    model.set_some_rows({{7, "n"}});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(rows.count(), 1);
}

// Rows are edited through a function that gets the row number and its map, and whose answer says
// whether it changed anything. Signals follow that answer, not the list of rows asked for.
TEST(RowModel, MapRowsChangeWhereTheyLieAndACopyTakenBeforeKeepsItsValue) {
    RowModel model;
    QVariantList start;
    for (int i = 0; i < 5; ++i) start.push_back(QVariantMap{{"n", i}, {"selected", false}});
    model.set_rows(start);
    // Drops the test's own hold on the maps, which Qt shares between copies, leaving held as the
    // one copy the test still keeps outside the model.
    start.clear();
    const QVariant held = model.at(1);  // as a view's delegate holds its row
    QSignalSpy changed(&model, &RowModel::dataChanged);
    QSignalSpy rows(&model, &RowModel::rows_changed);
    // Row 9 doesn't exist and is skipped, and row 3 is answered with false. What remains is the
    // runs 0 to 1 and 4 to 4, hence two dataChanged signals.
    const std::size_t asked[] = {0, 1, 3, 4, 9};
    model.change_map_rows(asked, [](int row, QVariantMap& m) {
        if (row == 3) return false;  // unchanged
        m.insert("selected", true);
        return true;
    });
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changed[1][0].value<QModelIndex>().row(), 4);
    EXPECT_EQ(rows.count(), 1);
    for (int i : {0, 1, 4}) EXPECT_TRUE(model.at(i).toMap().value("selected").toBool()) << i;
    EXPECT_FALSE(model.at(3).toMap().value("selected").toBool());
    // The edit must detach from the shared map first, or a delegate's row would change without a
    // signal.
    EXPECT_FALSE(held.toMap().value("selected").toBool());
    EXPECT_EQ(model.at(4).toMap().value("n").toInt(), 4);
}

TEST(PlatformFlag, SettingItTwiceNotifiesOnce) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow {}", QUrl());
    // Declared after the engine, so the window is destroyed before the engine that made it.
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    // Stops the test before the window is dereferenced, and prints why the QML didn't load.
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    PlatformState& platform = UiGlobals::of(*window).get<PlatformState>();
    QSignalSpy spy(&platform, &PlatformState::alternate_palette_changed);
    // The flag is set through the window, and the signal is watched on the state found through the
    // same window, so the count also proves that both reach one PlatformState.
    PlatformState::set_flag(*window, true);
    PlatformState::set_flag(*window, true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(platform.alternate_palette());
}

}  // namespace
}  // namespace vantrel::ui::globals
