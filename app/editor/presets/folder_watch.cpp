#include "app/editor/presets/folder_watch.hpp"

#include "app/editor/presets/presets_list.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/platform/desktop/folders.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"

#include <QFileSystemWatcher>
#include <QTimer>

#include <atomic>

namespace vantrel::editor::presets {
namespace {

// Grows with every read started; only the latest read's list is kept.
std::atomic<std::uint64_t> reads{0};

void watch_paths(QFileSystemWatcher& watcher, const std::filesystem::path& folder) {
    // A folder removed and made again drops out of the watch: both are looked at each time.
    for (const auto& path : {folder, folder.parent_path()}) {
        const QString text = QString::fromStdString(path.string());
        std::error_code error;
        if (std::filesystem::is_directory(path, error) && !watcher.directories().contains(text)) watcher.addPath(text);
    }
}

}  // namespace

void refresh_from_folder(const std::filesystem::path& folder) {
    const std::uint64_t read = ++reads;
    threads::start_job([folder, read] {
        auto list = vantrel_core::look::presets::builtin_presets();
        // Unreadable preset files only make the list shorter.
        (void)vantrel_core::look::presets::load_user_presets(list, folder);
        shared::hand_to_ui([list = std::move(list), read](Editor& editor, ui::MainWindowRoot& window) mutable {
            if (read != reads.load() || !editor.looks) return;
            if (editor.looks->presets == list) return;
            editor.looks->presets = std::move(list);
            push_presets(editor, window);
        });
    });
}

void watch_folder(const std::shared_ptr<EditorCell>&, ui::MainWindowRoot& window) {
    const auto folder = platform::desktop::presets_folder();
    if (!folder) return;
    auto* watcher = new QFileSystemWatcher(&window);
    watch_paths(*watcher, *folder);
    // A burst of changes (a preset written to a temporary name, then renamed) is read once.
    auto* settle = new QTimer(watcher);
    settle->setSingleShot(true);
    settle->setInterval(200);
    QObject::connect(settle, &QTimer::timeout, watcher, [watcher, folder = *folder] {
        watch_paths(*watcher, folder);
        refresh_from_folder(folder);
    });
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, settle, [settle] { settle->start(); });
}

}  // namespace vantrel::editor::presets
