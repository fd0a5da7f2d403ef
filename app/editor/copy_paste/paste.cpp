#include "app/editor/copy_paste/paste.hpp"

#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/is_idle.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/timers.hpp"
#include "app/library/model/library.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/platform/desktop/folders.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "base/count_text.hpp"
#include "base/log.hpp"
#include "records/edit/copy_groups.hpp"
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/catalog.hpp"
#include "store/thread/edit_store.hpp"

#include <unordered_map>

namespace vantrel::editor::copy_paste {
namespace {

using vantrel_core::edit::Edit;

inline constexpr const char* kPasteLabel = "Paste settings";

// The settings' group ids follow the edit's group order.
void paste_groups(Edit& target, const Edit& source, const std::vector<settings::CopyGroup>& groups) {
    for (const auto group : groups)
        vantrel_core::edit::paste_group(static_cast<vantrel_core::edit::CopyGroup>(group), target, source);
}

std::string file_name(const std::filesystem::path& path) { return platform::desktop::path_display(path.filename()); }

void report(ui::MainWindowRoot& window, const std::string& message) {
    const auto text = QString::fromStdString(message);
    window.set_status_text(text);
    show_status(window, text);
}

}  // namespace

Edit pasted(const Edit& target, const CopiedSettings& copied) {
    Edit out = target;
    paste_groups(out, copied.edit, copied.groups);
    return out;
}

vantrel_store::catalog::PasteTools paste_tools(std::vector<settings::CopyGroup> groups) {
    return {[groups](Edit& target, const Edit& source) {
                paste_groups(target, source, groups);
            },
            [](const vantrel_store::catalog::StoredHistory& stored, const Edit& edit,
               std::int64_t now) -> std::optional<vantrel_store::catalog::StoredHistory> {
                auto history = vantrel_core::edit::EditHistory::from_json(stored.json);
                if (!history || history->current_step().edit == edit) return std::nullopt;
                history->push(vantrel_core::edit::Step{now, kPasteLabel, edit, std::nullopt});
                return vantrel_store::catalog::StoredHistory{history->to_json()};
            }};
}

std::string pasted_message(const std::string& source_name, std::size_t count, const std::filesystem::path& first) {
    if (count == 1) return "Pasted the settings of " + source_name + " onto " + file_name(first);
    return "Pasted the settings of " + source_name + " onto " + base::counted(count, "photo", "photos");
}

bool paste(Editor& editor, ui::MainWindowRoot& window) {
    // The paste key does nothing without a copy: it says so, or the key would seem broken.
    if (!editor.copied_settings) {
        show_status(window, QString::fromUtf8(kNothingCopied));
        return false;
    }
    std::vector<std::filesystem::path> targets;
    if (window.editor_showing()) {
        if (editor.file) targets.push_back(*editor.file);
    } else if (editor.library) {
        targets = editor.library->selected_paths();
    }
    if (targets.empty()) return false;

    const CopiedSettings& copied = *editor.copied_settings;
    // Moved, never copied: a path copies each of its components too, and a selection of
    // thousands goes through here on the UI thread.
    std::vector<std::filesystem::path> stored, done;
    stored.reserve(targets.size());
    bool open_skipped = false, frame_wanted = false;
    for (auto& path : targets) {
        // A stored edit this build can't read is pasted onto in the store, which refuses and says it.
        if (!(editor.file && *editor.file == path && editor.saved_edit) || editor.unreadable_edit) {
            stored.push_back(std::move(path));
            continue;
        }
        // A photo still being developed is left as it is, and not reported as pasted.
        if (!is_idle(editor)) {
            open_skipped = true;
            continue;
        }
        done.push_back(std::move(path));
        Edit result = pasted(editor.edit, copied);
        if (result == editor.edit) continue;
        editor.history_pending = kPasteLabel;
        editor.edit = std::move(result);
        editor.edit_changed = true;
        editor.picker_render.reset();
        push_develop_values(editor, window);
        frame_wanted = true;
    }
    // The open photo first, then the stored ones.
    const std::size_t count = done.size() + stored.size();
    const std::string message =
        count == 0 ? std::string{} : pasted_message(copied.file_name, count, done.empty() ? stored.front() : done.front());

    if (stored.empty()) {
        if (open_skipped && done.empty())
            show_status(window, QString::fromStdString("Nothing pasted: " + file_name(*editor.file) + " is still being developed"));
        else
            report(window, message);
        return frame_wanted;
    }
    if (!editor.store) {
        show_notice(window, QStringLiteral("Couldn't paste the settings"),
                    QStringLiteral("Edits can't be saved: the catalog isn't open."));
        return frame_wanted;
    }
    // Pasted on the store thread onto each photo's edit as it shows; what the catalog can't take
    // yet waits and is kept like any edit, which the store says itself. The photos are named
    // again for the outcomes as text, which copies in one piece.
    std::vector<std::string> names;
    names.reserve(stored.size());
    for (const auto& path : stored) names.push_back(path.native());
    editor.store->send(vantrel_store::StoreRequest{vantrel_store::StoreRequest::Paste{
        std::move(stored), copied.edit, paste_tools(copied.groups),
        [names = std::move(names), message](std::vector<std::pair<std::filesystem::path, base::Error>> failed) {
            // On the store thread: each photo's failure found by its name, not by a walk of them all.
            std::unordered_map<std::string, base::Error> errors;
            for (auto& [path, error] : failed) errors.try_emplace(path.native(), std::move(error));
            std::vector<PasteOutcome> outcomes;
            outcomes.reserve(names.size());
            for (const auto& name : names) {
                std::optional<base::Error> error;
                if (const auto it = errors.find(name); it != errors.end()) error = it->second;
                outcomes.push_back({name, std::move(error)});
            }
            shared::hand_to_ui([outcomes = std::move(outcomes), message](Editor& editor, ui::MainWindowRoot& window) {
                on_pasted(editor, window, outcomes, message);
            });
        }}});
    return true;
}

void on_pasted(Editor& editor, ui::MainWindowRoot& window, const std::vector<PasteOutcome>& outcomes,
               const std::string& message) {
    std::string lines;
    std::vector<std::filesystem::path> pasted_onto;
    pasted_onto.reserve(outcomes.size());
    for (const auto& outcome : outcomes) {
        if (outcome.error) {
            base::log::warn(kTarget, "Couldn't paste settings onto {}: {}", outcome.path.string(), outcome.error->full());
            if (!lines.empty()) lines += '\n';
            lines += file_name(outcome.path) + ": " + outcome.error->full();
        } else {
            pasted_onto.push_back(outcome.path);
        }
    }
    // In one go: a paste onto thousands of photos is one lookup each, not a walk of the folder.
    if (editor.library && editor.library->thumbnails()) editor.library->thumbnails()->invalidate_photos(pasted_onto);
    if (!lines.empty())
        show_notice(window, QStringLiteral("Couldn't paste the settings onto every photo"), QString::fromStdString(lines));
    else
        report(window, message);
}

void install_paste(const callbacks::Wiring& w) {
    auto& state = w.globals.get<ui::globals::CopyPasteState>();
    shared::install(state.paste_callback, w.cell,
                    [weak = std::weak_ptr<EditorCell>(w.cell)](Editor& editor, ui::MainWindowRoot& window) {
                        if (!paste(editor, window)) return;
                        ui_timers().once(Millis{0}, [weak] {
                            if (auto cell = weak.lock()) frame::request_frame(cell);
                        });
                    });
}

}  // namespace vantrel::editor::copy_paste
