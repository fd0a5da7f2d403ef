#include "app/editor/edits/commit.hpp"

#include "app/editor/edits/catalog_reports.hpp"
#include "app/editor/tools/raw_engine_notice.hpp"
#include "app/library/model/library.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "base/log.hpp"
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/history_form.hpp"

#include <sys/stat.h>

#include <thread>
#include <utility>

namespace vantrel::editor {
namespace {

// The edit as far as the picture goes: marks and the engine left out.
vantrel_core::edit::Edit picture_of(vantrel_core::edit::Edit edit) {
    edit.rating = 0;
    edit.flag = vantrel_core::edit::PhotoFlag::None;
    edit.raw_engine.reset();
    return edit;
}

}  // namespace

void save_open_edit(Editor& editor) {
    if (editor.commit_timer) editor.commit_timer->stop();
    if (!editor.saved_edit) return;
    auto candidate = editor.edit.without_empty_masks();
    // An unfinished crop is never stored: while the tool is open the crop it opened with stands.
    if (editor.crop_tool) candidate.crop = editor.crop_tool->start;
    if (candidate != *editor.saved_edit) send_edit_to_store(editor, std::move(candidate));
    save_edit_history(editor);
}

void send_edit_to_store(Editor& editor, vantrel_core::edit::Edit edit) {
    if (editor.raw_engine_used) {
        if (editor.saved_edit && editor.saved_edit->raw_engine && picture_of(*editor.saved_edit) == picture_of(edit))
            edit.raw_engine = editor.saved_edit->raw_engine;
        else
            edit.raw_engine = editor.raw_engine_used;
    }
    if (!editor.store || !editor.file) return;
    // The stored edit, which can't be read here, stays: changes made without it are never sent.
    if (editor.unreadable_edit) return;
    if (!vantrel_store::save_edit(*editor.store, *editor.file, edit)) {
        // The stored edit stays as it was, so that a later commit (at the latest when quitting)
        // sends this change again.
        if (!std::exchange(editor.store_gone_reported, true))
            base::log::warn("vantrel::editor", "Couldn't save the edit of {}: the edit store has stopped",
                            editor.file->string());
        return;
    }
    if (editor.library && editor.library->thumbnails()) editor.library->thumbnails()->invalidate_photo(*editor.file);
    editor.edit.raw_engine = edit.raw_engine;
    editor.saved_edit = std::move(edit);
    if (std::this_thread::get_id() == editor.ui_thread && editor.window) {
        push_raw_engine_notice(editor.raw_engine_used, *editor.window, editor.saved_edit);
        edits::push_edits_hidden_notice(editor, *editor.window);
    }
}

void save_edit_history(Editor& editor) {
    if (!editor.store || !editor.file || !editor.history || editor.unreadable_edit) return;
    if (editor.saved_history_revision == editor.history->revision()) return;
    editor.saved_history_revision = editor.history->revision();
    // Written out on the store thread: encoding mask fills took tens of milliseconds here.
    vantrel_store::save_history(*editor.store, *editor.file,
                                editor.history->trimmed_copy(vantrel_core::edit::history_saved_limit));
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    const auto nanos = info.st_mtim.tv_nsec;
    stamp.nanos = nanos >= 0 && nanos < 1'000'000'000 ? static_cast<std::uint32_t>(nanos) : FileStamp::kNoTime;
    return stamp;
}

bool stamp_changed(const FileStamp& known, const FileStamp& now) {
    if (known.size != now.size) return true;
    const bool known_time = known.nanos != FileStamp::kNoTime, now_time = now.nanos != FileStamp::kNoTime;
    if (!known_time || !now_time) return known_time != now_time;
    return known.seconds != now.seconds || known.nanos != now.nanos;
}

}  // namespace vantrel::editor
