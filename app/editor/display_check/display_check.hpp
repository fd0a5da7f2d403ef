#pragma once
// The scripted display check (VANTREL_DISPLAY_CHECK=<folder>): timed steps drive the settings
// window through Display P3, sRGB and Display P3 again, then close it; each step names its
// capture, and the program quits 20 seconds after start. Settings are never written meanwhile.
#include "app/editor/editor.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel::editor::display_check {

inline constexpr std::string_view kTarget = "vantrel::editor::display_check";

struct Step {
    Millis delay;
    std::string_view name;
    bool dialog;            // true: switch the settings window's colour space; false: close it
    std::uint8_t space;     // 0 sRGB, 1 Display P3
};

inline constexpr Step kScript[] = {
    {Millis{8000}, "1-p3", true, 1},
    {Millis{11000}, "2-srgb", true, 0},
    {Millis{14000}, "3-p3-again", true, 1},
    {Millis{17000}, "4-p3-closed", false, 0},
};
inline constexpr Millis kCaptureAfter{1500};
inline constexpr Millis kEnd{20000};

// Creates the folder (errors ignored) and starts the four step timers and the end timer.
void start(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder);

void step(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder, const Step& step);
void capture(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& folder, std::string_view name);
void finish();

}  // namespace vantrel::editor::display_check
