// Painting and shaping masks on a real opened photo (photo_fixture.hpp) through the MasksState
// callbacks the canvas and the mask list fire, and the colour-shift picker's samples. The view is
// set so that a logical canvas pixel is a photo pixel (scale 1, no turn) unless a case turns it.
#include "photo_fixture.hpp"

#include "app/editor/color/color_sample.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/masks/mask_thumbnails.hpp"
#include "app/editor/masks/paint_slots.hpp"
#include "app/editor/masks/strokes.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "engine/shaders/mask_canvas.hpp"

#include <numbers>

namespace vantrel::editor::test_fixture {
namespace {

using image_develop::masks::GestureIdle;
using image_develop::masks::Painting;
using image_develop::masks::ShapeDrag;
using ui::globals::MasksState;
using vantrel_core::edit::Mask;
using vantrel_core::edit::MaskKind;
using vantrel_core::edit::MaskShape;
using vantrel_core::edit::Stroke;
namespace paint_slots = image_develop::masks::paint_slots;

constexpr int kW = 200, kH = 100;
constexpr std::uint8_t kPress = 0, kMove = 1, kRelease = 2;

class MaskEditing : public PhotoFixture {
protected:
    void SetUp() override {
        PhotoFixture::SetUp();
        QImage image(kW, kH, QImage::Format_RGB32);
        image.fill(QColor(128, 128, 128));
        for (int y = 0; y < kH; ++y)
            for (int x = kW / 2; x < kW; ++x) image.setPixelColor(x, y, QColor(255, 0, 0));
        const auto path = folder.path() / "blocks.png";
        ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        ASSERT_TRUE(open(path));
        ASSERT_TRUE(settled());
        set_view(0);
        masks().open_tool();
    }
    MasksState& masks() { return global<MasksState>(); }
    // Photo pixels at logical canvas pixels, turned by `angle` about the photo's centre.
    void set_view(float angle) {
        auto editor = cell->borrow_mut();
        editor->fit = false;
        editor->pan = {0, 0};
        editor->zoom = 1;
        editor->rotation = angle;
    }
    // No frame asked for and no stored paint still drawing on another thread.
    bool settled() {
        return spin_until([&] {
            auto editor = cell->borrow();
            return !editor->frame_pending && !editor->masks.paint_slots.replay;
        }, 10s);
    }
    void gesture(float x, std::uint8_t phase, float y) { masks().gesture(x, phase, y); }
    Mask mask(std::size_t i = 0) { return cell->borrow()->edit.masks.at(i); }
    const Stroke& stroke_of(const Mask& m, std::size_t op = 0) { return std::get<Stroke>(m.paint.at(op)->value); }
    std::uint64_t revision() { return cell->borrow()->masks.paint_slots.revision; }
    // A mask of the kind made directly in the edit (subject masks would start their search) and
    // selected with the brush refinement `mode`.
    void add_listed(MaskKind kind, std::uint8_t mode) {
        {
            auto editor = cell->borrow_mut();
            Mask m;
            m.id = ++editor->masks.next_id;
            m.kind = kind;
            m.name = "Listed";
            editor->edit.masks.push_back(m);
        }
        masks().select_layer(0, mode);
    }
};

TEST_F(MaskEditing, ABrushStrokeIsPaintedLiveCommittedOnReleaseAndUndoneFromTheCanvas) {
    masks().add_mask(2);
    ASSERT_EQ(masks().mask_count(), 1);
    masks().set_brush_size(50);
    const auto before = revision();
    gesture(40, kPress, 50);
    EXPECT_TRUE(std::holds_alternative<Painting>(cell->borrow()->masks.gesture));
    EXPECT_GT(revision(), before) << "the first dab is painted at the press";
    gesture(80, kMove, 50);
    gesture(120, kMove, 50);
    EXPECT_TRUE(mask().paint.empty()) << "the stroke joins the mask only on release";
    gesture(120, kRelease, 50);
    ASSERT_EQ(mask().paint.size(), 1u);
    const auto& s = stroke_of(mask());
    EXPECT_EQ(s.points.size(), 3u);
    EXPECT_EQ(s.points.front(), (Stroke::Point{13107, 32768}));
    EXPECT_FLOAT_EQ(s.radius, 0.05f);
    EXPECT_FLOAT_EQ(s.hardness, 0.5f);
    EXPECT_FALSE(s.erase);
    ASSERT_TRUE(settled());
    {
        auto editor = cell->borrow();
        const auto slot = paint_slots::slot_of(editor->masks.paint_slots, mask().id);
        ASSERT_EQ(slot, 0u);
        EXPECT_EQ(editor->masks.paint_slots.entries[0]->ops, mask().paint) << "the slot holds what was committed";
    }
    // A second stroke, then undo: the canvas puts back its copy from before that stroke.
    gesture(40, kPress, 20);
    gesture(120, kMove, 20);
    gesture(120, kRelease, 20);
    ASSERT_EQ(mask().paint.size(), 2u);
    ASSERT_TRUE(settled());
    auto& history = global<ui::globals::HistoryState>();
    history.undo();
    ASSERT_EQ(mask().paint.size(), 1u);
    auto editor = cell->borrow();
    EXPECT_EQ(editor->masks.paint_slots.entries[0]->ops, mask().paint);
    EXPECT_FALSE(editor->masks.paint_slots.last_stroke);
    EXPECT_FALSE(editor->masks.paint_slots.canvas->undo_stroke(*editor->gpu, 0))
        << "the saved copy was used up by the undo, not replaced by a redraw";
}

TEST_F(MaskEditing, PointerEventsOnTheBrushAndOnShapes) {
    // Moves that land on the same quantised point add nothing.
    masks().add_mask(2);
    gesture(40, kPress, 50);
    const auto painted = revision();
    gesture(40.0001f, kMove, 50.0001f);
    EXPECT_EQ(revision(), painted);
    gesture(40, kRelease, 50);
    EXPECT_EQ(stroke_of(mask()).points.size(), 1u) << "a press and release leave a one-point stroke";
    // A release with nothing pending changes nothing.
    const auto list = cell->borrow()->edit.masks;
    gesture(40, kRelease, 50);
    EXPECT_TRUE(std::holds_alternative<GestureIdle>(cell->borrow()->masks.gesture));
    EXPECT_EQ(cell->borrow()->edit.masks, list);

    // A linear mask ignores jitter under 4 logical pixels; the first larger move sets it.
    masks().add_mask(0);
    const auto linear = std::get<MaskShape::Linear>(mask(1).shape.value);
    gesture(20, kPress, 20);
    gesture(22, kMove, 22.5f);
    EXPECT_EQ(std::get<MaskShape::Linear>(mask(1).shape.value), linear);
    gesture(60, kMove, 20);
    const auto drawn = std::get<MaskShape::Linear>(mask(1).shape.value);
    EXPECT_FLOAT_EQ(drawn.start[0], 0.1f);
    EXPECT_FLOAT_EQ(drawn.start[1], 0.2f);
    EXPECT_FLOAT_EQ(drawn.end[0], 0.3f);
    EXPECT_FLOAT_EQ(drawn.end[1], 0.2f);
    gesture(60, kRelease, 20);

    // A radial mask dragged back to its own centre keeps the smallest radius.
    masks().add_mask(1);
    const float feather = std::get<MaskShape::Radial>(mask(2).shape.value).feather;
    gesture(100, kPress, 50);
    gesture(130, kMove, 50);
    EXPECT_FLOAT_EQ(std::get<MaskShape::Radial>(mask(2).shape.value).radius[0], 0.15f);
    gesture(100, kMove, 50);
    const auto radial = std::get<MaskShape::Radial>(mask(2).shape.value);
    EXPECT_FLOAT_EQ(radial.radius[0], 0.002f);
    EXPECT_FLOAT_EQ(radial.radius[1], 0.002f);
    EXPECT_FLOAT_EQ(radial.center[0], 0.5f);
    EXPECT_EQ(radial.rotation, 0.0f);
    EXPECT_EQ(radial.feather, feather);
    gesture(100, kRelease, 50);
}

TEST_F(MaskEditing, ASubjectMaskTakesTheBrushOnlyWithRefinementOn) {
    add_listed(MaskKind::Subject, 2);
    gesture(40, kPress, 50);
    gesture(60, kMove, 50);
    gesture(60, kRelease, 50);
    ASSERT_EQ(mask().paint.size(), 1u);
    EXPECT_TRUE(stroke_of(mask()).erase) << "refinement 2 subtracts";

    masks().select_layer(0, 0);
    const auto list = cell->borrow()->edit.masks;
    gesture(40, kPress, 50);
    EXPECT_TRUE(std::holds_alternative<ShapeDrag>(cell->borrow()->masks.gesture));
    gesture(90, kMove, 80);
    gesture(90, kRelease, 50);
    EXPECT_EQ(cell->borrow()->edit.masks, list) << "its shape is not one a drag draws";
}

TEST_F(MaskEditing, ATurnedViewTurnsTheStroke) {
    masks().add_mask(2);
    set_view(std::numbers::pi_v<float> / 2);
    gesture(120, kPress, 60);
    gesture(140, kMove, 60);
    gesture(140, kRelease, 60);
    const auto& points = stroke_of(mask()).points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0][0], points[1][0]) << "a horizontal move runs along the photo's height";
    EXPECT_EQ(points[0], (Stroke::Point{image_develop::masks::quantise(110.0f / kW), image_develop::masks::quantise(30.0f / kH)}));
    EXPECT_EQ(points[1][1], image_develop::masks::quantise(10.0f / kH));
}

TEST_F(MaskEditing, LayerCommandsThroughTheMaskList) {
    masks().add_mask(2);
    gesture(40, kPress, 50);
    gesture(80, kMove, 50);
    // Selecting another row commits the pending stroke first: the painted mask stays.
    masks().select_layer(-1, 1);
    ASSERT_EQ(masks().mask_count(), 1);
    EXPECT_EQ(mask().paint.size(), 1u);
    EXPECT_EQ(masks().selected_layer(), -1);
    EXPECT_EQ(cell->borrow()->masks.refine, 1) << "deselecting keeps the mode";

    masks().duplicate_layer(0);
    ASSERT_EQ(masks().mask_count(), 2);
    EXPECT_EQ(mask(1).name, mask(0).name + " copy");
    EXPECT_EQ(masks().selected_layer(), 0);
    ASSERT_TRUE(settled());
    {
        auto editor = cell->borrow();
        EXPECT_EQ(paint_slots::slot_of(editor->masks.paint_slots, mask(1).id), 1u) << "the copy's paint has a layer of its own";
    }

    masks().clear_layer_paint();
    EXPECT_TRUE(mask(1).paint.empty());
    EXPECT_EQ(mask(0).paint.size(), 1u);
    EXPECT_TRUE(cell->borrow()->frame_pending);
    {
        auto editor = cell->borrow();
        EXPECT_FALSE(paint_slots::slot_of(editor->masks.paint_slots, mask(1).id)) << "its canvas layer is released";
    }
    ASSERT_TRUE(settled());
    // Without a selection clearing changes nothing but still asks for a frame.
    masks().select_layer(-1, 0);
    const auto list = cell->borrow()->edit.masks;
    ASSERT_TRUE(settled());
    masks().clear_layer_paint();
    EXPECT_EQ(cell->borrow()->edit.masks, list);
    EXPECT_TRUE(cell->borrow()->frame_pending);
}

TEST_F(MaskEditing, TheListShowsWhatEachMaskSelectsAndRendersAgainOnlyForItsShape) {
    // A brush stroke over the left half: its picture is white there and black on the right.
    masks().add_mask(2);
    masks().set_brush_size(100);
    gesture(30, kPress, 50);
    gesture(60, kMove, 50);
    gesture(60, kRelease, 50);
    const auto id = mask().id;
    const auto picture = [&] { return masks::thumbnail_of(*cell->borrow(), id); };
    ASSERT_TRUE(spin_until([&] { return !picture().isNull(); }, 10s));
    const QImage shown = picture();
    EXPECT_EQ(shown.size(), QSize(72, 36));
    EXPECT_GT(qGray(shown.pixel(15, 18)), 200);
    EXPECT_LT(qGray(shown.pixel(66, 18)), 30);
    // The list's row carries the picture.
    const auto row = masks().rows()->at(0).toMap();
    EXPECT_EQ(row.value("thumbnail").value<QImage>().size(), QSize(72, 36));

    // A slider of the mask leaves the picture as it is: no new render starts.
    ASSERT_TRUE(settled());
    const auto signature = cell->borrow()->masks.thumbnails->signature;
    masks().set_exposure(1.5f);
    masks().adjustments_changed();
    ASSERT_TRUE(settled());
    {
        auto editor = cell->borrow();
        EXPECT_FALSE(editor->masks.thumbnails->pending);
        EXPECT_EQ(editor->masks.thumbnails->signature, signature);
    }
    // Inverting it renders again: the left half turns black.
    masks().toggle_second_switch(0);
    ASSERT_TRUE(spin_until([&] { return qGray(picture().pixel(15, 18)) < 30; }, 10s));
}

TEST_F(MaskEditing, AMaskAdjustsThePhotoOnlyWhereItIsPainted) {
    masks().add_mask(2);
    masks().set_brush_size(100);
    masks().set_brush_hardness(100);
    gesture(10, kPress, 50);
    gesture(90, kMove, 50);
    gesture(90, kRelease, 50);
    masks().set_exposure(2);
    masks().adjustments_changed();
    ASSERT_TRUE(settled());
    auto brightness = [&](int x, int y) {
        auto editor = cell->borrow_mut();
        const auto image = editor->open->pipeline().render_fitting(kW, kH, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb);
        return int(image.samples[(static_cast<std::size_t>(y) * image.width + x) * 4 + 1]);
    };
    const int painted = brightness(50, 50), beside = brightness(50, 10);
    EXPECT_GT(painted, beside + 40) << "the stroke brightens the grey under it";
    EXPECT_NEAR(beside, 128, 12) << "and nothing else";
    masks().clear_layer_paint();
    ASSERT_TRUE(settled());
    EXPECT_NEAR(brightness(50, 50), beside, 3);
}

// A stroke stored in the edit (as a loaded edit, an undo or the history bring it) is drawn by
// another thread: the UI thread only hands it over, and the photo shows it once it is drawn.
Mask stored_brush(std::uint64_t id, std::vector<Stroke::Point> points, float radius, float hardness) {
    Stroke s;
    s.radius = radius;
    s.hardness = hardness;
    s.flow = 1;
    s.points = std::move(points);
    Mask m;
    m.id = id;
    m.kind = MaskKind::Brush;
    m.adjust.exposure = 2;
    m.paint.push_back(std::make_shared<const vantrel_core::edit::PaintOp>(vantrel_core::edit::PaintOp{std::move(s)}));
    return m;
}

TEST_F(MaskEditing, StoredPaintIsDrawnOffTheUiThreadAndThenShown) {
    {
        auto editor = cell->borrow_mut();
        editor->edit.masks = {stored_brush(1, {{3000, 32768}, {30000, 32768}, {62000, 32768}}, 0.1f, 1.0f)};
        editor->masks.next_id = 1;
        editor->edit_changed = true;
        editor::masks::sync_slots(*editor);
        EXPECT_TRUE(editor->masks.paint_slots.replay) << "the stroke is drawn on another thread";
        ASSERT_TRUE(paint_slots::slot_of(editor->masks.paint_slots, 1));
    }
    // Painted before the replay hands back (its hand-back needs the event loop): recorded, then drawn.
    masks().add_mask(2);
    masks().set_brush_size(60);
    masks().set_brush_hardness(100);
    gesture(20, kPress, 85);
    gesture(80, kMove, 85);
    gesture(80, kRelease, 85);
    masks().set_exposure(2);
    masks().adjustments_changed();
    frame::request_frame(cell);
    ASSERT_TRUE(settled());
    auto brightness = [&](int x, int y) {
        auto editor = cell->borrow_mut();
        const auto image = editor->open->pipeline().render_fitting(kW, kH, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb);
        return int(image.samples[(static_cast<std::size_t>(y) * image.width + x) * 4 + 1]);
    };
    const int beside = brightness(50, 10);
    EXPECT_NEAR(beside, 128, 12);
    EXPECT_GT(brightness(50, 50), beside + 40) << "the stored stroke brightens the grey under it";
    EXPECT_GT(brightness(50, 85), beside + 40) << "and so does the stroke painted while it was drawn";
}

TEST_F(MaskEditing, OpeningAnotherPhotoStopsALongReplay) {
    // Two million points jumping across the photo with dabs of a third of it: minutes of drawing.
    std::vector<Stroke::Point> points(2'000'000);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<std::uint16_t>(i * 7919), static_cast<std::uint16_t>(i * 104729)};
    std::shared_ptr<std::atomic<bool>> stop;
    {
        auto editor = cell->borrow_mut();
        editor->edit.masks = {stored_brush(1, std::move(points), 0.3f, 0.0f)};
        editor->masks.next_id = 1;
        editor::masks::sync_slots(*editor);
        ASSERT_TRUE(editor->masks.paint_slots.replay);
        stop = editor->masks.paint_slots.replay->stop;
    }
    // The window goes on meanwhile: a stroke painted now is recorded whole, to be drawn after.
    spin_for(300ms);
    masks().add_mask(2);
    gesture(40, kPress, 50);
    gesture(60, kMove, 50);
    gesture(80, kMove, 60);
    gesture(80, kRelease, 60);
    ASSERT_EQ(cell->borrow()->edit.masks.size(), 2u);
    ASSERT_EQ(mask(1).paint.size(), 1u);
    EXPECT_EQ(stroke_of(mask(1)).points.size(), 3u);
    // The next frame's sync leaves it to the sync after the replay.
    EXPECT_TRUE(spin_until([&] { return cell->borrow()->masks.paint_slots.resync; }, 10s));
    EXPECT_FALSE(stop->load());
    EXPECT_TRUE(cell->borrow()->masks.paint_slots.replay) << "still drawing";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    const auto other = folder.path() / "other.png";
    ASSERT_TRUE(image.save(QString::fromStdString(other.string()), "PNG"));
    ASSERT_TRUE(open(other));
    EXPECT_TRUE(stop->load());
    // The drawing thread lets go of its flag once it has ended (and its hand-back was dropped).
    EXPECT_TRUE(spin_until([&] { return stop.use_count() == 1; }, 10s));
}

TEST_F(MaskEditing, ThePickerSamplesTheRenderedPhotoAndRendersAgainAfterAChange) {
    auto sample = [&](float x, float y) {
        auto editor = cell->borrow_mut();
        return image_develop::color_shift::sample_at(*editor, x, y);
    };
    const auto grey = sample(40, 50);
    ASSERT_TRUE(grey);
    EXPECT_FALSE(grey->hue);
    {
        auto editor = cell->borrow_mut();
        editor->edit_changed = false;
    }
    const auto rendered = cell->borrow()->picker_render;
    const auto red = sample(160, 50);
    ASSERT_TRUE(red && red->hue);
    EXPECT_LT(std::min(*red->hue, 360 - *red->hue), 8.0f);
    EXPECT_EQ(cell->borrow()->picker_render, rendered) << "one render serves both samples";
    EXPECT_FALSE(cell->borrow()->edit_changed);
    EXPECT_FALSE(sample(-3, 50)) << "left of the photo";

    // A warmer white balance changes the picture: the next sample renders again and sees it.
    const auto before = sample(40, 50);
    {
        auto editor = cell->borrow_mut();
        editor->edit.develop.temperature = -150;
    }
    const auto warmer = sample(40, 50);
    EXPECT_NE(cell->borrow()->picker_render, rendered);
    EXPECT_TRUE(cell->borrow()->edit_changed) << "the frame puts the photo's own parameters back";
    ASSERT_TRUE(warmer && before);
    EXPECT_NE(warmer->rgb, before->rgb);
    EXPECT_TRUE(warmer->hue);
    // Putting the frame's parameters back is no change of the picture.
    ASSERT_TRUE(settled());
    const auto again = cell->borrow()->picker_render;
    sample(40, 50);
    EXPECT_EQ(cell->borrow()->picker_render, again);
}

}  // namespace
}  // namespace vantrel::editor::test_fixture
