/*
 * Counts rendered frames in a state block shared by two lambdas and, every half second, turns the
 * count into a text and an active flag for the window. The rendering side touches just the atomic
 * counter; the timer side uses the rest of the block. Each tick records whether it wrote, so that
 * the next can discount the redraw this caused.
 */
#include "app/window/frame_rate.hpp"

#include "app/ui/window/main_window_root.hpp"

#include <fmt/format.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>

namespace vantrel::window {

FrameRateWrite frame_rate_readout(const FrameRateTick& tick) {
    // Also guards the unsigned subtraction below: 0 frames with `updated` 1 would wrap to a huge
    // rate. With 31 frames, `updated` 1 and 0.5 s the result is 30 / 0.5, "60 FPS".
    if (tick.frames <= tick.updated) return {"Idle", false};
    const float rate = static_cast<float>(tick.frames - tick.updated) / tick.elapsed;
    return {fmt::format("{:.0f} FPS", rate), true};
}

std::optional<FrameRateWrite> frame_rate_change(const FrameRateTick& tick, const std::string& current_text,
                                                bool current_active) {
    FrameRateWrite write = frame_rate_readout(tick);
    if (write.text == current_text && write.active == current_active) return std::nullopt;
    return write;
}

namespace {

struct CounterState {
    QPointer<ui::MainWindowRoot> window;
    std::atomic<std::uint32_t> frames{0};  // counted on the thread that renders
    std::uint32_t updated = 0;
    QElapsedTimer clock;
};

}  // namespace

void start_frame_rate_counter(ui::MainWindowRoot& window) {
    auto state = std::make_shared<CounterState>();
    state->window = &window;
    state->clock.start();
    // The notifier: one more frame after each rendering, on Qt's render thread with the threaded
    // render loop; the timer reads the count on the UI thread.
    QObject::connect(&window, &QQuickWindow::afterRendering, &window,
                     [state] { state->frames.fetch_add(1, std::memory_order_relaxed); }, Qt::DirectConnection);
    auto* timer = new QTimer(&window);
    timer->setInterval(500);
    QObject::connect(timer, &QTimer::timeout, &window, [state] {
        ui::MainWindowRoot* w = state->window.data();
        if (!w) return;
        const qint64 ns = state->clock.nsecsElapsed();
        state->clock.restart();
        // The exchange reads and clears the count in one step, so a frame counted meanwhile falls
        // into this tick or the next and isn't lost.
        FrameRateTick tick{state->frames.exchange(0, std::memory_order_relaxed),
                           static_cast<float>(ns / 1'000'000'000) + static_cast<float>(ns % 1'000'000'000) / 1e9f,
                           state->updated};
        auto change = frame_rate_change(tick, w->frame_rate_text().toStdString(), w->frame_rate_active());
        if (change) {
            w->set_frame_rate_text(QString::fromStdString(change->text));
            w->set_frame_rate_active(change->active);
            // Without this, the one redraw after writing "Idle" would read as 1 / 0.5 = 2 FPS at
            // the next tick.
            state->updated = 1;
        } else {
            state->updated = 0;
        }
    });
    timer->start();
}

}  // namespace vantrel::window
