// The edit actions on real photos (photo_fixture.hpp): a slider's way into the edit and the
// history, automatic tone and white balance measured on the software GPU, the pickers, the
// tone curve and the view toggles, and the canvas of the whole window following a slider.
#include "photo_fixture.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/viewport/actions.hpp"
#include "app/editor/viewport/view_toggles.hpp"
#include "app/ui/globals/auto_adjust_state.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/curve_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/viewport_state.hpp"

#include <QElapsedTimer>
#include <QQuickItem>

namespace vantrel::editor::test_fixture {
namespace {

using ui::globals::AutoAdjustState;
using ui::globals::CurveState;
using ui::globals::DevelopState;
using ui::globals::EditorState;
using ui::globals::HistoryState;
using vantrel_core::edit::WhiteBalanceMode;

class EditActions : public PhotoFixture {
protected:
    std::filesystem::path write_colour(const char* name, QColor colour, int width = 96, int height = 64) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const auto path = folder.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path;
    }
    // The canvas point (logical pixels) over the photo point at these fractions, on a fitted
    // 1000 × 800 canvas.
    std::pair<float, float> view_point(float fx, float fy) {
        auto editor = cell->borrow_mut();
        editor->viewport_size = {1000, 800, 0, 0};
        fit_view(*editor);
        const float x = (fx * 96 - editor->pan[0]) / editor->zoom, y = (fy * 64 - editor->pan[1]) / editor->zoom;
        return {x, y};
    }
    // The queued change pass, its read-back and the frames it asked for have all run.
    bool settled() {
        global<DevelopState>().run_change_pass();
        return spin_until([&] {
            auto editor = cell->borrow();
            return !editor->frame_pending;
        }, 10s);
    }
    DevelopState& develop() { return global<DevelopState>(); }
};

TEST_F(EditActions, ASliderReachesTheEditAfterTheHandlerAndBecomesOneStep) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(settled());
    develop().set_exposure(0.5f);
    develop().set_exposure(1.0f);
    develop().set_contrast(40);
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 0) << "never inside the setter";
    ASSERT_TRUE(spin_until([&] { return cell->borrow()->edit.develop.exposure == 1.0f; }));
    ASSERT_TRUE(settled());
    spin_for(100ms);
    auto editor = cell->borrow();
    EXPECT_NEAR(editor->edit.develop.contrast, std::exp2(0.2f), 1e-6f);
    ASSERT_EQ(editor->history->steps().size(), 2u);
    EXPECT_EQ(editor->history->steps()[1].label, "Exposure, Contrast");
}

TEST_F(EditActions, ASliderMoveReachesTheCatalogWithItsHistoryAndUndoBringsItBack) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(settled());
    develop().set_exposure(1.25f);
    ASSERT_TRUE(settled());
    // The delayed commit, then the catalog thread's own turn.
    ASSERT_TRUE(spin_until([&] { return cell->borrow()->saved_edit->develop.exposure == 1.25f; }, 10s));
    ASSERT_TRUE(vantrel_store::flush(real_store(), 10));
    const auto stored = vantrel_store::load_edit(real_store(), photo_a);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->develop.exposure, 1.25f);
    const auto history = vantrel_store::load_history(real_store(), photo_a);
    ASSERT_TRUE(history);
    const auto steps = vantrel_core::edit::EditHistory::from_json(history->json);
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->steps().size(), 2u);

    // Undo is refused while the original shows, then brings the slider back.
    global<EditorState>().set_show_original(1);
    EXPECT_EQ(window->activity_text(), QStringLiteral("Displaying original"));
    global<HistoryState>().undo();
    EXPECT_EQ(develop().exposure(), 1.25f);
    global<EditorState>().set_show_original(0);
    EXPECT_EQ(window->activity_text(), QString());
    global<HistoryState>().undo();
    EXPECT_EQ(develop().exposure(), 0.0f);
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 0.0f);
}

TEST_F(EditActions, AnInteractionThatChangedNothingLeavesTheNextChangeFreeToMerge) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(settled());
    develop().set_exposure(0.5f);
    ASSERT_TRUE(settled());
    const auto steps = cell->borrow()->history->steps().size();
    // What a drag that ended where it began leaves behind; the next idle frame records nothing.
    cell->borrow_mut()->history_dirty = true;
    frame::request_frame(cell);
    EXPECT_TRUE(spin_until([&] { return !cell->borrow()->history_dirty; }, 10s));
    EXPECT_EQ(cell->borrow()->history->steps().size(), steps);
}

// The develop panel's reset goes back to the preset's values and keeps the photo's own work; the
// photo menu's reset starts over from the default edit, the crop alone kept. Both are one step
// labelled "Reset".
TEST_F(EditActions, TheTwoResets) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(settled());
    const auto worked = [&] {
        develop().set_exposure(2);
        ASSERT_TRUE(settled());
        auto e = cell->borrow_mut();
        e->edit.rating = 5;
        e->edit.crop.straighten = 3.5f;
        e->edit.spots.resize(1);
    };
    const auto last_label = [&] {
        auto e = cell->borrow();
        return e->history ? e->history->current_step().label : std::string();
    };

    worked();
    develop().reset_adjustments();
    ASSERT_TRUE(settled());
    {
        auto e = cell->borrow();
        EXPECT_EQ(e->edit.develop.exposure, 0);
        EXPECT_EQ(e->edit.rating, 5);
        EXPECT_EQ(e->edit.spots.size(), 1u);
    }
    EXPECT_EQ(last_label(), "Reset");

    worked();
    ASSERT_TRUE(settled());
    develop().reset();
    ASSERT_TRUE(settled());
    {
        auto e = cell->borrow();
        EXPECT_EQ(e->edit.develop.exposure, 0);
        EXPECT_EQ(e->edit.rating, 0);
        EXPECT_TRUE(e->edit.spots.empty());
        EXPECT_EQ(e->edit.crop.straighten, 3.5f);
    }
    EXPECT_EQ(develop().exposure(), 0.0f);
    EXPECT_EQ(last_label(), "Reset");
}

TEST_F(EditActions, ShowOriginalClosesTheCropToolKeepingTheCropBeingEdited) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(settled());
    auto& crop = global<ui::globals::CropState>();
    crop.open_tool();
    ASSERT_EQ(cell->borrow()->tool, Tool::Crop);
    EXPECT_TRUE(crop.tool_open());
    cell->borrow_mut()->edit.crop.rect.x0 = 20;
    global<EditorState>().set_show_original(1);
    EXPECT_EQ(window->activity_text(), QStringLiteral("Displaying original"));
    auto editor = cell->borrow();
    EXPECT_EQ(editor->tool, Tool::None);
    EXPECT_FALSE(editor->crop_tool);
    EXPECT_EQ(editor->edit.crop.rect.x0, 20);
    EXPECT_FALSE(crop.tool_open());
    EXPECT_TRUE(crop.crop_set());
}

TEST_F(EditActions, AutoToneSetsFourSlidersReadBackAfterTheHandler) {
    const auto dark = write_colour("dark.png", QColor(60, 60, 60));
    ASSERT_TRUE(open(dark));
    ASSERT_TRUE(settled());
    develop().auto_tone();
    // The measurement runs on the render worker: the handler returns with the sliders untouched.
    EXPECT_EQ(develop().exposure(), 0);
    // One turn of the event loop at a time, so that the turn bringing the sliders is the last.
    QElapsedTimer clock;
    clock.start();
    while (develop().exposure() == 0 && clock.elapsed() < 60000) QCoreApplication::processEvents();
    ASSERT_NE(develop().exposure(), 0);
    // Four sliders written; the edit still as it was: nothing was read back with them.
    const float exposure = develop().exposure();
    EXPECT_GT(exposure, 1.0f);
    EXPECT_LE(exposure, 3.0f);
    EXPECT_EQ(std::round(exposure * 20), exposure * 20);
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 0);
    // The change pass, on its own turn, reads the four into the edit and asks for one frame.
    develop().run_change_pass();
    auto editor = cell->borrow();
    EXPECT_TRUE(editor->frame_pending);
    EXPECT_EQ(editor->edit.develop.exposure, exposure);
    EXPECT_EQ(editor->edit.develop.highlights, develop().highlights() / 100);
    EXPECT_EQ(editor->edit.develop.shadows, develop().shadows() / 100);
    EXPECT_NEAR(editor->edit.develop.contrast, std::exp2(develop().contrast() / 200), 1e-6f);
}

TEST_F(EditActions, AutoWhiteBalanceNeutralisesACastWithinTheRelativeRange) {
    const auto warm = write_colour("warm.png", QColor(200, 150, 100));
    ASSERT_TRUE(open(warm));
    ASSERT_TRUE(settled());
    develop().white_balance_chosen(1);
    EXPECT_EQ(cell->borrow()->edit.white_balance, (WhiteBalanceMode{WhiteBalanceMode::Kind::Auto, {}}));
    EXPECT_EQ(develop().white_balance_mode(), 1);
    ASSERT_TRUE(spin_until([&] { return cell->borrow()->auto_white_balance.has_value(); }, 60s));
    // A warm photo needs a cooler white: the shift leaves the neutral point, within ±100.
    EXPECT_NE(develop().temperature(), 0);
    EXPECT_GE(develop().temperature(), -100);
    EXPECT_LE(develop().temperature(), 100);
    const auto cached = cell->borrow()->auto_white_balance;
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->first, develop().temperature());
    ASSERT_TRUE(settled());
    EXPECT_EQ(cell->borrow()->edit.develop.temperature, develop().temperature());
}

TEST_F(EditActions, AutoWhiteBalanceKeepsAGreyPatchInASaturatedSceneNeutral) {
    // Seven eighths of the photo a strong orange, a grey patch in the middle. The near-neutral
    // pixels decide: the patch stays grey, the sliders stay within a step of neutral, where a
    // plain average would turn the white as blue as the sliders allow.
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(QColor(230, 80, 20));
    for (int y = 20; y < 44; ++y)
        for (int x = 32; x < 64; ++x) image.setPixelColor(x, y, QColor(128, 128, 128));
    const auto path = folder.path() / "orange.png";
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    ASSERT_TRUE(open(path));
    ASSERT_TRUE(settled());
    develop().white_balance_chosen(1);
    ASSERT_TRUE(spin_until([&] { return cell->borrow()->auto_white_balance.has_value(); }, 60s));
    EXPECT_LE(std::abs(develop().temperature()), 0.5f);
    EXPECT_LE(std::abs(develop().tint()), 1.0f);
    ASSERT_TRUE(settled());
    auto editor = cell->borrow_mut();
    const auto shown = editor->open->pipeline().render_image();
    ASSERT_TRUE(shown);
    const std::uint8_t* centre = &shown->samples[(std::size_t{32} * shown->width + 48) * 4];
    const auto [lo, hi] = std::minmax({centre[0], centre[1], centre[2]});
    EXPECT_LE(hi - lo, 2) << int{centre[0]} << " " << int{centre[1]} << " " << int{centre[2]};
}

TEST_F(EditActions, AFailingAutoWhiteBalanceKeepsTheCachedResult) {
    const auto white = write_colour("white.png", QColor(255, 255, 255));
    ASSERT_TRUE(open(white));
    ASSERT_TRUE(settled());
    cell->borrow_mut()->auto_white_balance = std::pair{12.0f, -3.0f};
    develop().white_balance_chosen(1);
    ASSERT_TRUE(spin_until([&] { return global<EditorState>().status_text() == "Nothing in the photo to balance by"; }, 60s));
    EXPECT_EQ(develop().temperature(), 12);
    EXPECT_EQ(develop().tint(), -3);
}

TEST_F(EditActions, PresetsWithoutCameraWhiteBalanceAndTheSeparatorRow) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(settled());
    develop().white_balance_chosen(5);
    EXPECT_EQ(cell->borrow()->edit.white_balance, WhiteBalanceMode::named("Cloudy"));
    EXPECT_EQ(develop().temperature(), 0) << "no camera white balance: sliders left alone";
    EXPECT_EQ(develop().white_balance_mode(), 5);
    // Shown again from the edit, the three-entry menu of a photo without camera white balance
    // has no "Cloudy" row: "Custom".
    develop().set_white_balance_mode(3);  // as the menu row writes it before the callback
    develop().white_balance_chosen(3);
    EXPECT_EQ(develop().white_balance_mode(), 2);
    develop().white_balance_chosen(12);
    EXPECT_EQ(develop().white_balance_mode(), 2);
    EXPECT_EQ(cell->borrow()->edit.white_balance, WhiteBalanceMode::named("Cloudy"));
    develop().white_balance_chosen(2);
    EXPECT_TRUE(develop().white_balance_custom());
}

TEST_F(EditActions, WhiteBalancePickerClampsOnAPhotoWithoutAsShot) {
    const auto blue = write_colour("blue.png", QColor(60, 90, 230));
    ASSERT_TRUE(open(blue));
    ASSERT_TRUE(settled());
    auto& picker = global<AutoAdjustState>();
    picker.set_pick_target(2);
    picker.set_picking(true);
    // Off the photo: nothing happens and the picker stays armed.
    global<EditorState>().pick_at(-50, -50);
    EXPECT_TRUE(picker.picking());
    const auto [x, y] = view_point(0.5f, 0.5f);
    global<EditorState>().pick_at(x, y);
    EXPECT_FALSE(picker.picking());
    ASSERT_TRUE(spin_until([&] { return develop().temperature() != 0; }, 60s));
    EXPECT_EQ(std::abs(develop().temperature()), 100.0f);
    EXPECT_EQ(cell->borrow()->edit.white_balance, (WhiteBalanceMode{WhiteBalanceMode::Kind::Custom, {}}));
    EXPECT_EQ(develop().white_balance_mode(), 2);
}

struct Patch {
    const char* name;
    QColor colour;
    float slider;
    float stored;
};

TEST_F(EditActions, ColourPickerSetsTheHueCentreFromTheClickedColour) {
    for (const Patch& patch : {Patch{"red.png", QColor(255, 0, 0), 0, 29}, Patch{"green.png", QColor(0, 255, 0), 113, 142},
                               Patch{"blue.png", QColor(0, 0, 255), 235, 264}}) {
        SCOPED_TRACE(patch.name);
        ASSERT_TRUE(open(write_colour(patch.name, patch.colour)));
        ASSERT_TRUE(settled());
        auto& picker = global<AutoAdjustState>();
        picker.set_pick_target(0);
        picker.set_picking(true);
        const auto [x, y] = view_point(0.5f, 0.5f);
        global<EditorState>().sample_at(x, y);
        EXPECT_EQ(global<EditorState>().picked_color(), patch.colour);
        global<EditorState>().pick_at(x, y);
        EXPECT_FALSE(picker.picking());
        EXPECT_EQ(develop().color_shift_center(), patch.slider);
        ASSERT_TRUE(settled());
        EXPECT_EQ(cell->borrow()->edit.develop.hue_center, patch.stored);
        global<EditorState>().sample_at(-10, -10);
        EXPECT_EQ(global<EditorState>().picked_color().alpha(), 0) << "off the photo the swatch hides";
    }
    // A grey: the status says so and the picker is disarmed.
    ASSERT_TRUE(open(write_colour("grey.png", QColor(128, 128, 128))));
    ASSERT_TRUE(settled());
    global<AutoAdjustState>().set_picking(true);
    const auto [x, y] = view_point(0.5f, 0.5f);
    global<EditorState>().pick_at(x, y);
    EXPECT_EQ(global<EditorState>().status_text().toStdString(), "That's a neutral gray: pick a colored area");
    EXPECT_FALSE(global<AutoAdjustState>().picking());
}

TEST_F(EditActions, CurveEditsReachTheEditAndUndoBringsThemBack) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(settled());
    auto& curve = global<CurveState>();
    curve.select_channel(3);
    EXPECT_EQ(curve.channel(), 3);
    curve.drag_point(0.5f, 0, 0.5f);
    curve.drag_point(0.5f, 1, 0.7f);
    curve.drag_point(0.5f, 2, 0.7f);
    EXPECT_EQ(curve.points()->rows().size(), 3);
    EXPECT_FALSE(curve.paths()->rows()[3].toString().isEmpty());
    EXPECT_TRUE(curve.edited());
    ASSERT_TRUE(settled());
    spin_for(100ms);
    {
        auto editor = cell->borrow();
        ASSERT_EQ(editor->edit.develop.tone_curve.blue.points.size(), 3u);
        EXPECT_FLOAT_EQ(editor->edit.develop.tone_curve.blue.points[1][1], 0.7f);
        EXPECT_EQ(editor->history->steps().size(), 2u);
    }
    global<HistoryState>().undo();
    EXPECT_EQ(cell->borrow()->edit.develop.tone_curve, vantrel_core::edit::ToneCurve::defaults());
    EXPECT_EQ(curve.points()->rows().size(), 2);
    EXPECT_FALSE(curve.edited());
    global<HistoryState>().redo();
    EXPECT_EQ(cell->borrow()->edit.develop.tone_curve.blue.points.size(), 3u);
}

TEST_F(EditActions, FitAgainstTheRememberedZoomReturnsToTheSamePlace) {
    ASSERT_TRUE(open(write_colour("big.png", QColor(90, 90, 90), 1600, 1200)));
    ASSERT_TRUE(settled());
    auto editor = cell->borrow_mut();
    editor->viewport_size = {1000, 800, 0, 0};
    fit_view(*editor);
    zoom_to(*editor, 0.5f, 300, 200);
    const auto zoom = editor->zoom;
    const auto pan = editor->pan;
    viewport::toggle_zoom(*editor);
    EXPECT_TRUE(editor->fit);
    viewport::toggle_zoom(*editor);
    EXPECT_FALSE(editor->fit);
    EXPECT_FLOAT_EQ(editor->zoom, zoom);
    EXPECT_NEAR(editor->pan[0], pan[0], 0.01f);
    EXPECT_NEAR(editor->pan[1], pan[1], 0.01f);
}

TEST_F(EditActions, TheOverviewGrabsInsideAndRecentresOutside) {
    ASSERT_TRUE(open(write_colour("big.png", QColor(90, 90, 90), 1600, 1200)));
    ASSERT_TRUE(settled());
    auto editor = cell->borrow_mut();
    editor->viewport_size = {400, 300, 0, 0};
    zoom_to(*editor, 1, 0, 0);  // 100 %: the view shows 400 × 300 of the photo
    clamp_pan(*editor, {0, 0, 1, 0});
    // The overview is 160 wide: 10 photo pixels per overview pixel. A press inside the visible
    // window (0…40 × 0…30) drags it without a jump.
    viewport::navigator_pointer(*editor, 20, 0, 15, 160);
    EXPECT_FLOAT_EQ(editor->pan[0], 0);
    viewport::navigator_pointer(*editor, 30, 1, 15, 160);
    EXPECT_FLOAT_EQ(editor->pan[0], 100);
    viewport::navigator_pointer(*editor, 30, 2, 15, 160);
    viewport::navigator_pointer(*editor, 90, 1, 60, 160);
    EXPECT_FLOAT_EQ(editor->pan[0], 100) << "a move after the release pans nothing";
    // A press outside centres the view on it.
    viewport::navigator_pointer(*editor, 100, 0, 60, 160);
    EXPECT_FLOAT_EQ(editor->pan[0], 1000 - 200);
    EXPECT_FLOAT_EQ(editor->pan[1], 600 - 150);
}

// A left drag on the photo image pans by each step's distance; the callback is installed.
TEST_F(EditActions, ADragOnThePhotoImagePansStepByStep) {
    ASSERT_TRUE(open(write_colour("big.png", QColor(90, 90, 90), 1600, 1200)));
    ASSERT_TRUE(settled());
    {
        auto editor = cell->borrow_mut();
        editor->viewport_size = {400, 300, 0, 0};
        zoom_to(*editor, 1, 0, 0);
        clamp_pan(*editor, {500, 400, 1, 0});
    }
    const auto pan = [&] { return cell->borrow()->pan; };
    auto& state = global<EditorState>();
    state.pan_gesture(100, 0, 100);
    EXPECT_FLOAT_EQ(pan()[0], 500);
    state.pan_gesture(110, 1, 95);
    state.pan_gesture(130, 1, 90);
    // 30 px right and 10 px up at 100 %: the photo follows the pointer.
    EXPECT_NEAR(pan()[0], 470, 0.01f);
    EXPECT_NEAR(pan()[1], 410, 0.01f);
    state.pan_gesture(130, 2, 90);
    state.pan_gesture(200, 1, 200);
    EXPECT_NEAR(pan()[0], 470, 0.01f) << "a move after the release pans nothing";
}

TEST_F(EditActions, BeforeAfterAndClippingFlags) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(settled());
    develop().set_exposure(2);
    ASSERT_TRUE(settled());
    global<EditorState>().set_show_original(1);
    EXPECT_TRUE(global<EditorState>().show_original());
    EXPECT_TRUE(cell->borrow()->tool_active);
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 2) << "the edit itself is kept";
    global<EditorState>().set_show_original(0);
    EXPECT_FALSE(cell->borrow()->tool_active);

    global<EditorState>().set_show_clipping(true);
    EXPECT_TRUE(global<EditorState>().show_clipping());
    ASSERT_TRUE(cell->borrow()->clipping_timer);
    ASSERT_TRUE(spin_until([&] { return !cell->borrow()->clipping_phase; }, 15s)) << "the warnings blink";
    global<EditorState>().set_show_clipping(false);
    EXPECT_FALSE(cell->borrow()->clipping_timer);
    EXPECT_FALSE(global<EditorState>().show_clipping());
}

class EditActionsInTheWindow : public EditActions {
protected:
    EditActionsInTheWindow() { main_window = true; }
};

TEST_F(EditActionsInTheWindow, TheCanvasFollowsTheExposureSlider) {
    window->resize(1360, 860);
    const auto grey = write_colour("grey.png", QColor(100, 100, 100), 300, 200);
    ASSERT_TRUE(open(grey));
    auto* viewport = viewport_image();
    ASSERT_NE(viewport, nullptr);
    const auto centre_grey = [&] {
        const QImage& shown = viewport->read_back();
        return shown.isNull() ? -1 : QColor(shown.pixel(shown.width() / 2 - 150, shown.height() / 2)).green();
    };
    int before = -1;
    ASSERT_TRUE(spin_until([&] { return (before = centre_grey()) > 0; }, 10s));
    develop().set_exposure(-2);
    int after = before;
    EXPECT_TRUE(spin_until([&] { return (after = centre_grey()) < before - 30; }, 10s)) << before << " then " << after;
}

}  // namespace
}  // namespace vantrel::editor::test_fixture
