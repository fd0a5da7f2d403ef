// Under Xvfb, in process: the main window with a photo enters mask mode; real clicks add a linear
// and a brush mask, paint and erase on the photo, pick "+ Brush" on the linear mask, invert, move
// and delete through the MASKS panel. A small stand-in answers MasksState's callbacks the way the
// editor keeps its mask list, so the panel shows what a user would see. Screenshots are left in
// the build folder.
#include <vulkan/vulkan.h>

#include "app/ui/common/engine_image.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "app/window/create_main_window.hpp"
#include "support/deadline.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/grab_when.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using ui::globals::MasksState;

// The editor's mask list as the panel sees it: masks oldest first, the rows newest first.
struct MaskStandIn {
    // kind is an index into the labels in install(), so 2 is a brush mask. adds and erases only
    // count finished strokes; on other kinds of mask a count above zero is what gives the strokes
    // a row of their own.
    struct Mask {
        QString name;
        int kind = 0;
        bool visible = true;
        bool invert = false;
        int adds = 0;
        int erases = 0;
    };
    MasksState& state;
    std::vector<Mask> masks;
    // An index into masks, not a panel row, with -1 for no selection. Inserting, moving and
    // deleting masks all have to adjust it.
    int selected = -1;  // edit position
    // 0 is the mask itself, 1 its adding strokes, 2 its erasing strokes. It stays 0 while a brush
    // mask is selected, because such a mask has no stroke rows.
    int part = 0;
    // Counts masks ever added and isn't lowered by a delete, so a number in a name is not used
    // twice.
    int made = 0;
    QStringList calls;

    // Rows run opposite to positions: with two masks, position 0 is row 1 and position 1 is row 0.
    // Both conversions depend on the current size, so convert before adding or removing a mask.
    int row_of(int position) const { return static_cast<int>(masks.size()) - 1 - position; }
    int position_of(int row) const { return static_cast<int>(masks.size()) - 1 - row; }
    bool valid(int row) const { return row >= 0 && row < static_cast<int>(masks.size()); }

    // Rebuilds the rows and the selection properties from the list. The panel learns of a change
    // only through this, so a callback that alters masks, selected or part has to call it
    // afterwards.
    void push() {
        QVariantList rows;
        for (int p = static_cast<int>(masks.size()) - 1; p >= 0; --p) {
            const Mask& m = masks[p];
            const auto row = [&](QString name, int row_part) {
                // "index" is the row number of the mask, not of the list entry, so stroke rows
                // share it with their mask. With a selected linear mask below a brush mask and one
                // strokes row, the three entries carry 0, 1 and 1.
                return QVariantMap{{"name", name},         {"thumbnail", QString()}, {"index", row_of(p)},
                                   {"kind", m.kind},       {"part", row_part},       {"busy", false},
                                   {"group_end", false},   {"invert", m.invert},     {"visible", m.visible}};
            };
            rows << row(m.name, 0);
            // Only the selected mask unfolds its stroke rows. A part that is selected but has no
            // strokes yet is listed too, otherwise "+ Brush" would show nothing until the first
            // stroke.
            if (p == selected && m.kind != 2) {
                if (m.adds > 0 || part == 1) rows << row(QStringLiteral("Brush"), 1);
                if (m.erases > 0 || part == 2) rows << row(QStringLiteral("Brush"), 2);
                // toMap() returns a copy, so the changed map has to be written back. Without
                // stroke rows the last entry is the mask's own row, which then ends the group.
                QVariantMap last = rows.back().toMap();
                last["group_end"] = true;
                rows.back() = last;
            }
        }
        state.rows()->set_rows(rows);
        state.set_mask_count(static_cast<int>(masks.size()));
        // The sixteenth mask can still be added; with 16 in the list the entry is disabled.
        state.set_add_entry_enabled(masks.size() < 16);
        state.set_selected_layer(selected >= 0 ? row_of(selected) : -1);
        state.set_stroke_kind(selected >= 0 ? part : 0);
        // The check on selected comes first here and below, since -1 must not index masks.
        state.set_brush_tool_kind(selected >= 0 ? masks[selected].kind : 0);
        state.set_selected_is_brush(selected >= 0 && (masks[selected].kind == 2 || part != 0));
    }

    void install() {
        const auto note = [this](QString call) { calls << std::move(call); };
        state.add_mask_callback.install([this, note](quint8 kind) {
            note(QStringLiteral("add_mask(%1)").arg(kind));
            static const char* labels[] = {"Linear", "Radial", "Brush", "Subject", "Background"};
            // kind must be 0 to 4 to stay inside labels. The running number is shared by all
            // kinds: a linear mask followed by a brush mask gives "Linear 1" and "Brush 2".
            masks.push_back({QStringLiteral("%1 %2").arg(labels[kind]).arg(++made), kind});
            selected = static_cast<int>(masks.size()) - 1;
            part = 0;
            push();
        });
        state.select_layer_callback.install([this, note](int row, quint8 p) {
            note(QStringLiteral("select_layer(%1, %2)").arg(row).arg(p));
            // A row outside the list clears the selection. This has to be set before part, which
            // looks at the newly selected mask.
            selected = valid(row) ? position_of(row) : -1;
            part = selected >= 0 && masks[selected].kind != 2 ? p : 0;
            push();
        });
        state.toggle_first_switch_callback.install([this, note](int row) {
            note(QStringLiteral("toggle_first_switch(%1)").arg(row));
            if (valid(row)) masks[position_of(row)].visible = !masks[position_of(row)].visible;
            push();
        });
        state.toggle_second_switch_callback.install([this, note](int row) {
            note(QStringLiteral("toggle_second_switch(%1)").arg(row));
            if (valid(row)) masks[position_of(row)].invert = !masks[position_of(row)].invert;
            push();
        });
        state.move_layer_callback.install([this, note](int row, int delta) {
            note(QStringLiteral("move_layer(%1, %2)").arg(row).arg(delta));
            // delta counts rows, so -1 moves a mask up the panel but to a higher position: with
            // two masks, row 1 and delta -1 swap positions 0 and 1. A move past either end changes
            // nothing.
            const int other = row + delta;
            if (!valid(row) || !valid(other)) return;
            const int a = position_of(row), b = position_of(other);
            std::swap(masks[a], masks[b]);
            // The selection follows the mask, not the slot, whichever of the two was selected.
            if (selected == a) selected = b;
            else if (selected == b) selected = a;
            push();
        });
        state.delete_layer_callback.install([this, note](int row) {
            note(QStringLiteral("delete_layer(%1)").arg(row));
            if (!valid(row)) return;
            const int p = position_of(row);
            masks.erase(masks.begin() + p);
            // Masks after the erased one slide down by one. With position 2 selected, deleting
            // position 0 leaves the same mask selected at 1.
            if (selected == p) selected = -1;
            else if (selected > p) --selected;
            push();
        });
        state.remove_part_callback.install([this, note](quint8 p) {
            note(QStringLiteral("remove_part(%1)").arg(p));
            if (selected >= 0) (p == 1 ? masks[selected].adds : masks[selected].erases) = 0;
            push();
        });
        state.gesture_callback.install([this, note](float, quint8 phase, float) {
            // Gestures arrive in several phases and only this one counts, so a press, drag and
            // release together make one stroke.
            if (phase != 2 || selected < 0) return;
            Mask& m = masks[selected];
            // A brush mask takes paint or erase from the Paint / Erase choice; other masks take it
            // from the selected strokes row.
            const bool erase = m.kind == 2 ? state.brush_erase() : part == 2;
            (erase ? m.erases : m.adds) += 1;
            note(erase ? QStringLiteral("erase") : QStringLiteral("paint"));
            push();
        });
        state.close_tool_callback.install([this, note] {
            note(QStringLiteral("close_tool()"));
            selected = -1;
            part = 0;
            push();
            state.set_tool_open(false);
        });
    }
};

using tests::grab_when;

// Items by name through the visual tree: a repeater's rows are no QObject children of the window.
QQuickItem* find_item(QQuickItem* root, const QString& name) {
    // Accepting null lets in_row() search a row that isn't there and simply get null back.
    if (!root) return nullptr;
    // isVisible() also takes hidden parents into account, so an item in a closed panel counts as
    // not found. Among items of the same name the first in depth-first order wins.
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = find_item(child, name)) return found;
    }
    return nullptr;
}

class XvfbMasks : public testing::Test {
protected:
    // For items that must be there: a missing one fails the test but still returns null, so
    // callers check before using it. maybe() stays silent, for items expected to be gone.
    QQuickItem* item(const QString& name) const {
        auto* found = find_item(window->contentItem(), name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    QQuickItem* maybe(const QString& name) const { return find_item(window->contentItem(), name); }
    // The item's centre, or a point inside it, in window coordinates.
    QPoint at(QQuickItem* it, double x = -1, double y = -1) const {
        // Each axis falls back to the centre on its own when its value is negative.
        return it->mapToScene(QPointF(x < 0 ? it->width() / 2 : x, y < 0 ? it->height() / 2 : y)).toPoint();
    }
    void click(QQuickItem* it, double x = -1, double y = -1, Qt::MouseButton button = Qt::LeftButton) {
        // A failed assertion leaves only click(), not the test that called it.
        ASSERT_TRUE(it);
        QTest::mouseMove(window.get(), at(it, x, y));
        QTest::mouseClick(window.get(), button, {}, at(it, x, y));
        QTest::qWait(30);
    }
    // i counts list entries, stroke rows included, so it can differ from the mask's row number in
    // MaskStandIn.
    QQuickItem* row(int i) const { return maybe(QStringLiteral("mask_row_%1").arg(i)); }
    QQuickItem* in_row(int i, const QString& name) const { return find_item(row(i), name); }
    QString row_name(int i) const {
        QQuickItem* name = in_row(i, QStringLiteral("name"));
        return name ? name->property("text").toString() : QString();
    }
    // Takes the first grab without conditions; only saving it is checked, not its content.
    void shoot(const char* file) {
        const QImage shot = grab_when(*window, [](const QImage&) { return true; });
        EXPECT_TRUE(shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + file));
    }

    std::unique_ptr<ui::MainWindowRoot> window;
};

// One long walk in which each step relies on the state left by the one before. In logic.masks the
// linear mask is at 0 and the brush mask at 1 until the move swaps them.
TEST_F(XvfbMasks, AddListSelectPaintInvertMoveAndDelete) {
    auto& s = shared();
    irisel::GpuContext context(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    test_support::TempFolder folder;
    const auto path = folder.path() / "harbour.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + path.string() + " 900 600 >/dev/null").c_str()), 0);
    const QImage photo(QString::fromStdString(path.string()));
    ASSERT_FALSE(photo.isNull());

    QQmlEngine engine;
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    window.reset(*made);
    auto& globals = ui::globals::UiGlobals::of(engine);
    auto& editor = globals.get<ui::globals::EditorState>();
    auto& masks = globals.get<MasksState>();
    MaskStandIn logic{masks};
    logic.install();
    window->set_photo_name(QStringLiteral("harbour.jpg"));
    window->set_editor_showing(true);
    window->set_photo_state(3);
    editor.set_viewport_image_width(photo.width());
    editor.set_viewport_image_height(photo.height());
    editor.set_image_origin_x(-162);
    masks.set_photo_long_side(static_cast<float>(photo.width()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    auto* image = window->findChild<ui::EngineImage*>(QStringLiteral("viewport_image"));
    ASSERT_TRUE(image);
    image->show(context, texture_of(context, photo));
    // The photo faded in before anything is looked at.
    QQuickItem* canvas = item(QStringLiteral("viewport_element"));
    ASSERT_TRUE(canvas);
    const QColor photo_middle = photo.pixelColor(photo.width() / 2, photo.height() / 2);
    // Compares the middle of the canvas with the middle of the photo, allowing 3 levels per
    // channel. Window coordinates are used directly as pixels of the shot, which needs a scale
    // factor of 1.
    const auto photo_shown = [&](const QImage& shot) {
        const QColor c = shot.pixelColor(at(canvas));
        return std::abs(c.red() - photo_middle.red()) <= 3 && std::abs(c.green() - photo_middle.green()) <= 3 &&
               std::abs(c.blue() - photo_middle.blue()) <= 3;
    };
    ASSERT_TRUE(photo_shown(grab_when(*window, photo_shown)));

    // Entering mask mode brings the panel: no masks yet, Overlay off without a selection.
    masks.set_tool_open(true);
    logic.push();
    QQuickItem* panel = item(QStringLiteral("masks_panel"));
    ASSERT_TRUE(panel);
    QQuickItem* overlay = find_item(panel, QStringLiteral("overlay_button"));
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isEnabled());
    shoot("masks_panel_empty.png");

    // A linear mask, then a brush mask: the newest on top, selected.
    click(item(QStringLiteral("linear_tile")));
    click(item(QStringLiteral("brush_tile")));
    ASSERT_EQ(logic.masks.size(), 2u);
    QTest::qWait(50);
    EXPECT_EQ(row_name(0), "Brush 2");
    EXPECT_EQ(row_name(1), "Linear 1");
    EXPECT_TRUE(row(0)->property("selected").toBool());
    EXPECT_TRUE(overlay->isEnabled());

    // The brush bar for a brush mask: paint, then erase with the Paint / Erase choice.
    ASSERT_TRUE(item(QStringLiteral("paint_erase_choice")));
    ASSERT_TRUE(row(0));
    const QPoint stroke_at = at(canvas, 300, 250);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, stroke_at);
    QTest::mouseMove(window.get(), stroke_at + QPoint(40, 10));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, stroke_at + QPoint(40, 10));
    QQuickItem* choice = item(QStringLiteral("paint_erase_choice"));
    // 130 * 0.75 is 97.5, a point in the right-hand half of a choice 130 wide, where Erase is.
    click(choice, 130 * 0.75, 14);
    EXPECT_TRUE(masks.brush_erase());
    // No move in between this time: the press and release alone must count as one stroke.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, stroke_at);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, stroke_at + QPoint(10, 0));
    EXPECT_EQ(logic.masks[1].adds, 1);
    EXPECT_EQ(logic.masks[1].erases, 1);
    shoot("masks_brush_bar.png");

    // The linear mask: "+ Brush" lists its adding strokes; painting adds one.
    click(in_row(1, QStringLiteral("row_frame")), 150, 10);
    ASSERT_TRUE(in_row(1, QStringLiteral("add_brush_button")));
    click(in_row(1, QStringLiteral("add_brush_button")));
    EXPECT_EQ(logic.part, 1);
    // Entry 0 is the brush mask, 1 the linear mask and 2 its strokes row, present before any
    // stroke because part is 1.
    ASSERT_TRUE(in_row(2, QStringLiteral("strokes_bar")));
    QTest::mousePress(window.get(), Qt::LeftButton, {}, stroke_at);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, stroke_at + QPoint(30, 30));
    EXPECT_EQ(logic.masks[0].adds, 1);
    shoot("masks_strokes_rows.png");

    // Invert the linear mask from its row, hide the brush mask, then move the linear mask up.
    click(in_row(1, QStringLiteral("row_frame")), 150, 10);  // its own row: part 0 again
    EXPECT_EQ(logic.part, 0);
    ASSERT_TRUE(in_row(1, QStringLiteral("invert_toggle")));
    click(in_row(1, QStringLiteral("invert_toggle")));
    EXPECT_TRUE(logic.masks[0].invert);
    click(in_row(0, QStringLiteral("eye_button")));
    EXPECT_FALSE(logic.masks[1].visible);
    shoot("masks_inverted_hidden.png");
    ASSERT_TRUE(in_row(1, QStringLiteral("move_up_button")));
    click(in_row(1, QStringLiteral("move_up_button")));
    QTest::qWait(50);
    EXPECT_EQ(row_name(0), "Linear 1");
    EXPECT_TRUE(row(0)->property("selected").toBool());

    // The context menu on the brush mask's row deletes it; the trash button deletes the other.
    const int brush_row = row_name(1) == "Brush 2" ? 1 : 2;
    // The linear mask is now on top, selected and with one adding stroke, so its strokes row is
    // entry 1 and the brush mask entry 2. The lookup above also copes with that row being absent.
    click(in_row(brush_row, QStringLiteral("row_frame")), 150, 10, Qt::RightButton);
    QTest::qWait(100);
    QQuickItem* del = maybe(QStringLiteral("delete_entry"));
    ASSERT_TRUE(del);
    shoot("masks_context_menu.png");
    click(del);
    // Stops here if the count is wrong, as masks[0] is read next.
    ASSERT_EQ(logic.masks.size(), 1u);
    EXPECT_EQ(logic.masks[0].name, "Linear 1");
    click(in_row(0, QStringLiteral("delete_button")));
    EXPECT_TRUE(logic.masks.empty());
    QTest::qWait(50);
    EXPECT_FALSE(maybe(QStringLiteral("mask_list")));

    // Close leaves mask mode and the panel goes.
    click(find_item(panel, QStringLiteral("close_button")));
    QTest::qWait(50);
    EXPECT_FALSE(maybe(QStringLiteral("masks_panel")));

    // The fixture owns the window, while the engine and GPU context are locals of this test and
    // would be destroyed first. Image and window are therefore released by hand, and the
    // validation check comes last so that it covers this teardown too.
    image->clear();
    window.reset();
    context.device.poll(true);
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
