#include "app/editor/edits/catalog_reports.hpp"

#include "app/editor/edits/commit.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/timers.hpp"
#include "app/library/model/library.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QThread>

#include <fmt/format.h>

#include <functional>

namespace vantrel::editor {
namespace shared {
namespace {

bool usable(const QPointer<ui::MainWindowRoot>& window) {
    return window && window->thread() == QThread::currentThread();
}

}  // namespace

void show_notice_later(const std::string& title, const std::string& text, const QPointer<ui::MainWindowRoot>& window) {
    if (usable(window))
        show_notice_in_turn(ui::globals::UiGlobals::of(*window).get<ui::globals::DialogsState>(),
                            QString::fromStdString(title), QString::fromStdString(text));
}

void show_status_later(const std::string& text, const QPointer<ui::MainWindowRoot>& window) {
    if (usable(window)) show_status(*window, QString::fromStdString(text));
}

}  // namespace shared

namespace edits {

vantrel_store::thread::Ui store_ui(QPointer<ui::MainWindowRoot> window) {
    vantrel_store::thread::Ui ui;
    // The open's report comes while start-up still runs: it waits for the event loop instead
    // of being lost.
    ui.show_notice = [window](std::string title, std::string text) {
        shared::hand_to_ui(std::function<void()>([window, title = std::move(title), text = std::move(text)] {
            shared::show_notice_later(title, text, window);
        }));
    };
    ui.show_status = [window](std::string text) {
        shared::hand_to_ui(std::function<void()>(
            [window, text = std::move(text)] { shared::show_status_later(text, window); }));
    };
    ui.waiting_for_catalog = [window](std::string reason) {
        shared::hand_to_ui(std::function<void()>([window, reason = std::move(reason)] {
            if (!window || window->thread() != QThread::currentThread()) return;
            const auto text = QString::fromStdString(reason);
            auto& state = ui::globals::UiGlobals::of(*window).get<ui::globals::EditorState>();
            // The status line says it too, and lets go of it when the wait is over.
            if (text.isEmpty()) end_work_status(*window, state.loading_reason());
            else show_work_status(*window, text);
            state.set_loading_reason(text);
        }));
    };
    ui.edits_hidden = [](bool hidden) {
        shared::hand_to_ui(
            shared::Job([hidden](Editor& editor, ui::MainWindowRoot& window) { set_edits_hidden(editor, window, hidden); }));
    };
    ui.edits_changed = [] {
        shared::hand_to_ui(shared::Job([](Editor& editor, ui::MainWindowRoot&) { show_saved_edits_again(editor); }));
    };
    return ui;
}

void show_saved_edits_again(Editor& editor) {
    // A change made meanwhile goes first: it never replaces the saved edit (it becomes a Redo).
    save_open_edit(editor);
    show_stored_edits(editor);
}

void show_stored_edits(Editor& editor) {
    if (editor.library && editor.library->thumbnails()) editor.library->thumbnails()->invalidate_all();
    // The marks the library read were the older ones: it takes the saved ones now, those the
    // user set meanwhile staying as set.
    if (editor.library) editor.library->read_stored_marks();
    // Reopening takes the cell, so it waits for the next turn of the event loop.
    ui_timers().once(Millis{0}, [] {
        if (auto cell = current_editor()) load::reload_photo(cell);
    });
}

void set_edits_hidden(Editor& editor, ui::MainWindowRoot& window, bool hidden) {
    const bool was = std::exchange(editor.edits_hidden, hidden);
    const auto text = QString::fromUtf8(kEditsHiddenText.data(), static_cast<qsizetype>(kEditsHiddenText.size()));
    if (hidden) {
        show_work_status(window, text);
        push_edits_hidden_notice(editor, window);
        return;
    }
    end_work_status(window, text);
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    if (state.raw_engine_notice() == text) state.set_raw_engine_notice({});
    if (!was) return;
    // The marks read while the catalog was held were none.
    show_saved_edits_again(editor);
}

void push_edits_hidden_notice(Editor& editor, ui::MainWindowRoot& window) {
    if (!editor.edits_hidden) return;
    ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>().set_raw_engine_notice(
        QString::fromUtf8(kEditsHiddenText.data(), static_cast<qsizetype>(kEditsHiddenText.size())));
}

void push_unreadable_edit_notice(Editor& editor, ui::MainWindowRoot& window) {
    if (!editor.unreadable_edit) return;
    ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>().set_raw_engine_notice(
        QString::fromStdString(fmt::format("Its saved edit can't be read ({}): it is kept as it is, and changes made "
                                           "here aren't saved",
                                           *editor.unreadable_edit)));
}

void tell_export_without_edits(Editor& editor, ui::MainWindowRoot& window) {
    if (!editor.edits_hidden) return;
    show_notice_in_turn(ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>(),
                        QStringLiteral("Exported without saved edits"),
                        QStringLiteral("The catalog is in use by another VANTReL window, so the export has the photos "
                                       "without their saved edits. Export them again once the status line no longer "
                                       "says that edits are hidden."));
}

}  // namespace edits
}  // namespace vantrel::editor
