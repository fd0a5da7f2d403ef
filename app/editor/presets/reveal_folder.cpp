/*
 * Resolves the presets folder through the platform, makes it with any missing parents, and hands
 * it to the desktop to open.
 */
#include "app/editor/presets/reveal_folder.hpp"

#include "app/platform/platform.hpp"
#include "base/error.hpp"
#include "base/log.hpp"

#include <system_error>

namespace vantrel::editor::presets {

void reveal_folder(const platform::Platform& platform) {
    const auto folder = platform.presets_folder();
    if (!folder) return;
    // With an error code a failed creation is reported without throwing, so the open below is
    // still reached.
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    if (ec)
        base::log::warn("vantrel::editor::presets", "Couldn't create {}: {}", platform.path_display(*folder),
                        base::os_error_text(ec.value()));
    platform.open_path(*folder);
}

}  // namespace vantrel::editor::presets
