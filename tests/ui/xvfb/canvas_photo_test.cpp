// Under Xvfb, in process: a real photo on the develop canvas (the engine's texture sampled on the
// shared device) with the crop frame over it, then the rotate knob held; screenshots of both are
// left in the build folder. No validation message.
#include <vulkan/vulkan.h>

#include "app/ui/common/engine_image.hpp"
#include "app/ui/globals/auto_adjust_state.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "app/window/create_main_window.hpp"
#include "support/deadline.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/grab_when.hpp"
#include "ui/xvfb/shared_gpu.hpp"
#include "ui/xvfb/colours.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vantrel {
namespace {

int distance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

using tests::grab_when;

TEST(XvfbCanvas, APhotoWithTheCropFrameAndTheRotateKnobHeld) {
    auto& s = shared();
    irisel::GpuContext context(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    test_support::TempFolder folder;
    const auto path = folder.path() / "landscape.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + path.string() + " 640 426 >/dev/null").c_str()), 0);
    const QImage photo(QString::fromStdString(path.string()));
    ASSERT_FALSE(photo.isNull());

    QQmlEngine engine;
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<ui::MainWindowRoot> window(*made);
    using namespace ui::globals;
    auto& globals = UiGlobals::of(engine);
    auto& editor = globals.get<EditorState>();
    auto& crop = globals.get<CropState>();
    window->set_photo_name(QStringLiteral("landscape.jpg"));
    window->set_editor_showing(true);
    window->set_photo_state(3);
    // What the renderer would publish: the photo's size, moved left by half the develop panel.
    editor.set_viewport_image_width(photo.width());
    editor.set_viewport_image_height(photo.height());
    editor.set_image_origin_x(-162);
    crop.set_tool_open(true);
    crop.write_straighten(-2.54f);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));

    auto* element = window->findChild<QQuickItem*>(QStringLiteral("viewport_element"));
    auto* image = window->findChild<ui::EngineImage*>(QStringLiteral("viewport_image"));
    ASSERT_TRUE(element && image);
    ASSERT_EQ(element->width(), photo.width());
    // The crop box: the photo less 60 px at each side and 40 at top and bottom, canvas pixels.
    crop.set_box_x(element->x() + 60);
    crop.set_box_y(element->y() + 40);
    crop.set_box_width(photo.width() - 120);
    crop.set_box_height(photo.height() - 80);
    image->show(context, texture_of(context, photo));

    const QPointF photo_at = element->mapToScene(QPointF(0, 0));
    const auto window_point = [&](double x, double y) { return (photo_at + QPointF(x, y)).toPoint(); };
    // Inside the box, away from the guide lines: the photo itself.
    const QColor inside = photo.pixelColor(150, 120);
    // Outside the box: the photo under black at alpha 0xa8.
    const QColor outside = photo.pixelColor(20, 200);
    const QColor shaded(outside.red() * 87 / 255, outside.green() * 87 / 255, outside.blue() * 87 / 255);
    // The knob: a white disc 34 px above the box's top, centred.
    const QPoint knob = window_point(photo.width() / 2.0, 40 - 34);
    QImage shot = grab_when(*window, [&](const QImage& s) {
        return distance(s.pixelColor(window_point(150, 120)), inside) <= 3 &&
               distance(s.pixelColor(window_point(20, 200)), shaded) <= 4 &&
               vantrel::tests::looks_like(s.pixelColor(knob + QPoint(-5, -5)).name(), "#ffffff");
    });
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/canvas_crop.png")));
    EXPECT_LE(distance(shot.pixelColor(window_point(150, 120)), inside), 3);
    EXPECT_LE(distance(shot.pixelColor(window_point(20, 200)), shaded), 4);
    EXPECT_TRUE(vantrel::tests::within_levels(shot.pixelColor(knob + QPoint(-5, -5)), Qt::white)) << shot.pixelColor(knob + QPoint(-5, -5)).name().toStdString();

    // Holding the knob straightens: accent knob, the angle beside it, the fine grid.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, knob);
    EXPECT_TRUE(crop.straightening());
    const QColor accent = globals.get<PlatformState>().accent();
    shot = grab_when(*window, [&](const QImage& s) { return distance(s.pixelColor(knob + QPoint(-5, -5)), accent) <= 2; });
    EXPECT_TRUE(shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/canvas_straighten.png")));
    EXPECT_LE(distance(shot.pixelColor(knob + QPoint(-5, -5)), accent), 2);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, knob);
    EXPECT_FALSE(crop.straightening());

    // The tool closed on a cropped photo: the outside painted over with the canvas colour.
    crop.set_tool_open(false);
    crop.set_crop_set(true);
    shot = grab_when(*window, [&](const QImage& s) {
        return vantrel::tests::looks_like(s.pixelColor(window_point(20, 200)).name(), "#0a0a09") &&
               distance(s.pixelColor(window_point(150, 120)), inside) <= 3;
    });
    EXPECT_TRUE(shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/canvas_cropped.png")));
    EXPECT_TRUE(vantrel::tests::within_levels(shot.pixelColor(window_point(20, 200)), QColor(0x0a, 0x0a, 0x09)))
        << shot.pixelColor(window_point(20, 200)).name().toStdString();
    EXPECT_LE(distance(shot.pixelColor(window_point(150, 120)), inside), 3);
    crop.set_crop_set(false);

    // The tools' drawings over the photo: spot rings with an arrow, a radial mask's guide and
    // handles.
    auto& heal = globals.get<HealState>();
    auto& masks = globals.get<MasksState>();
    const auto at = [&](double x, double y) { return QPointF(element->x() + x, element->y() + y); };
    const QPointF spot = at(420, 300), source = at(520, 250);
    heal.markers()->set_rows({QVariantMap{{"radius", 24}, {"source_x", source.x()}, {"source_y", source.y()},
                                          {"x", spot.x()}, {"y", spot.y()}, {"selected", true}},
                              QVariantMap{{"radius", 16}, {"source_x", at(120, 330).x()}, {"source_y", at(120, 330).y()},
                                          {"x", at(200, 300).x()}, {"y", at(200, 300).y()}, {"selected", false}}});
    // The arrow from the source to the selected spot, as the editor writes it.
    const QPointF d = source - spot;
    const QPointF u = d / std::hypot(d.x(), d.y()), perp(-u.y(), u.x());
    const auto pt = [](QPointF p) { return QStringLiteral("%1 %2 ").arg(p.x()).arg(p.y()); };
    heal.set_arrows("M " + pt(spot + 32 * u) + "L " + pt(source - 24 * u) + "M " + pt(spot + 24 * u) + "L " +
                    pt(spot + 32 * u + 4 * perp) + "L " + pt(spot + 32 * u - 4 * perp) + "Z ");
    heal.set_tool_active(true);
    const QPointF centre = at(300, 140);
    masks.set_guides(QStringLiteral("M %1 %2 m -90 0 a 90 60 0 1 0 180 0 a 90 60 0 1 0 -180 0")
                         .arg(centre.x())
                         .arg(centre.y()));
    masks.handles()->set_rows({QVariantMap{{"id", 0}, {"x", centre.x()}, {"y", centre.y()}},
                               QVariantMap{{"id", 1}, {"x", centre.x() + 90}, {"y", centre.y()}},
                               QVariantMap{{"id", 2}, {"x", centre.x()}, {"y", centre.y() - 60}}});
    shot = grab_when(*window, [&](const QImage& s) {
        return distance(s.pixelColor((photo_at + QPointF(300, 140)).toPoint()), accent) <= 2;
    });
    EXPECT_TRUE(shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/canvas_tools.png")));
    // The main handle's disc in the accent colour.
    EXPECT_LE(distance(shot.pixelColor((photo_at + QPointF(300, 140)).toPoint()), accent), 2);
    heal.set_tool_active(false);

    // The mask brush at the pointer with its hardness dots, and the picker's swatch beside it.
    masks.set_guides(QString());
    masks.set_mask_selected(true);
    masks.set_brush_mode(true);
    masks.set_brush_view_size(40);
    masks.set_brush_hardness(60);
    globals.get<AutoAdjustState>().set_picking(true);
    editor.set_picked_color(QColor(0x5a, 0x8a, 0x3c));
    const QPoint pointer = window_point(300, 300);
    QTest::mouseMove(window.get(), pointer);
    shot = grab_when(*window, [&](const QImage& s) {
        return vantrel::tests::looks_like(s.pixelColor(pointer + QPoint(14 + 22, -14 - 22)).name(), "#5a8a3c") &&
               s.pixelColor(pointer + QPoint(0, -40)).lightness() > s.pixelColor(pointer + QPoint(0, -30)).lightness();
    });
    EXPECT_TRUE(shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/canvas_brush.png")));
    // The swatch's disc up and right of the pointer: 14 px away, 44 px across.
    EXPECT_TRUE(vantrel::tests::within_levels(shot.pixelColor(pointer + QPoint(14 + 22, -14 - 22)), QColor(0x5a, 0x8a, 0x3c)))
        << shot.pixelColor(pointer + QPoint(14 + 22, -14 - 22)).name().toStdString();
    // The ring's outer edge, white at alpha 0xd0 over the photo.
    EXPECT_GT(shot.pixelColor(pointer + QPoint(0, -40)).lightness(), shot.pixelColor(pointer + QPoint(0, -30)).lightness());
    globals.get<AutoAdjustState>().set_picking(false);
    masks.set_brush_mode(false);
    masks.set_mask_selected(false);

    image->clear();
    window.reset();
    context.device.poll(true);
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
