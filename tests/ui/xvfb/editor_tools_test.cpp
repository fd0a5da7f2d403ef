// Under Xvfb, in process: the real window and editor over a real photo, driven by real pointer
// and key events. The crop and spot-removal panels sit on their card, which takes the clicks in
// their gaps; Ctrl+Z and Show Original wait for or finish a brush stroke being painted; a mask
// row's menu stays open while the list refreshes, and a right press on a row's own buttons opens
// no menu; a radial mask's Feather changes the rendered photo; the More menu's and the Photo
// menu's resets. Screenshots stay in the build folder.
#include <vulkan/vulkan.h>

#include "app/editor/masks/mask_editor.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "support/spin_until.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQmlListReference>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

using tests::difference;
using tests::item_below;
using tests::item_named;
using tests::items_named;
using tests::loaded;
using tests::scene_rect;

bool near_colour(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class XvfbEditorTools : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 1);
        const auto photo = folder.path() / "valley.jpg";
        ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 1200 800 >/dev/null").c_str()), 0);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(open_photo(photo));
        ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 60s));
        canvas = item_named(*window, "viewport_element");
        ASSERT_NE(canvas, nullptr);
        settle();
    }

    void TearDown() override {
        if (window) window->hide();
        QTest::qWait(50);
    }

    // The photo's part of the canvas, in window pixels: the canvas left of the develop column.
    QRect photo_area() const {
        const QRectF c = scene_rect(canvas);
        return QRectF(c.left() + 20, c.top() + 20, c.width() - 324 - 40, c.height() - 120).toRect();
    }

    QImage settle() {
        QImage last = window->grabWindow();
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(150);
            QImage now = window->grabWindow();
            if (difference(now, last, photo_area()) < 0.05) return now;
            last = std::move(now);
        }
        return last;
    }

    void click_at(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(window.get(), button, Qt::NoModifier, at.toPoint());
        QTest::qWait(80);
    }
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
        ASSERT_NE(item, nullptr);
        click_at(scene_rect(item).center(), button);
    }

    // Scrolls the develop panel so that the item shows whole.
    void show_in_panel(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        auto* scroller = item_named(*window, "develop_scroll");
        ASSERT_NE(scroller, nullptr);
        const QRectF view = scene_rect(scroller);
        const QRectF r = scene_rect(item);
        if (r.top() >= view.top() && r.bottom() <= view.bottom()) return;
        const double y = scroller->property("contentY").toDouble() + (r.top() - view.top()) - 40;
        const double most = std::max(0.0, scroller->property("contentHeight").toDouble() - view.height());
        scroller->setProperty("contentY", std::clamp(y, 0.0, most));
        QTest::qWait(100);
    }

    void drag_thumb(QQuickItem* slider, double dx) {
        ASSERT_NE(slider, nullptr);
        auto* thumb = item_below(slider, QStringLiteral("thumb"));
        ASSERT_NE(thumb, nullptr);
        const QPointF from = scene_rect(thumb).center(), to = from + QPointF(dx, 0);
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(window.get(), (from + (to - from) * (i / 10.0)).toPoint());
            QTest::qWait(16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, to.toPoint());
        QTest::qWait(80);
    }

    template <typename Read>
    auto edit_value(Read read) {
        auto e = cell->borrow();
        return read(e->edit);
    }

    void keep(const char* name) { window->grabWindow().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + name); }

    // Opens the masks panel and adds a mask with the tile of that name.
    void add_mask(const char* tile_name, std::size_t count_after) {
        if (!item_named(*window, "masks_panel")) QTest::keyClick(window.get(), Qt::Key_M);
        QQuickItem* tile = nullptr;
        ASSERT_TRUE(test_support::spin_until([&] { return (tile = item_named(*window, tile_name)) && tile->isVisible(); }, 10s));
        click(tile);
        ASSERT_TRUE(test_support::spin_until([&] { return edit_value([](const auto& e) { return e.masks.size(); }) == count_after; }));
        QTest::qWait(200);
    }

    bool painting() {
        auto e = cell->borrow();
        return std::holds_alternative<image_develop::masks::Painting>(e->masks.gesture);
    }

    QQuickItem* canvas = nullptr;
};

// The develop box ends with the open tool's panel: its border runs under the panel, and a click
// in the panel's margins stops on the box instead of reaching the canvas.
TEST_F(XvfbEditorTools, CropAndSpotPanelsSitOnTheirCard) {
    auto* box = item_named(*window, "develop_box");
    auto* column = item_named(*window, "develop_sidebar");
    auto* pointer_area = item_named(*window, "pointer_area");
    ASSERT_TRUE(box && column && pointer_area);
    QSignalSpy canvas_presses(pointer_area, SIGNAL(pressedChanged()));

    struct Tool {
        const char* tab;
        const char* panel;
        const char* shot;
    };
    for (const Tool& tool : {Tool{"crop_tab", "crop_panel", "k1_crop_panel_card.png"},
                             Tool{"spot_removal_tab", "spot_removal_panel", "k1_spot_panel_card.png"}}) {
        SCOPED_TRACE(tool.panel);
        click(item_named(*window, tool.tab));
        QQuickItem* panel = nullptr;
        ASSERT_TRUE(test_support::spin_until([&] { return (panel = item_named(*window, tool.panel)) && panel->height() > 0; }, 10s));
        settle();
        const QRectF b = scene_rect(box), p = scene_rect(panel);
        EXPECT_GT(p.height(), 100);
        EXPECT_NEAR(b.height(), column->property("tool_options_height").toDouble(), 0.5);
        // The panel inside the card with the column's 12 px above it and at least 12 below (the
        // card takes the spot panel's height at the panel's own preferred width).
        EXPECT_NEAR(p.top() - b.top(), 12, 0.5);
        EXPECT_NEAR(p.left() - b.left(), 12, 0.5);
        EXPECT_NEAR(p.width(), 276, 0.5);
        EXPECT_GE(b.bottom() - p.bottom(), 11.5);
        EXPECT_LT(b.bottom() - p.bottom(), 40);
        EXPECT_LT(b.height(), scene_rect(canvas).height() - 100) << "the card ends with the panel";

        const QImage shot = window->grabWindow();
        shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + tool.shot);
        // The card's border under the panel, the card's own colour just above it.
        const int x = static_cast<int>(b.center().x());
        EXPECT_TRUE(near_colour(shot.pixelColor(x, static_cast<int>(b.bottom()) - 1), QColor(0x3a, 0x3a, 0x33), 10))
            << shot.pixelColor(x, static_cast<int>(b.bottom()) - 1).name().toStdString();
        EXPECT_TRUE(near_colour(shot.pixelColor(x, static_cast<int>(b.bottom()) - 6), QColor(0x17, 0x17, 0x15), 10))
            << shot.pixelColor(x, static_cast<int>(b.bottom()) - 6).name().toStdString();

        // Clicks in the margins above and below the panel stay on the card.
        canvas_presses.clear();
        click_at(QPointF(b.center().x(), b.top() + 5));
        click_at(QPointF(b.center().x(), b.bottom() - 5));
        EXPECT_EQ(canvas_presses.count(), 0);
        EXPECT_TRUE(edit_value([](const auto& e) { return e.spots.empty(); }));

        QTest::keyClick(window.get(), Qt::Key_Escape);
        ASSERT_TRUE(test_support::spin_until([&] { return item_named(*window, tool.panel) == nullptr; }, 10s));
    }
}

// While the pointer paints a stroke, Ctrl+Z changes nothing; released, the stroke is in the
// mask. Show Original switched on mid-stroke commits the stroke; afterwards Ctrl+Z works again.
TEST_F(XvfbEditorTools, UndoWaitsForAStrokeAndShowOriginalCommitsIt) {
    ASSERT_NO_FATAL_FAILURE(add_mask("brush_tile", 1));
    const auto paint_ops = [&] { return edit_value([](const auto& e) { return e.masks.empty() ? 0u : e.masks[0].paint.size(); }); };
    const auto history = [&] {
        auto e = cell->borrow();
        return std::pair{e->history->current(), e->history->revision()};
    };
    settle();
    const QRect area = photo_area();
    const QPoint from(area.left() + area.width() / 4, area.center().y()), to(area.center().x(), area.center().y());

    // The erase key held turns the brush mask's brush (and its ring) to erasing until released.
    auto& masks = ui::globals::UiGlobals::of(*window).get<ui::globals::MasksState>();
    auto& editor_state = ui::globals::UiGlobals::of(*window).get<ui::globals::EditorState>();
    ASSERT_FALSE(masks.erasing());
    QTest::keyPress(window.get(), Qt::Key_Control);
    EXPECT_TRUE(editor_state.key_held());
    EXPECT_TRUE(masks.erasing());
    QTest::keyRelease(window.get(), Qt::Key_Control);
    EXPECT_FALSE(editor_state.key_held());
    EXPECT_FALSE(masks.erasing());

    const auto press_and_move = [&] {
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 6; ++i) {
            QTest::mouseMove(window.get(), from + (to - from) * i / 6);
            QTest::qWait(30);
        }
    };

    const auto before = history();
    press_and_move();
    ASSERT_TRUE(painting());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(200);
    EXPECT_TRUE(painting()) << "the stroke goes on";
    EXPECT_EQ(history(), before) << "no step moved while painting";
    EXPECT_EQ(edit_value([](const auto& e) { return e.masks.size(); }), 1u);
    EXPECT_EQ(paint_ops(), 0u);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(test_support::spin_until([&] { return !painting() && paint_ops() == 1u; }, 10s));
    settle();
    keep("k1_stroke_painted.png");

    // Show Original mid-stroke: the stroke is committed and the mask left.
    press_and_move();
    ASSERT_TRUE(painting());
    ui::globals::UiGlobals::of(*window).get<ui::globals::EditorState>().set_show_original(1);
    QTest::qWait(100);
    EXPECT_FALSE(painting());
    EXPECT_EQ(paint_ops(), 2u);
    EXPECT_EQ(ui::globals::UiGlobals::of(*window).get<ui::globals::MasksState>().selected_layer(), -1);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, to);
    QTest::qWait(100);
    EXPECT_EQ(paint_ops(), 2u) << "the release after it paints nothing more";
    ui::globals::UiGlobals::of(*window).get<ui::globals::EditorState>().set_show_original(0);

    // Nothing under way: Ctrl+Z takes the strokes back.
    settle();
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(test_support::spin_until([&] { return paint_ops() < 2u; }, 10s));
}

// A right press on a row opens its menu, which stays open while the list is pushed again; a
// right press on a row's own button opens none.
TEST_F(XvfbEditorTools, MaskRowMenuOutlivesARefreshAndStaysOffTheButtons) {
    ASSERT_NO_FATAL_FAILURE(add_mask("linear_tile", 1));
    ASSERT_NO_FATAL_FAILURE(add_mask("radial_tile", 2));
    auto* panel = item_named(*window, "masks_panel");
    ASSERT_NE(panel, nullptr);
    const auto rows = items_named(panel, QStringLiteral("row_frame"));
    ASSERT_EQ(rows.size(), 2u);
    settle();
    keep("k1_masks_panel_rows.png");
    // The row item is the frame's parent; its menu anchor keeps the open menu.
    auto* row = rows[1]->parentItem();
    // Guarded: a list that drops its rows takes the row's menu with it.
    const QPointer<QObject> menu = row->property("menu").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    const auto open_menu = [&] { return menu ? menu->property("open_popup").value<QObject*>() : nullptr; };

    // On the row's name: the menu opens.
    auto* name = item_below(rows[1], QStringLiteral("name"));
    ASSERT_NE(name, nullptr);
    click(name, Qt::RightButton);
    ASSERT_TRUE(test_support::spin_until([&] { return open_menu() != nullptr; }, 5s));
    const QPointer<QObject> shown = open_menu();
    keep("k1_mask_row_menu.png");

    // The list pushed again (another mask selected, as a thumbnail or detection would push it).
    auto& masks = ui::globals::UiGlobals::of(*window).get<ui::globals::MasksState>();
    masks.select_layer(1, 0);
    QTest::qWait(300);
    EXPECT_EQ(masks.selected_layer(), 1);
    ASSERT_TRUE(menu) << "the row stays";
    EXPECT_EQ(open_menu(), shown.data()) << "its menu stays";
    EXPECT_TRUE(shown && shown->property("opened").toBool());
    if (shown) QMetaObject::invokeMethod(shown.data(), "close");
    ASSERT_TRUE(test_support::spin_until([&] { return open_menu() == nullptr; }, 5s));

    // On the row's eye button: no menu.
    auto* eye = item_below(rows[1], QStringLiteral("eye_button"));
    ASSERT_NE(eye, nullptr);
    click(eye, Qt::RightButton);
    QTest::qWait(200);
    EXPECT_EQ(open_menu(), nullptr);
}

// A radial mask that brightens its inside: moving its Feather slider renders the photo anew.
TEST_F(XvfbEditorTools, FeatherChangesARadialMasksRender) {
    ASSERT_NO_FATAL_FAILURE(add_mask("radial_tile", 1));
    const auto radial = [&] {
        return edit_value([](const auto& e) {
            const auto* r = std::get_if<vantrel_core::edit::MaskShape::Radial>(&e.masks[0].shape.value);
            return r ? r->feather : -1.0f;
        });
    };
    ASSERT_GE(radial(), 0.0f);
    // The selection overlay off, so that only the mask's effect shows.
    auto& masks = ui::globals::UiGlobals::of(*window).get<ui::globals::MasksState>();
    ASSERT_TRUE(masks.mask_mode());
    click(item_named(*window, "overlay_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !masks.mask_mode(); }, 5s));
    auto* block = loaded(item_named(*window, "mask_block_slot"));
    ASSERT_NE(block, nullptr);
    auto* exposure = item_below(item_below(block, QStringLiteral("local")), QStringLiteral("exposure"));
    ASSERT_NO_FATAL_FAILURE(show_in_panel(exposure));
    ASSERT_NO_FATAL_FAILURE(drag_thumb(exposure, 90));
    ASSERT_TRUE(test_support::spin_until([&] { return edit_value([](const auto& e) { return e.masks[0].adjust.exposure; }) > 0.5f; }));
    QTest::mouseMove(window.get(), QPoint(5, 5));
    const QImage before = settle();
    const float feather_before = radial();

    auto* feather = loaded(item_named(*window, "feather_place"));
    ASSERT_NE(feather, nullptr);
    ASSERT_NO_FATAL_FAILURE(drag_thumb(feather, -120));
    EXPECT_TRUE(test_support::spin_until([&] { return radial() < feather_before - 0.2f; }, 10s)) << radial();
    QTest::mouseMove(window.get(), QPoint(5, 5));
    EXPECT_TRUE(test_support::spin_until([&] { return difference(window->grabWindow(), before, photo_area()) > 0.5; }, 30s))
        << difference(window->grabWindow(), before, photo_area());
    EXPECT_FALSE(masks.mask_mode()) << "the change shows as the photo, not as the overlay";
    keep("k1_radial_feather.png");
}

// The More menu's reset takes the develop settings back to the preset's and keeps the photo's own
// work; the Photo menu's "Reset All Adjustments" starts over from the default edit under the
// default look, the crop alone kept, so a 5-star rating goes. Each is one step labelled "Reset".
TEST_F(XvfbEditorTools, TheMoreMenusResetKeepsTheWorkThePhotoMenusStartsOver) {
    auto& develop = ui::globals::UiGlobals::of(*window).get<ui::globals::DevelopState>();
    const auto work = [&] {
        develop.set_exposure(1.5f);
        QTest::keyClick(window.get(), Qt::Key_5);
        cell->borrow_mut()->edit.crop.straighten = 3.5f;
        ASSERT_TRUE(test_support::spin_until([&] {
            return edit_value([](const auto& e) { return e.develop.exposure == 1.5f && e.rating == 5; });
        }, 10s));
        settle();
    };
    // The exposure back at 0 in the edit and the panel, the crop kept, the rating as given, one
    // step labelled "Reset".
    const auto reset_to = [&](int rating) {
        ASSERT_TRUE(test_support::spin_until([&] { return edit_value([](const auto& e) { return e.develop.exposure == 0; }); }, 10s));
        EXPECT_EQ(edit_value([](const auto& e) { return e.rating; }), rating);
        EXPECT_EQ(edit_value([](const auto& e) { return e.crop.straighten; }), 3.5f);
        EXPECT_EQ(develop.exposure(), 0.0f);
        settle();
        auto e = cell->borrow();
        EXPECT_EQ(e->history ? e->history->current_step().label : std::string(), "Reset");
    };

    ASSERT_NO_FATAL_FAILURE(work());
    click(item_named(*window, "more_tab"));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] { return (entry = item_named(*window, "reset_entry")) && entry->isVisible(); }, 5s));
    click(entry);
    ASSERT_NO_FATAL_FAILURE(reset_to(5));

    // The Photo menu exists where the window shows a menu bar; its entry is the one that bar shows.
    ASSERT_NO_FATAL_FAILURE(work());
    window->set_use_menu_bar(true);
    QObject* reset = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        auto* tree = window->property("menu_entries").value<QObject*>();
        auto* photo = tree ? tree->property("photo_menu").value<QObject*>() : nullptr;
        if (!photo) return false;
        const QQmlListReference entries(photo, "entries");
        for (qsizetype i = 0; i < entries.count(); ++i)
            if (entries.at(i)->property("title").toString() == QStringLiteral("Reset All Adjustments")) reset = entries.at(i);
        return reset != nullptr;
    }, 5s));
    ASSERT_TRUE(reset->property("enabled").toBool());
    QMetaObject::invokeMethod(reset, "choose");
    ASSERT_NO_FATAL_FAILURE(reset_to(0));
    window->set_use_menu_bar(false);
}

}  // namespace
}  // namespace vantrel
