#pragma once
// The frame-rate readout of the status line: a rendering notifier counts frames and a 0.5 s
// timer turns the count into "Idle" or "{} FPS", writing the main window only on a change.
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::ui {
class MainWindowRoot;
}

namespace vantrel::window {

// What one tick saw and what it writes.
struct FrameRateTick {
    std::uint32_t frames = 0;    // frames rendered since the previous tick
    float elapsed = 0;           // seconds since the previous tick
    std::uint32_t updated = 0;   // 1 when the previous tick wrote the readout (its redraw is not counted)
};

struct FrameRateWrite {
    std::string text;
    bool active = false;
    bool operator==(const FrameRateWrite&) const = default;
};

// The readout a tick computes.
FrameRateWrite frame_rate_readout(const FrameRateTick& tick);

// The write a tick makes given the window's current text and flag; nothing when both match.
std::optional<FrameRateWrite> frame_rate_change(const FrameRateTick& tick, const std::string& current_text,
                                                bool current_active);

// Starts the counter on the window: counts its rendered frames and ticks every 0.5 s for the
// rest of the program. Holds the window weakly.
void start_frame_rate_counter(ui::MainWindowRoot& window);

}  // namespace vantrel::window
