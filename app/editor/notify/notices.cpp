/*
 * Puts notices and status texts into the UI globals, which hold what is shown. A plain notice
 * overwrites the current one, while show_notice_in_turn queues behind it and the queue moves on
 * when the visible flag drops. Status texts are cleared by comparing them with the text that was
 * set, so a late clear doesn't wipe a newer message.
 */
#include "app/editor/notify/notices.hpp"

#include "app/editor/editor.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/editor/timers.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <deque>
#include <utility>
#include <thread>

namespace vantrel::editor {

void show_notice(ui::globals::DialogsState& dialogs, const QString& title, const QString& text) {
    dialogs.set_notice_title(title);
    dialogs.set_notice_text(text);
    // Detail and options are reset so that nothing of the previous notice stays; the notice is
    // made visible last, with its contents complete.
    dialogs.set_notice_detail({});
    dialogs.set_notice_options(0);
    dialogs.set_notice_visible(true);
}

void show_notice(ui::MainWindowRoot& window, const QString& title, const QString& text) {
    show_notice(ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>(), title, text);
}

namespace {

// The notices waiting their turn, kept by the dialogs' global they are shown through.
class NoticeQueue : public QObject {
public:
    // As a child of the dialogs object the queue is destroyed with it, so the reference stays
    // valid. With A shown and B and C waiting, closing A shows B, and closing B shows C.
    explicit NoticeQueue(ui::globals::DialogsState& dialogs) : QObject(&dialogs), dialogs_(dialogs) {
        setObjectName(QStringLiteral("notice_queue"));
        connect(&dialogs, &ui::globals::DialogsState::notice_visible_changed, this, [this] {
            if (dialogs_.notice_visible() || waiting_.empty()) return;
            // The next one shows on a later turn, once the closed notice has gone.
            QTimer::singleShot(0, this, [this] {
                // Checked again because another notice may have been shown in the meantime; the
                // queue then waits for that one to close.
                if (dialogs_.notice_visible() || waiting_.empty()) return;
                // Moved into locals before pop_front destroys the entry.
                auto [title, text] = std::move(waiting_.front());
                waiting_.pop_front();
                show_notice(dialogs_, title, text);
            });
        });
    }
    void add(const QString& title, const QString& text) { waiting_.emplace_back(title, text); }

private:
    ui::globals::DialogsState& dialogs_;
    std::deque<std::pair<QString, QString>> waiting_;
};

}  // namespace

void show_notice_in_turn(ui::globals::DialogsState& dialogs, const QString& title, const QString& text) {
    if (!dialogs.notice_visible()) return show_notice(dialogs, title, text);
    auto* queue = dialogs.findChild<NoticeQueue*>(QStringLiteral("notice_queue"), Qt::FindDirectChildrenOnly);
    // Created the first time a notice has to wait, then found again by its object name.
    if (!queue) queue = new NoticeQueue(dialogs);
    queue->add(title, text);
}

void show_status(ui::globals::EditorState& state, const QString& text) {
    state.set_status_text(text);
    // The state may be destroyed before the timer fires; the weak pointer is null then.
    QPointer<ui::globals::EditorState> weak(&state);
    // With "Saved" at 0 s and "Exported" at 2 s, the first timer finds another text at 4 s and
    // leaves it, and the second clears it at 6 s.
    ui_timers().once(std::chrono::seconds(4), [weak, text] {
        if (!weak) return;
        // A newer text is left alone.
        if (weak->status_text() == text) weak->set_status_text({});
    });
}

void show_status(ui::MainWindowRoot& window, const QString& text) {
    show_status(ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>(), text);
}

void show_work_status(ui::MainWindowRoot& window, const QString& text) {
    window.set_status_text(text);
    ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>().set_status_text(text);
}

// The two texts are compared separately, since a later message may have replaced just one of them.
void end_work_status(ui::MainWindowRoot& window, const QString& text) {
    if (window.status_text() == text) window.set_status_text({});
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    if (state.status_text() == text) state.set_status_text({});
}

bool show_hideable_notice(const settings::Settings& settings, ui::globals::DialogsState& dialogs, std::string key,
                          const QString& title, const QString& text) {
    for (const auto& hidden : settings.hidden_warnings)
        if (hidden == key) return false;
    show_notice(dialogs, title, text);
    // Has to follow show_notice, which sets the options to 0.
    dialogs.set_notice_options(kNoticeOfferHide);
    // The settings change waits for the event loop: the callback may run inside a handler.
    dialogs.hide_notice_callback.install([key = std::move(key)] {
        // The key is copied into the job, which therefore doesn't depend on the callback still
        // being installed when it runs.
        shared::hand_to_ui(std::function<void()>([key] { notify::hide_warning(key); }));
    });
    return true;
}

namespace notify {

// Runs on a later turn, so the editor is looked up afresh and the window checked again; if either
// is gone, the key isn't stored.
void hide_warning(const std::string& key) {
    auto cell = current_editor();
    if (!cell) return;
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    editor->settings.hidden_warnings.push_back(key);
    editor->settings.save();
}

}  // namespace notify
}  // namespace vantrel::editor
