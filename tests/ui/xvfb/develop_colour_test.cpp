// Under Xvfb, in process: the real window and editor over a real photo, driven by real pointer
// events on the develop panel. LIGHT, CURVE, COLOR and COLOR MIXER change the photo (a JPEG and
// a DNG); COLOR SHIFT picks a colour from the photo, widens its range and shifts it; and the
// selected mask's sliders edit that mask only. Screenshots stay in the build folder.
#include <vulkan/vulkan.h>

#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "support/spin_until.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
#include <filesystem>
#include <string>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

using tests::difference;
using tests::item_below;
using tests::item_named;
using tests::items_named;
using tests::loaded;
using tests::scene_rect;

// Every item below `root` with this name whose `text` reads `text`.
QQuickItem* text_item(QQuickItem* root, const QString& name, const QString& text) {
    if (!root) return nullptr;
    if (root->objectName() == name && root->property("text").toString() == text) return root;
    for (QQuickItem* child : root->childItems())
        if (auto* found = text_item(child, name, text)) return found;
    return nullptr;
}

int count_named(QQuickItem* root, const QString& name) {
    if (!root) return 0;
    int n = root->objectName() == name && root->isVisible();
    for (QQuickItem* child : root->childItems()) n += count_named(child, name);
    return n;
}

class XvfbDevelopColour : public testing::Test, protected tests::EditorWindow {
protected:
    void open(const std::string& name, const char* tool) {
        ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 1);
        const auto photo = folder.path() / name;
        ASSERT_EQ(std::system((std::string(tool) + " " + photo.string() + " 900 600 >/dev/null").c_str()), 0);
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

    // The photo's part of the canvas, in window pixels.
    QRect photo_area() const { return scene_rect(canvas).toRect().adjusted(20, 20, -20, -20); }

    // Waits for the canvas to stop changing and returns its picture.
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

    // The picture once it differs from `before` by more than a trace.
    bool changes_from(const QImage& before) {
        return test_support::spin_until([&] { return difference(window->grabWindow(), before, photo_area()) > 1.0; }, 30s);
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

    void click_at(QPointF at) {
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        QTest::qWait(80);
    }

    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        click_at(scene_rect(item).center());
    }

    // A press, a move in small steps and a release, as a hand drags.
    void drag(QPointF from, QPointF to) {
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(window.get(), (from + (to - from) * (i / 10.0)).toPoint());
            QTest::qWait(16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, to.toPoint());
        QTest::qWait(80);
    }

    void drag_thumb(QQuickItem* slider, double dx) {
        show_in_panel(slider);
        auto* thumb = item_below(slider, QStringLiteral("thumb"));
        ASSERT_NE(thumb, nullptr);
        const QPointF centre = scene_rect(thumb).center();
        drag(centre, centre + QPointF(dx, 0));
    }

    QQuickItem* in_slot(const char* slot, const char* name) {
        return item_below(loaded(item_named(*window, slot)), QString::fromUtf8(name));
    }

    template <typename Read>
    auto edit_value(Read read) {
        auto e = cell->borrow();
        return read(e->edit);
    }

    void keep(const char* name) { window->grabWindow().save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + name); }

    QQuickItem* canvas = nullptr;
};

struct PhotoCase {
    std::string name;
    const char* tool;
    const char* white_balance;  // the row picked from the menu
    int menu_rows;  // choices, not counting the separator
    bool camera_make;  // the decode names the camera's maker
};

class XvfbDevelopSections : public XvfbDevelopColour, public testing::WithParamInterface<PhotoCase> {};

TEST_P(XvfbDevelopSections, LightCurveColourAndMixerChangeThePhoto) {
    const auto& param = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(param.name, param.tool));
    namespace edit = vantrel_core::edit;

    // The DETAIL defaults follow the camera make the photo names: colour noise reduction and
    // sharpening are on for a camera's RAW, off for a plain picture, and the edit keeps neither.
    auto& develop = globals().get<ui::globals::DevelopState>();
    EXPECT_EQ(develop.has_camera_make(), param.camera_make);
    EXPECT_EQ(develop.noise_color(), param.camera_make ? 25.0f : 0.0f);
    EXPECT_EQ(develop.noise_color_reset(), param.camera_make ? 25.0f : 0.0f);
    EXPECT_EQ(develop.sharpen_amount(), param.camera_make ? 40.0f : 0.0f);
    EXPECT_EQ(develop.sharpen_masking_reset(), param.camera_make ? 40.0f : 0.0f);
    EXPECT_FALSE(edit_value([](const edit::Edit& e) { return e.noise.has_value() || e.sharpening.has_value(); }));

    // LIGHT: Exposure dragged to the right brightens the photo.
    QImage before = settle();
    ASSERT_NO_FATAL_FAILURE(drag_thumb(in_slot("light_slot", "exposure"), 50));
    EXPECT_GT(edit_value([](const edit::Edit& e) { return e.develop.exposure; }), 0.2f);
    EXPECT_TRUE(changes_from(before));

    // CURVE: a press on the curve adds a point there, and dragging it up bends the curve and
    // brightens the photo; a double click on the point takes it away again.
    before = settle();
    auto* plot = in_slot("curve_slot", "plot");
    ASSERT_NO_FATAL_FAILURE(show_in_panel(plot));
    const QRectF p = scene_rect(plot);
    const auto on_plot = [&](double x, double y) { return QPointF(p.left() + p.width() * x, p.bottom() - p.height() * y); };
    drag(on_plot(0.5, 0.5), on_plot(0.5, 0.7));
    const auto points = [&] { return edit_value([](const edit::Edit& e) { return e.develop.tone_curve.master.points; }); };
    ASSERT_EQ(points().size(), 3u);
    EXPECT_NEAR(points()[1][0], 0.5f, 0.02f);
    EXPECT_NEAR(points()[1][1], 0.7f, 0.02f);
    EXPECT_TRUE(changes_from(before));
    QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, on_plot(0.5, 0.7).toPoint());
    EXPECT_TRUE(test_support::spin_until([&] { return points().size() == 2u; }));

    // COLOR: the white-balance menu lists the photo's choices; picking one changes the photo.
    before = settle();
    auto* wb_label = in_slot("color_slot", "white_balance_label");
    ASSERT_NO_FATAL_FAILURE(show_in_panel(wb_label));
    const QRectF label = scene_rect(wb_label);
    click_at(QPointF(label.right() + 40, label.center().y()));
    QQuickItem* popup = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        popup = item_named(*window, "white_balance_popup");
        return popup && popup->isVisible() && count_named(popup, QStringLiteral("entry")) > 0;
    }, 10s));
    QTest::qWait(300);
    keep((std::string("develop_white_balance_menu_") + param.name.substr(0, param.name.find('.')) + ".png").c_str());
    EXPECT_EQ(count_named(popup, QStringLiteral("entry")), param.menu_rows);
    auto* row = text_item(popup, QStringLiteral("label"), QString::fromUtf8(param.white_balance));
    ASSERT_NE(row, nullptr);
    click(row);
    EXPECT_TRUE(test_support::spin_until([&] {
        const auto mode = edit_value([](const edit::Edit& e) { return e.white_balance; });
        return mode && (mode->kind == edit::WhiteBalanceMode::Kind::Auto || mode->preset == param.white_balance);
    }));
    EXPECT_TRUE(changes_from(before));

    // COLOR MIXER: on the Saturation page, Blue dragged to the left takes colour out of the sky.
    before = settle();
    auto* pages = in_slot("color_mixer_slot", "page_choice");
    ASSERT_NO_FATAL_FAILURE(show_in_panel(pages));
    const QRectF choice = scene_rect(pages);
    click_at(QPointF(choice.left() + choice.width() * 0.5, choice.center().y()));
    ASSERT_TRUE(test_support::spin_until([&] { return in_slot("color_mixer_slot", "mixer_page_saturation") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(drag_thumb(in_slot("color_mixer_slot", "band_blue"), -80));
    EXPECT_LT(edit_value([](const edit::Edit& e) { return e.develop.color_bands.saturation[5]; }), -0.1f);
    EXPECT_TRUE(changes_from(before));
    // Back on the Hue page the saturation stays.
    click_at(QPointF(choice.left() + choice.width() / 6, choice.center().y()));
    EXPECT_TRUE(test_support::spin_until([&] { return in_slot("color_mixer_slot", "mixer_page_hue") != nullptr; }));
    EXPECT_LT(edit_value([](const edit::Edit& e) { return e.develop.color_bands.saturation[5]; }), -0.1f);
    keep((std::string("develop_sections_changed_") + param.name.substr(0, param.name.find('.')) + ".png").c_str());
}

INSTANTIATE_TEST_SUITE_P(Photos, XvfbDevelopSections,
                         testing::Values(PhotoCase{"meadow.jpg", SAMPLE_PHOTO_TOOL, "Auto", 3, false},
                                         PhotoCase{"camera.dng", SAMPLE_DNG_TOOL, "Daylight", 9, true}),
                         [](const auto& info) { return info.param.name.substr(0, info.param.name.find('.')); });

// The crop shortcut pressed while the white-balance list is open takes the develop sections
// away: the list goes with its section instead of lying over the crop panel deaf to every click,
// and once the section is back its face and the edit agree.
TEST_F(XvfbDevelopColour, TheWhiteBalanceListGoesWithItsSection) {
    ASSERT_NO_FATAL_FAILURE(open("meadow.jpg", SAMPLE_PHOTO_TOOL));
    namespace edit = vantrel_core::edit;
    auto* wb_label = in_slot("color_slot", "white_balance_label");
    ASSERT_NO_FATAL_FAILURE(show_in_panel(wb_label));
    const QRectF label = scene_rect(wb_label);
    click_at(QPointF(label.right() + 40, label.center().y()));
    QQuickItem* popup = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        popup = item_named(*window, "white_balance_popup");
        return popup && popup->isVisible() && count_named(popup, QStringLiteral("entry")) > 0;
    }, 10s));
    const QPointF auto_row = scene_rect(text_item(popup, QStringLiteral("label"), QStringLiteral("Auto"))).center();

    // Keys stop at the open list, so the crop tool opens as the Photo menu opens it; the section
    // goes with the loop's deferred deletions.
    ui::globals::UiGlobals::of(*window).get<ui::globals::CropState>().open_tool();
    QTest::qWait(200);
    ASSERT_TRUE(test_support::spin_until([&] { return in_slot("color_slot", "white_balance_label") == nullptr; }, 10s))
        << "the crop tool took the colour section away";
    EXPECT_TRUE(test_support::spin_until([&] { return item_named(*window, "white_balance_popup") == nullptr; }, 5s))
        << "the list outlived its section";
    QTest::qWait(200);
    keep("develop_white_balance_list_gone_with_section.png");
    // Where the list's "Auto" lay, the crop panel takes the click; the white balance stays.
    click_at(auto_row);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(test_support::spin_until([&] { return in_slot("color_slot", "white_balance_label") != nullptr; }, 10s));
    const int face = globals().get<ui::globals::DevelopState>().white_balance_mode();
    const auto mode = edit_value([](const edit::Edit& e) { return e.white_balance; });
    const bool as_shot = !mode || mode->kind == edit::WhiteBalanceMode::Kind::AsShot;
    EXPECT_EQ(face, 0);
    EXPECT_TRUE(as_shot) << "the edit's white balance changed";
}

// Pick arms the picker; a click on the photo's warm sky takes its hue and turns the shift on; the
// range strip's right marker widens the range and the Shift slider turns the hues.
TEST_F(XvfbDevelopColour, ColourShiftPicksAColourFromThePhotoAndShiftsIt) {
    ASSERT_NO_FATAL_FAILURE(open("sunset.jpg", SAMPLE_PHOTO_TOOL));
    namespace edit = vantrel_core::edit;
    const auto develop = [&] { return edit_value([](const edit::Edit& e) { return std::pair{e.color_shift, e.develop}; }); };
    ASSERT_FALSE(develop().first);

    auto* pick = in_slot("color_shift_slot", "pick_touch");
    ASSERT_NO_FATAL_FAILURE(show_in_panel(pick));
    click(pick);
    // A warm, saturated patch of the photo (a lone pixel could be a text's coloured edge).
    const QImage shot = settle();
    const QRect area = photo_area();
    const auto warm_at = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return c.hsvSaturation() > 110 && c.value() > 170 && c.hsvHue() >= 20 && c.hsvHue() <= 40;
    };
    std::optional<QPoint> warm;
    for (int y = area.top() + 8; y < area.bottom() - 8 && !warm; y += 4)
        for (int x = area.left() + 8; x < area.right() - 8 && !warm; x += 4)
            if (warm_at(x, y) && warm_at(x - 8, y - 8) && warm_at(x + 8, y - 8) && warm_at(x - 8, y + 8) && warm_at(x + 8, y + 8))
                warm = QPoint(x, y);
    ASSERT_TRUE(warm);
    click_at(*warm);
    ASSERT_TRUE(test_support::spin_until([&] { return develop().first; })) << "picking a colour turns the shift on";
    const float picked = develop().second.hue_center;
    // Orange: between the default red and the yellows.
    EXPECT_GT(picked, 35.0f);
    EXPECT_LT(picked, 100.0f);
    EXPECT_EQ(develop().second.hue_range, 60.0f);

    QImage before = settle();
    auto* marker = in_slot("color_shift_slot", "marker_1");
    ASSERT_NE(marker, nullptr);
    ASSERT_NO_FATAL_FAILURE(show_in_panel(marker));
    const QPointF from = scene_rect(marker).center();
    drag(from, from + QPointF(40, 0));
    EXPECT_GT(develop().second.hue_range, 70.0f);
    EXPECT_NEAR(develop().second.hue_center, picked, 0.5f);

    ASSERT_NO_FATAL_FAILURE(drag_thumb(in_slot("color_shift_slot", "shift"), 60));
    EXPECT_GT(develop().second.hue_shift, 20.0f);
    EXPECT_TRUE(changes_from(before));
    keep("develop_colour_shift.png");
}

// Two masks: the selected mask's sliders write that mask only, and selecting the other mask
// shows and edits its own values.
TEST_F(XvfbDevelopColour, MaskSlidersEditOnlyTheSelectedMask) {
    ASSERT_NO_FATAL_FAILURE(open("lake.jpg", SAMPLE_PHOTO_TOOL));
    namespace edit = vantrel_core::edit;
    const auto masks = [&] { return edit_value([](const edit::Edit& e) { return e.masks; }); };

    QTest::keyClick(window.get(), Qt::Key_M);
    QQuickItem* tile = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] { return (tile = item_named(*window, "linear_tile")) && tile->isVisible(); }, 10s));
    click(tile);
    ASSERT_TRUE(test_support::spin_until([&] { return masks().size() == 1; }));
    click(item_named(*window, "linear_tile"));
    ASSERT_TRUE(test_support::spin_until([&] { return masks().size() == 2; }));

    // The newest mask is selected: its Exposure moves, the first mask's stays.
    QImage before = settle();
    auto* panel = loaded(item_named(*window, "mask_block_slot"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NO_FATAL_FAILURE(drag_thumb(item_below(item_below(panel, QStringLiteral("local")), QStringLiteral("exposure")), 50));
    ASSERT_TRUE(test_support::spin_until([&] { return masks()[1].adjust.exposure > 0.2f; }));
    EXPECT_EQ(masks()[0].adjust.exposure, 0.0f);
    EXPECT_TRUE(changes_from(before));

    // Select the first mask (the lower row): its own values show, and its Contrast moves alone.
    const auto rows = items_named(item_named(*window, "masks_panel"), QStringLiteral("row_touch"));
    ASSERT_EQ(rows.size(), 2u);
    click(rows[1]);
    const edit::Mask second = masks()[1];
    // The panel shows the first mask once the selection has reached it (its Exposure is 0); the
    // panel is looked up afresh on each try, as it may be made again meanwhile.
    const auto exposure_slider = [&]() -> QQuickItem* {
        auto* block = loaded(item_named(*window, "mask_block_slot"));
        return block ? item_below(item_below(block, QStringLiteral("local")), QStringLiteral("exposure")) : nullptr;
    };
    EXPECT_TRUE(test_support::spin_until([&] {
        auto* slider = exposure_slider();
        return slider && slider->property("value").toDouble() == 0.0;
    }));
    panel = loaded(item_named(*window, "mask_block_slot"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(exposure_slider(), nullptr);
    ASSERT_NO_FATAL_FAILURE(drag_thumb(item_below(item_below(panel, QStringLiteral("local")), QStringLiteral("contrast")), 50));
    ASSERT_TRUE(test_support::spin_until([&] { return masks()[0].adjust.contrast > 0.05f; }));
    EXPECT_EQ(masks()[0].adjust.exposure, 0.0f);
    EXPECT_EQ(masks()[1].adjust.exposure, second.adjust.exposure);
    EXPECT_EQ(masks()[1].adjust.contrast, second.adjust.contrast);
    keep("develop_mask_sliders.png");
}

}  // namespace
}  // namespace vantrel
