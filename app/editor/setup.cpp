#include "app/editor/setup.hpp"

#include "app/settings/device_id.hpp"

namespace vantrel::editor {

LaunchOptions LaunchOptions::make(std::optional<std::filesystem::path> path, bool display_check) {
    return {std::move(path), !display_check, !display_check, !display_check};
}

std::unique_ptr<Editor> setup(ui::MainWindowRoot& window, irisel::GpuContext gpu, settings::Settings settings,
                              LaunchOptions launch, bool display_check) {
    if (display_check) settings::disable_saving();
    auto editor = std::make_unique<Editor>(Editor{&window, std::move(gpu), std::move(settings), std::move(launch)});
    if (editor->settings.device_id.empty()) editor->settings.device_id = settings::new_device_id();
    editor->settings.save();
    return editor;
}

void save_open_edit(Editor&) {
    // No photo can be open yet: the photo-opening wiring commits its edit here.
}

}  // namespace vantrel::editor
