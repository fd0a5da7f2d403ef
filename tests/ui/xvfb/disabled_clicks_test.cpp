// Under Xvfb, in process: the real window and editor over a folder of photos, clicked through the
// X server. The library covers the editor's develop panel while a photo stays open behind it: a
// click on a greyed toolbar button, or on any place the library leaves, must reach nothing of the
// editor (its ⋯ menu once reset an edited photo's adjustments from there). In the editor the
// filmstrip keeps the clicks it leaves from the photo beneath it, and so do the gutters around it,
// the margin right of the develop panel and the window's resize edges; the gutters and that
// margin keep the wheel too, and so do the panel's other margins and its column while it is
// hidden.
#include <vulkan/vulkan.h>

#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/layout_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/window/open_popups.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/real_input.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class XvfbDisabledClicks : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        photos = start_on_library(SAMPLE_PHOTO_TOOL, {"A.jpg", "B.jpg", "C.jpg"});
        ASSERT_FALSE(HasFatalFailure());
        fs::create_directories(folder.path() / "empty");
        input = std::make_unique<tests::RealInput>(*window);
        ASSERT_NO_FATAL_FAILURE(input->take_keyboard());
        // An edited photo stays open in the editor behind the library, its panel drawn under it.
        library().focus_photo_at(1);
        ASSERT_TRUE(test_support::spin_until([&] { return library().focus_index() == 1; }, 10s));
        library().open_in_editor(1);
        ASSERT_TRUE(test_support::spin_until([&] { return window->editor_showing() && window->photo_state() == 3; }, 60s));
        cell->borrow_mut()->edit.develop.exposure = 1.25f;
        window->show_editor(false);
        ASSERT_TRUE(test_support::spin_until([&] { return !window->editor_showing(); }, 10s));
        QTest::qWait(300);
        ASSERT_TRUE(tests::item_named(*window, "develop_frame")->isVisible());
    }
    void TearDown() override { stop(); }

    ui::globals::LibraryState& library() { return globals().get<ui::globals::LibraryState>(); }
    QQuickItem* named(const char* name) {
        QQuickItem* item = tests::item_named(*window, name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    int size_step() { return named("library_toolbar")->property("thumbnail_size").toInt(); }
    // The pointer to `at` in the window and a real double click of `button` there.
    void double_click_at(QPointF at, std::uint8_t button = 1) {
        const QPoint point = window->mapToGlobal(at).toPoint();
        input->x.move_pointer(point.x(), point.y());
        QTest::qWait(60);
        for (int i = 0; i < 2; ++i) {
            input->x.press_button(button);
            input->x.release_button(button);
        }
    }
    // The photo at `index` open in the editor, the filmstrip slid in: its frame 12 px inside its band.
    void open_with_strip(int index) {
        library().open_in_editor(index);
        ASSERT_TRUE(test_support::spin_until(
            [&] { return window->editor_showing() && window->photo_state() == 3 && library().focus_index() == index; },
            60s));
        QQuickItem* band = named("filmstrip_place");
        QQuickItem* strip = named("panel");
        ASSERT_TRUE(test_support::spin_until(
            [&] { return std::abs(tests::scene_rect(strip).left() - tests::scene_rect(band).left() - 12) < 0.5; }, 10s));
    }
    void step_to(int step) {
        for (int i = 0; i < 4 && size_step() != step; ++i)
            input->click(named(size_step() < step ? "larger_thumbnails_button" : "smaller_thumbnails_button"));
        ASSERT_EQ(size_step(), step);
    }

    // Nothing of the editor behind the library moved: no menu or list opened, no tool, the view
    // and the open photo's edit as they were.
    void expect_nothing_behind_changed() {
        EXPECT_TRUE(ui::window::open_popups(window.get()).isEmpty()) << "a pop-up of the hidden editor opened";
        EXPECT_FALSE(window->editor_showing());
        EXPECT_FALSE(globals().get<ui::globals::CropState>().tool_open());
        EXPECT_FALSE(globals().get<ui::globals::HealState>().tool_active());
        EXPECT_FALSE(globals().get<ui::globals::MasksState>().tool_open());
        EXPECT_EQ(cell->borrow()->edit.develop.exposure, 1.25f);
    }

    fs::path photos;
    std::unique_ptr<tests::RealInput> input;
};

TEST_F(XvfbDisabledClicks, AGreyedToolbarButtonTakesItsClickAndNothingBehindTheLibraryGetsIt) {
    struct Case {
        const char* name;
        std::function<void()> set_up;
        const char* button;
    };
    const std::vector<Case> cases = {
        {"+ at the largest size", [&] { step_to(3); }, "larger_thumbnails_button"},
        {"− at the smallest size", [&] { step_to(0); }, "smaller_thumbnails_button"},
        {"+ at the largest size in an empty folder",
         [&] {
             editor::navigation::open_folder(cell, folder.path() / "empty", std::nullopt);
             ASSERT_TRUE(test_support::spin_until([&] { return library().grid_items()->count() == 0; }, 20s));
             QTest::qWait(300);
             step_to(3);
         },
         "larger_thumbnails_button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.set_up());
        const int step = size_step();
        QQuickItem* button = named(c.button);
        ASSERT_FALSE(button->property("active").toBool());
        // Four tries, as the photographer made them.
        for (int i = 0; i < 4; ++i) {
            input->click(button);
            // Had the ⋯ menu opened, its last entry is what the photographer chose.
            for (QObject* popup : ui::window::open_popups(window.get()))
                if (auto* reset = tests::item_below(popup->property("contentItem").value<QQuickItem*>(),
                                                    QStringLiteral("reset_entry")))
                    input->click(reset);
        }
        EXPECT_EQ(size_step(), step);
        expect_nothing_behind_changed();
        QTest::qWait(200);
        EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/disabled_clicks_") +
                                              QString::number(&c - cases.data()) + QStringLiteral(".png")));
        for (QObject* popup : ui::window::open_popups(window.get())) ui::window::close_popup(popup);
    }
}

// Whatever of the library lies over the panel's tabs, a click there reaches none of them.
TEST_F(XvfbDisabledClicks, TheLibraryLeavesNoClickToTheDevelopPanelItCovers) {
    QQuickItem* panel = named("develop_box");
    const QRectF area = tests::scene_rect(panel);
    for (const char* name : {"more_tab", "masks_tab", "crop_tab"}) {
        SCOPED_TRACE(name);
        QQuickItem* tab = named(name);
        ASSERT_TRUE(area.contains(tests::scene_rect(tab).center()));
        input->click(tab);
        expect_nothing_behind_changed();
    }
}

// On the first photo the filmstrip's arrow back is greyed (and drawn not at all); a double click on
// it, or on the strip's margin, must not reach the canvas beneath, which zooms on a double click.
TEST_F(XvfbDisabledClicks, TheFilmstripKeepsTheClicksItLeavesFromThePhotoBeneath) {
    library().open_in_editor(0);
    ASSERT_TRUE(test_support::spin_until(
        [&] { return window->editor_showing() && window->photo_state() == 3 && library().focus_index() == 0; }, 60s));
    QTest::qWait(600);  // the strip slides in
    auto& view = globals().get<ui::globals::EditorState>();
    ASSERT_TRUE(view.fit());
    QQuickItem* back = named("previous_button");
    QQuickItem* strip = named("panel");
    ASSERT_FALSE(back->property("enabled_step").toBool());
    for (const auto& [name, item, at] : {std::tuple{"greyed arrow", back, QPointF(15, 15)},
                                         std::tuple{"margin", strip, QPointF(strip->width() - 3, 3)}}) {
        SCOPED_TRACE(name);
        view.zoom_fit();
        ASSERT_TRUE(test_support::spin_until([&] { return view.fit(); }, 5s));
        double_click_at(item->mapToScene(at));
        QTest::qWait(300);
        EXPECT_TRUE(view.fit()) << "the double click zoomed the photo beneath";
        EXPECT_EQ(library().focus_index(), 0);
    }
}

// Around the filmstrip lies no canvas: its 12 px gutters left and right, the band under it and
// their corners, and the window's resize edges over the canvas take a double click for
// themselves; it once zoomed the photo to 100 % about that far point.
TEST_F(XvfbDisabledClicks, NoDoubleClickBesideTheFilmstripOrOnTheWindowsEdgesReachesThePhoto) {
    ASSERT_NO_FATAL_FAILURE(open_with_strip(1));
    auto& view = globals().get<ui::globals::EditorState>();
    const QRectF b = tests::scene_rect(named("filmstrip_place")), s = tests::scene_rect(named("panel"));
    const double w = window->width(), h = window->height();
    ASSERT_GT(b.bottom() - s.bottom(), 8);
    const std::vector<std::tuple<const char*, QPointF, std::uint8_t>> points = {
        {"left gutter", {b.left() + 8, s.center().y()}, 1},
        {"right gutter", {b.right() - 8, s.center().y()}, 1},
        {"under the strip", {s.center().x(), s.bottom() + 6}, 1},
        {"bottom-left corner of the band", {b.left() + 8, s.bottom() + 6}, 1},
        {"bottom-right corner of the band", {b.right() - 8, s.bottom() + 6}, 1},
        {"left edge", {2, h / 2}, 1},
        {"right edge", {w - 2, h / 2}, 1},
        {"bottom edge", {w / 2, h - 2}, 1},
        {"bottom-left corner", {2, h - 2}, 1},
        {"bottom-right corner", {w - 2, h - 2}, 1},
        // The canvas zooms on a double click of any button; the edges asked for none but the left.
        {"left edge, right button", {2, h / 2}, 3},
        {"right gutter, right button", {b.right() - 8, s.center().y()}, 3},
    };
    for (const auto& [name, at, button] : points) {
        SCOPED_TRACE(name);
        view.zoom_fit();
        ASSERT_TRUE(test_support::spin_until([&] { return view.fit(); }, 5s));
        double_click_at(at, button);
        QTest::qWait(300);
        EXPECT_TRUE(view.fit()) << "the double click zoomed the photo beneath";
        EXPECT_EQ(library().focus_index(), 1);
    }
    // Inside the canvas a double click still zooms.
    double_click_at(QPointF(b.center().x() / 2, b.top() / 2));
    EXPECT_TRUE(test_support::spin_until([&] { return !view.fit(); }, 5s));
}

// The 12 px margin right of the develop panel and the filmstrip's gutters are no part of the photo:
// a double click there zoomed the photo (Fit to 100 % and back each time), and a wheel turn over
// the gutters zoomed it (81 to 96 %) about that far point.
TEST_F(XvfbDisabledClicks, NoDoubleClickOrWheelBesideThePanelOrTheFilmstripReachesThePhoto) {
    ASSERT_NO_FATAL_FAILURE(open_with_strip(1));
    auto& view = globals().get<ui::globals::EditorState>();
    const QRectF b = tests::scene_rect(named("filmstrip_place")), s = tests::scene_rect(named("panel"));
    const QRectF panel = tests::scene_rect(named("develop_box"));
    // Right of the panel, clear of the window's resize edge.
    const double beside = panel.right() + 5;
    ASSERT_LT(beside, window->width() - 6);
    const std::vector<std::pair<const char*, QPointF>> points = {
        {"right of the panel, at its top", {beside, panel.top() + 10}},
        {"right of the panel, half way", {beside, panel.center().y()}},
        {"right of the panel, at y 500", {beside, 500}},
        {"the strip's left gutter", {b.left() + 6, s.center().y()}},
        {"the strip's right gutter", {b.right() - 8, s.center().y()}},
        {"under the strip", {s.center().x(), s.bottom() + 6}},
    };
    const auto view_now = [&] {
        return std::tuple{view.fit(), view.zoom_text(), view.view_offset_x(), view.view_offset_y()};
    };
    const auto turn_the_wheel = [&] {
        const auto before = view_now();
        for (std::uint8_t turn : {4, 4, 5, 4}) {
            input->x.press_button(turn);
            input->x.release_button(turn);
        }
        QTest::qWait(300);
        EXPECT_EQ(view_now(), before) << "the wheel moved the photo beneath to " << view.zoom_text().toStdString();
    };
    for (const auto& [name, at] : points) {
        SCOPED_TRACE(name);
        view.zoom_fit();
        ASSERT_TRUE(test_support::spin_until([&] { return view.fit(); }, 5s));
        double_click_at(at);
        QTest::qWait(300);
        EXPECT_TRUE(view.fit()) << "the double click zoomed the photo beneath";
        turn_the_wheel();
        // Zoomed in, where a turn could pan as well as zoom.
        view.zoom_actual_size();
        ASSERT_TRUE(test_support::spin_until([&] { return !view.fit(); }, 5s));
        turn_the_wheel();
        EXPECT_EQ(library().focus_index(), 1);
    }
    // Over the photo the double click still reaches it.
    view.zoom_fit();
    ASSERT_TRUE(test_support::spin_until([&] { return view.fit(); }, 5s));
    double_click_at(QPointF(panel.left() / 2, panel.center().y()));
    EXPECT_TRUE(test_support::spin_until([&] { return !view.fit(); }, 5s));
}

// The develop panel's column is no part of the photo's canvas, with the panel or without it: a
// double click in the 12 px margin left of the panel, or in the empty column where the hidden
// panel stood, zoomed the photo (81 % to 100 %) about that far point, and a wheel turn there
// zoomed or panned it. Left of the column the photo still takes both.
TEST_F(XvfbDisabledClicks, NoDoubleClickOrWheelInThePanelsMarginsOrItsHiddenColumnReachesThePhoto) {
    ASSERT_NO_FATAL_FAILURE(open_with_strip(1));
    auto& view = globals().get<ui::globals::EditorState>();
    auto& layout = globals().get<ui::globals::LayoutState>();
    const QRectF panel = tests::scene_rect(named("develop_box"));
    const QRectF band = tests::scene_rect(named("filmstrip_place"));
    ASSERT_GT(panel.top() - 6, 48) << "clear of the title bar";
    const auto view_now = [&] {
        return std::tuple{view.fit(), view.zoom_text(), view.view_offset_x(), view.view_offset_y()};
    };
    // A double click, then four wheel turns where the pointer stands, at Fit and again at 100 %,
    // where a turn could pan as well as zoom: none moves the photo.
    const auto leaves_the_photo = [&](QPointF at) {
        view.zoom_fit();
        ASSERT_TRUE(test_support::spin_until([&] { return view.fit(); }, 5s));
        double_click_at(at);
        QTest::qWait(300);
        EXPECT_TRUE(view.fit()) << "the double click zoomed the photo to " << view.zoom_text().toStdString();
        for (bool zoomed : {false, true}) {
            if (zoomed) {
                view.zoom_actual_size();
                ASSERT_TRUE(test_support::spin_until([&] { return !view.fit(); }, 5s));
            }
            const auto before = view_now();
            for (std::uint8_t turn : {4, 4, 5, 4}) {
                input->x.press_button(turn);
                input->x.release_button(turn);
            }
            QTest::qWait(300);
            EXPECT_EQ(view_now(), before) << "the wheel moved the photo to " << view.zoom_text().toStdString();
        }
        EXPECT_EQ(library().focus_index(), 1);
    };
    const std::vector<std::pair<const char*, QPointF>> shown = {
        {"left of the panel, at its top", {panel.left() - 6, panel.top() + 20}},
        {"left of the panel, half way", {panel.left() - 6, panel.center().y()}},
        {"left of the panel, at its foot", {panel.left() - 3, panel.bottom() - 20}},
        {"above the panel", {panel.center().x(), panel.top() - 6}},
        {"under the panel", {panel.center().x(), (panel.bottom() + band.top()) / 2}},
    };
    for (const auto& [name, at] : shown) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(leaves_the_photo(at));
    }

    layout.set_hide_develop_panel(true);
    ASSERT_TRUE(test_support::spin_until([&] { return !tests::item_named(*window, "develop_frame")->isVisible(); }, 5s));
    const std::vector<std::pair<const char*, QPointF>> hidden = {
        {"the hidden panel's column, at its left", {panel.left() - 6, panel.center().y()}},
        {"the hidden panel's column, in its middle", panel.center()},
        {"the hidden panel's column, at its top", {panel.center().x(), panel.top() + 6}},
        {"the hidden panel's column, at its right", {panel.right() - 6, 500}},
    };
    for (const auto& [name, at] : hidden) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(leaves_the_photo(at));
    }
    // Just left of the column the photo takes the double click, and then the wheel.
    view.zoom_fit();
    ASSERT_TRUE(test_support::spin_until([&] { return view.fit(); }, 5s));
    double_click_at(QPointF(panel.left() - 16, panel.center().y()));
    EXPECT_TRUE(test_support::spin_until([&] { return !view.fit(); }, 5s)) << "the photo took no double click";
    const QString zoomed = view.zoom_text();
    for (std::uint8_t turn : {4, 4}) {
        input->x.press_button(turn);
        input->x.release_button(turn);
    }
    EXPECT_TRUE(test_support::spin_until([&] { return view.zoom_text() != zoomed; }, 5s)) << "the photo took no wheel turn";
    layout.set_hide_develop_panel(false);
}

}  // namespace
}  // namespace vantrel
