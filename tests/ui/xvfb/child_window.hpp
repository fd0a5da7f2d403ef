#pragma once
// Waiting for vantrel as a child under Xvfb: polling a condition until it holds or the time is
// up, and finding the child's window once it is mapped.
#include "app/startup/vantrel_child.hpp"
#include "support/deadline.hpp"
#include "ui/x_display.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>

namespace vantrel::tests {

// Polls `condition` until it holds or `limit` (stretched for loaded machines) has passed.
template <class F>
bool eventually(F condition, std::chrono::milliseconds limit) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + test_support::stretched(limit);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// The window of that name within 30 s; nothing when the child ended first.
inline std::optional<std::uint32_t> child_window(XDisplay& display, vantrel_child::Child& child,
                                                 const std::string& name = "VANTReL") {
    using namespace std::chrono_literals;
    std::optional<std::uint32_t> window;
    eventually([&] { return (window = display.find_window(name)).has_value() || !child.running(); }, 30s);
    return window;
}

// Makes `folder` and writes a `width` x `height` sample photo for each name into it with the
// sample photo program `tool`; false when one could not be written.
inline bool write_sample_photos(const std::filesystem::path& folder, std::initializer_list<const char*> names,
                                int width, int height, const std::string& tool) {
    std::filesystem::create_directories(folder);
    for (const char* name : names) {
        const std::string command = tool + " " + (folder / name).string() + " " + std::to_string(width) + " " +
                                    std::to_string(height) + " >/dev/null";
        if (std::system(command.c_str()) != 0) return false;
    }
    return true;
}

// The environment of a vantrel started in a folder of its own: the folder is its home, its
// configuration lives in "config" under it (made here), and the GPU's validation layer is on.
inline std::vector<std::string> own_folder_environment(const std::filesystem::path& folder) {
    const auto config = folder / "config";
    std::filesystem::create_directories(config / "vantrel");
    return vantrel_child::environment(
        {{"HOME", folder.string()}, {"XDG_CONFIG_HOME", config.string()}, {"IRISEL_GPU_VALIDATION", "1"}},
        {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
}

}  // namespace vantrel::tests
