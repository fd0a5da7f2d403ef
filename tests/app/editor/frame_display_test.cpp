// The editor frame on the real engine (software GPU) over a root whose canvas sizes the test
// sets: what is drawn when, the resize timer, the navigator, the histogram's easing and the
// hand-over of the crop and the display spaces.
#include "app/editor/frame/render_display.hpp"

#include "app/editor/frame/request_frame.hpp"

#include "app/editor/load/open_photo.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/ui/common/engine_image.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/viewport_state.hpp"
#include "engine/gpu/queue_gate.hpp"
#include "core/look/stage_parameters.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <chrono>
#include <functional>
#include <thread>

namespace editor_test {
namespace {

using namespace vantrel;
using namespace vantrel::editor;

class FrameDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = irisel::request_gpu();
        ASSERT_TRUE(made);
        handles = *made;
        app = std::make_unique<QGuiApplication>(argc, argv);
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData("import Vantrel.Window\nimport Vantrel.Common\nMainWindowRoot {\n"
                          "  EngineImage { objectName: \"viewport_image\" }\n"
                          "  EngineImage { objectName: \"navigator_image\" }\n"
                          "  EngineImage { objectName: \"histogram_image\" }\n}",
                          QUrl());
        root.reset(qobject_cast<ui::MainWindowRoot*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->set_editor_showing(true);
        set_canvas(1000, 700);
        root->setProperty("histogram_width", 200.0);
        root->setProperty("histogram_height", 80.0);

        cell = std::make_shared<EditorCell>();
        set_current_editor(cell);
        auto editor = cell->borrow_mut();
        editor->window = root.get();
        editor->gpu = std::make_shared<irisel::GpuContext>(handles->adapter, handles->device, handles->queue);
        editor->looks = std::make_shared<vantrel_core::look::LookContext>();
    }
    void TearDown() override {
        set_current_editor(nullptr);
        cell.reset();
        root.reset();
        engine.reset();
        app.reset();
    }

    void set_canvas(double width, double height) {
        root->setProperty("viewport_width", width);
        root->setProperty("viewport_height", height);
    }

    // A photo that crosses the engine's tile borders, with a gradient so its histogram has shape.
    void open_photo(int width = 2049, int height = 1300) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
        const auto path = folder.path() / "gradient.png";
        ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        auto editor = cell->borrow_mut();
        auto photo = vantrel_core::photo::Photo::open(*editor->gpu, path, {});
        ASSERT_TRUE(photo);
        editor->open = std::make_shared<OpenPhoto>(OpenPhoto{std::move(*photo), false});
        auto& crop = editor->edit.crop;
        crop.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        crop.image = {static_cast<float>(width), static_cast<float>(height)};
        editor->edit_changed = editor->view_changed = editor->histogram_changed = true;
    }

    bool frame() {
        auto editor = cell->borrow_mut();
        const bool again = frame::render_display(*editor, *root);
        editor->gpu->device.poll(true);
        return again;
    }
    // Frames until the histogram has settled.
    void settle() {
        QElapsedTimer clock;
        clock.start();
        while (frame() && clock.elapsed() < 5000) {
        }
    }

    // Each shown picture is a new read-back: its key tells whether the item was drawn again.
    qint64 shown(const char* name) const {
        std::function<ui::EngineImage*(QQuickItem*)> find = [&](QQuickItem* item) -> ui::EngineImage* {
            if (item->objectName() == name) return qobject_cast<ui::EngineImage*>(item);
            for (auto* child : item->childItems())
                if (auto* found = find(child)) return found;
            return nullptr;
        };
        auto* image = find(root->contentItem());
        return image ? image->read_back().cacheKey() : -1;
    }
    template <class G>
    G& global() {
        return ui::globals::UiGlobals::of(*root).get<G>();
    }

    test_support::TempFolder folder;
    std::optional<irisel::GpuHandles> handles;
    int argc = 1;
    char arg0[8] = "test";
    char* argv[1] = {arg0};
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<ui::MainWindowRoot> root;
    std::shared_ptr<EditorCell> cell;
};

TEST_F(FrameDisplay, WithoutAPhotoNothingIsDrawnAndTheFlagsStayClear) {
    {
        auto editor = cell->borrow_mut();
        editor->edit_changed = editor->view_changed = editor->histogram_changed = true;
    }
    EXPECT_FALSE(frame());
    auto editor = cell->borrow();
    EXPECT_FALSE(editor->edit_changed || editor->view_changed || editor->histogram_changed);
    // The geometry is kept current all the same.
    EXPECT_EQ(editor->viewport_size[0], 1000u);
    EXPECT_EQ(editor->histogram_size, (std::array<std::uint32_t, 2>{200, 80}));
}

TEST_F(FrameDisplay, ASliderChangeDrawsOnceAndAQuietFrameDrawsNothing) {
    open_photo();
    settle();
    const qint64 first = shown("viewport_image");
    EXPECT_NE(first, 0);
    EXPECT_TRUE(cell->borrow()->fit);
    EXPECT_EQ(global<ui::globals::EditorState>().zoom_text().toStdString(), frame::zoom_label(cell->borrow()->zoom));
    EXPECT_FALSE(global<ui::globals::EditorState>().navigator_visible());

    // Nothing changed: nothing is drawn, and no frame is asked for.
    const qint64 histogram = shown("histogram_image");
    EXPECT_FALSE(frame());
    EXPECT_EQ(shown("viewport_image"), first);
    EXPECT_EQ(shown("histogram_image"), histogram);

    {
        auto editor = cell->borrow_mut();
        editor->edit.develop.exposure = 0.8f;
        editor->edit_changed = true;
    }
    frame();
    const qint64 second = shown("viewport_image");
    EXPECT_NE(second, first);
    EXPECT_NE(shown("histogram_image"), histogram);
    settle();
    // The histogram eased in; the photo was drawn once.
    EXPECT_EQ(shown("viewport_image"), second);
}

TEST_F(FrameDisplay, FramesKeepComingWhileTheHistogramEasesThenStop) {
    using Clock = irisel::display::Histogram::Clock;
    open_photo(320, 200);
    const auto start = Clock::now();
    bool again = frame();
    const auto drawn = Clock::now();
    const auto deadline = [&] {
        auto editor = cell->borrow_mut();
        auto* chain = &editor->open->pipeline();
        while (chain->display_path() != irisel::pipeline::Pipeline::DisplayPath::full && chain->preview_size())
            chain = &chain->preview_chain();
        return chain->histogram()->animation_deadline();
    }();
    // The easing lasts 270 ms from the histogram's first draw of new counts.
    EXPECT_GE(deadline, start + std::chrono::milliseconds(270));
    EXPECT_LE(deadline, drawn + std::chrono::milliseconds(270));
    // Another frame is asked for exactly while the easing lasts, and each redraws the histogram.
    auto before = start, after = drawn;
    while (again) {
        EXPECT_LT(before, deadline);
        EXPECT_TRUE(cell->borrow()->histogram_changed);
        before = Clock::now();
        again = frame();
        after = Clock::now();
        ASSERT_LT(after, deadline + std::chrono::seconds(5));
    }
    EXPECT_GE(after, deadline);
    EXPECT_FALSE(cell->borrow()->histogram_changed);
    EXPECT_FALSE(frame());
}

TEST_F(FrameDisplay, ResizingKeepsTheViewAndSettlesAfterTheTimer) {
    ManualTimers timers;
    ScopedTimers scoped(timers);
    open_photo();
    settle();
    // The first layout fits without a resize.
    EXPECT_FALSE(cell->borrow()->deferred_refresh);
    EXPECT_EQ(timers.pending(), 0u);

    // Fitted: a new canvas refits.
    set_canvas(1200, 800);
    frame();
    {
        auto editor = cell->borrow();
        EXPECT_TRUE(editor->fit);
        EXPECT_TRUE(editor->deferred_refresh);
        const auto fit = viewport_transform(*editor);
        EXPECT_FLOAT_EQ(editor->zoom, fit->scale);
    }
    // 200 ms later the frame draws at full quality.
    const qint64 resized = shown("viewport_image");
    timers.advance(Millis{200});
    EXPECT_FALSE(cell->borrow()->deferred_refresh);
    EXPECT_NE(shown("viewport_image"), resized);
    settle();

    // Zoomed in: the photo point at the canvas centre stays put.
    {
        auto editor = cell->borrow_mut();
        zoom_to(*editor, 1, 600, 400);
    }
    settle();
    const auto centre = [&] {
        auto editor = cell->borrow();
        return std::array<float, 2>{editor->pan[0] + editor->viewport_size[0] * 0.5f * editor->zoom,
                                    editor->pan[1] + editor->viewport_size[1] * 0.5f * editor->zoom};
    };
    const auto before = centre();
    set_canvas(900, 600);
    frame();
    EXPECT_FALSE(cell->borrow()->fit);
    EXPECT_FLOAT_EQ(centre()[0], before[0]);
    EXPECT_FLOAT_EQ(centre()[1], before[1]);
    // A second size change within 200 ms restarts the timer.
    timers.advance(Millis{150});
    set_canvas(950, 600);
    frame();
    timers.advance(Millis{150});
    EXPECT_TRUE(cell->borrow()->deferred_refresh);
    timers.advance(Millis{60});
    EXPECT_FALSE(cell->borrow()->deferred_refresh);
}

TEST_F(FrameDisplay, TheNavigatorShowsWhenZoomedInAndIsDrawnOnlyWhenItsKeyChanges) {
    open_photo();
    settle();
    auto& state = global<ui::globals::EditorState>();
    EXPECT_FALSE(state.navigator_visible());
    {
        auto editor = cell->borrow_mut();
        zoom_to(*editor, 1, 500, 350);
    }
    settle();
    ASSERT_TRUE(state.navigator_visible());
    EXPECT_NEAR(state.navigator_width(), 200, 1e-3);
    EXPECT_NEAR(state.navigator_height(), 1300 * 200.0 / 2049, 1e-3);
    EXPECT_GT(state.navigator_view_width(), 0);
    EXPECT_LT(state.navigator_view_width(), state.navigator_width());
    EXPECT_EQ(state.zoom_text().toStdString(), "100%");
    EXPECT_TRUE(state.actual_pixels());
    EXPECT_FALSE(state.fit());
    const qint64 navigator = shown("navigator_image");
    EXPECT_NE(navigator, 0);

    // A pan moves the rectangle but leaves the image alone.
    const double x = state.navigator_view_x();
    {
        auto editor = cell->borrow_mut();
        clamp_pan(*editor, {editor->pan[0] + 200, editor->pan[1], editor->zoom, editor->rotation});
    }
    settle();
    EXPECT_GT(state.navigator_view_x(), x);
    EXPECT_EQ(shown("navigator_image"), navigator);

    // Another display colour space draws the photo, the histogram and the navigator again,
    // and hands over no new crop.
    const qint64 viewport = shown("viewport_image"), histogram = shown("histogram_image");
    const auto crop_key = cell->borrow()->open->crop_key;
    cell->borrow_mut()->settings.display_space = settings::OutputSpace::DisplayP3;
    frame();
    EXPECT_NE(shown("viewport_image"), viewport);
    EXPECT_NE(shown("histogram_image"), histogram);
    EXPECT_NE(shown("navigator_image"), navigator);
    EXPECT_EQ(cell->borrow()->open->crop_key, crop_key);
}

TEST_F(FrameDisplay, TheCropReachesTheEngineOnlyWhenItIsNotTheWholePhoto) {
    open_photo();
    frame();
    EXPECT_EQ(cell->borrow()->open->crop_key, std::optional<std::optional<irisel::display::CropView>>{std::nullopt});
    {
        auto editor = cell->borrow_mut();
        editor->edit.crop.straighten = 0.01f;
        editor->edit_changed = true;
    }
    frame();
    const auto key = cell->borrow()->open->crop_key;
    ASSERT_TRUE(key && *key);
    EXPECT_FLOAT_EQ((*key)->width, 2049);
    EXPECT_FLOAT_EQ((*key)->angle, 0.01f * 0.017453292f);
}

TEST_F(FrameDisplay, OverlaysFollowTheViewAndEmptyOnceWhenTheToolCloses) {
    open_photo();
    {
        auto editor = cell->borrow_mut();
        editor->tool = Tool::Heal;
        editor->edit.spots = {{{0.3f, 0.3f}, {0.7f, 0.6f}, 0.05f, 0.5f, 1, {}}};
        vantrel_core::edit::Mask mask;
        mask.id = 7;
        mask.kind = vantrel_core::edit::MaskKind::Radial;
        mask.shape.value = vantrel_core::edit::MaskShape::Radial{{0.5f, 0.5f}, {0.1f, 0.1f}, 0, 0};
        editor->edit.masks = {mask};
        editor->masks.selected = 7;
    }
    settle();
    auto& heal = global<ui::globals::HealState>();
    auto& masks = global<ui::globals::MasksState>();
    ASSERT_EQ(heal.spots()->count(), 1);
    EXPECT_EQ(heal.spots()->at(0).toMap().value("label").toString().toStdString(), "5.0 %");
    EXPECT_EQ(heal.markers()->count(), 1);
    EXPECT_FALSE(heal.arrows().isEmpty());
    ASSERT_EQ(masks.handles()->count(), 3);
    EXPECT_FALSE(masks.guides().isEmpty());
    EXPECT_GT(masks.brush_scale(), 0);

    // Zooming rewrites the handle rows in place, one by one.
    int resets = 0, changes = 0;
    QObject::connect(masks.handles(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(masks.handles(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    const double x = masks.handles()->at(1).toMap().value("x").toDouble();
    {
        auto editor = cell->borrow_mut();
        zoom_to(*editor, 1, 500, 350);
    }
    frame();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(changes, 3);
    EXPECT_NE(masks.handles()->at(1).toMap().value("x").toDouble(), x);

    // Leaving the tool empties the spot lists once; later frames leave them be.
    int emptied = 0;
    QObject::connect(heal.spots(), &QAbstractItemModel::modelReset, [&] { ++emptied; });
    cell->borrow_mut()->tool = Tool::None;
    cell->borrow_mut()->view_changed = true;
    frame();
    cell->borrow_mut()->view_changed = true;
    frame();
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(heal.spots()->count(), 0);
    EXPECT_EQ(heal.markers()->count(), 0);
    EXPECT_TRUE(heal.arrows().isEmpty());
}

TEST_F(FrameDisplay, ThePreviewIsTheShownSizeAndADragsHistogramCountsCoarsely) {
    open_photo();
    settle();
    auto& pipeline = cell->borrow()->open->pipeline();
    // 2049 × 1300 fitted into the canvas less its margins.
    const auto fit = viewport_transform(*cell->borrow());
    ASSERT_TRUE(fit);
    const auto size = frame::preview_at_fit(1.0f / fit->scale, 2049, 1300);
    ASSERT_TRUE(size);
    EXPECT_EQ(pipeline.preview_size(), size);
    EXPECT_LT(size->first, 1000u);
    auto* histogram = pipeline.preview_chain().histogram();
    ASSERT_TRUE(histogram);
    const std::uint32_t stride = histogram->stride();

    auto& viewport = global<ui::globals::ViewportState>();
    viewport.set_interacting(true);
    {
        auto editor = cell->borrow_mut();
        editor->edit.develop.exposure = 0.5f;
        editor->edit_changed = true;
    }
    frame();
    EXPECT_EQ(histogram->stride(), 2 * stride);
    // The drag leaves the preview as it is, whatever the canvas does meanwhile.
    set_canvas(700, 500);
    frame();
    EXPECT_EQ(pipeline.preview_size(), size);
    set_canvas(1000, 700);

    viewport.set_interacting(false);
    const qint64 before = shown("histogram_image");
    frame();
    EXPECT_EQ(histogram->stride(), stride);
    EXPECT_NE(shown("histogram_image"), before);
}

// While a slider is held, the photo follows every move but the histograms are counted at most
// every 100 ms; a move within that asks for a later frame, which counts them.
TEST_F(FrameDisplay, ADragsHistogramsAreCountedAtMostEveryTenthOfASecond) {
    open_photo();
    settle();
    auto& viewport = global<ui::globals::ViewportState>();
    viewport.set_interacting(true);
    const auto move = [&](float exposure) {
        auto editor = cell->borrow_mut();
        editor->edit.develop.exposure = exposure;
        editor->edit_changed = true;
    };
    move(0.5f);
    frame();
    const qint64 counted = shown("histogram_image");
    const qint64 drawn = shown("viewport_image");
    // The last count was just now (set ahead, so that a slow frame can't make it old).
    cell->borrow_mut()->drag_histogram_at = std::chrono::steady_clock::now() + std::chrono::hours(1);
    move(0.6f);
    EXPECT_TRUE(frame());
    EXPECT_NE(shown("viewport_image"), drawn);
    EXPECT_EQ(shown("histogram_image"), counted);

    cell->borrow_mut()->drag_histogram_at = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    frame();
    EXPECT_NE(shown("histogram_image"), counted);
    viewport.set_interacting(false);
}

// The editor's own frame loop on a manual clock: the render ahead starts 300 ms after the last
// frame and goes to the queue a slice at a time, one command a slice here.
TEST_F(FrameDisplay, ADragsFrameWaitsBehindNoRenderAheadWhichStartsAgainOnceTheDragEnds) {
    ManualTimers timers;
    ScopedTimers scoped(timers);
    const irisel::gpu::Device device = cell->borrow()->gpu->device;
    struct Budget {
        irisel::gpu::Device device;
        ~Budget() { device.set_slice_budget(std::chrono::milliseconds(8)); }
    } restore{device};
    open_photo();
    auto& viewport = global<ui::globals::ViewportState>();
    // Time passes a millisecond at a time until the viewport is drawn again (or 5 s went by).
    const auto until_drawn = [&] {
        const qint64 before = shown("viewport_image");
        for (int ms = 0; ms < 5000 && shown("viewport_image") == before; ++ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            device.poll(false);
            timers.advance(Millis{1});
        }
        EXPECT_NE(shown("viewport_image"), before);
    };
    // A move of the Exposure slider while it is held: what went to the queue until it showed.
    const auto drag_frame = [&](float exposure) {
        viewport.set_interacting(true);
        {
            auto editor = cell->borrow_mut();
            editor->edit.develop.exposure = exposure;
            editor->edit_changed = true;
        }
        const std::uint64_t sent = device.queue_gate().sent();
        frame::request_frame(cell);
        until_drawn();
        return device.queue_gate().sent() - sent;
    };
    const auto up_to_date = [&] { return cell->borrow()->open->pipeline().is_up_to_date(); };
    // The frames that ease the histogram in ask for more until it has settled (in real time).
    const auto settle_frames = [&] {
        for (int i = 0; i < 1000 && cell->borrow()->frame_pending; ++i) {
            device.poll(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            timers.advance(Millis{20});
        }
        device.poll(true);
        EXPECT_FALSE(cell->borrow()->frame_pending);
    };

    frame::request_frame(cell);
    until_drawn();
    const std::uint64_t alone = drag_frame(0.5f);
    viewport.set_interacting(false);
    settle_frames();

    device.set_slice_budget(std::chrono::nanoseconds(1));
    timers.advance(Millis{300});
    ASSERT_TRUE(device.has_sliced_work());
    // The drag's frame takes about as much to the queue as without the render ahead (whose rest
    // would be a hundred slices and more): what was left of it was withdrawn, but the queue writes
    // that came with it (a slice, or a few when the device is slow to take them).
    EXPECT_LE(drag_frame(0.8f), alone + 3);
    EXPECT_FALSE(device.has_sliced_work());
    // While the slider is held, no render ahead starts.
    settle_frames();
    timers.advance(Millis{400});
    EXPECT_FALSE(device.has_sliced_work());
    EXPECT_FALSE(up_to_date());

    // Released, the full resolution is rendered with the exposure the drag left.
    viewport.set_interacting(false);
    frame::request_frame(cell);
    settle_frames();
    timers.advance(Millis{300});
    EXPECT_TRUE(device.has_sliced_work());
    device.poll(true);
    EXPECT_TRUE(up_to_date());
}

TEST_F(FrameDisplay, AnotherPhotoOpeningTakesTheRenderAheadOfTheOneThatWasOpenOffTheQueue) {
    ManualTimers timers;
    ScopedTimers scoped(timers);
    const irisel::gpu::Device device = cell->borrow()->gpu->device;
    struct Budget {
        irisel::gpu::Device device;
        ~Budget() { device.set_slice_budget(std::chrono::milliseconds(8)); }
    } restore{device};
    open_photo();
    device.set_slice_budget(std::chrono::nanoseconds(1));
    frame::request_frame(cell);
    for (int ms = 0; ms < 2000 && !device.has_sliced_work(); ++ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device.poll(false);
        timers.advance(Millis{1});
    }
    ASSERT_TRUE(device.has_sliced_work());

    // What is left of it is the queue writes already under way: a few slices, not the whole render.
    load::open_photo(cell, folder.path() / "next.jpg", std::nullopt, std::nullopt);
    const std::uint64_t sent = device.queue_gate().sent();
    for (int ms = 0; ms < 5000 && device.has_sliced_work(); ++ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device.poll(false);
        timers.advance(Millis{1});
    }
    EXPECT_FALSE(device.has_sliced_work());
    EXPECT_LE(device.queue_gate().sent() - sent, 10u);
}

}  // namespace
}  // namespace editor_test
