#pragma once
// What the pass timer has measured, as plain values a reader can keep: per pass its last and
// average duration, the frame totals and the limits the engine had to give in to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace irisel::profiling {

// When a pass runs: once a photo is loaded, after each edit, or for every frame drawn.
enum class PassGroup { on_load = 0, per_edit = 1, per_frame = 2 };

PassGroup group_of(std::string_view label);
std::string_view group_heading(PassGroup group);

// Durations in milliseconds; the average is over the last kWindow runs.
struct Measure {
    double last_ms = 0;
    double average_ms = 0;
    std::uint64_t runs = 0;
};

struct PassRecord {
    std::string label;
    PassGroup group = PassGroup::per_edit;
    Measure time;
    std::uint64_t first_seen = 0;  // run order: the first pass timed is 0
    std::uint64_t last_frame = 0;  // the frame it last ran in
};

struct FrameRecord {
    Measure gpu;       // all passes timed for the frame
    Measure cpu;       // the frame's work on the calling thread
    Measure upload;    // photo data handed to the GPU
    Measure readback;  // rendered pixels read back
    std::uint64_t frames = 0;
};

struct LimitEvent {
    std::string label;  // short tag
    std::string title;
    std::vector<std::pair<std::string, std::string>> details;
};

// A long session gives in to limits again and again: only the newest are kept.
inline constexpr std::size_t kLimitsKept = 100;

struct TimingRecord {
    std::vector<PassRecord> passes;  // by group, then in run order
    FrameRecord frame;
    std::vector<LimitEvent> limits;  // the newest kLimitsKept, oldest first
    std::uint64_t limits_added = 0;  // every limit event so far, also those no longer kept
    bool gpu_timestamps = false;
    std::uint64_t changes = 0;  // grows with every new measurement
};

}  // namespace irisel::profiling
