#include "app/editor/quit/quit_question.hpp"

#include "app/editor/batch_export/batch_control.hpp"
#include "app/editor/batch_export/left_out.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/timers.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/count_text.hpp"
#include "base/log.hpp"
#include "store/catalog/change_count.hpp"
#include "store/thread/edit_store.hpp"

#include <fmt/format.h>

#include <chrono>
#include <limits>

namespace vantrel::editor::quit {
namespace {

constexpr std::string_view kTarget = "vantrel::editor::quit";
// A store that doesn't answer in this time (a long backup in its queue) doesn't hold the window:
// the quit sequence flushes it again and keeps what still waits. While changes the window showed
// still wait to be taken, the window says so and waits longer, as long as they keep going in.
constexpr Millis kAnswerLimit{3000};
constexpr Millis kSavingLimit{10000};
constexpr Millis kLook{200};

QString q(const std::string& text) { return QString::fromStdString(text); }

std::string count_of(std::uint64_t n, std::string_view one, std::string_view many) { return base::counted(n, one, many); }

ui::globals::DialogsState& dialogs_of(ui::MainWindowRoot& window) {
    return ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
}

void show(ui::MainWindowRoot& window, const Question& question) {
    auto& dialogs = dialogs_of(window);
    dialogs.set_quit_prompt_title(question.title);
    dialogs.set_quit_prompt_message(question.message);
    dialogs.set_quit_prompt_cancel_label(question.cancel_label);
    dialogs.set_quit_prompt_confirm_label(question.confirm_label);
    dialogs.set_quit_prompt_visible(true);
}

void close_now(Editor& editor, ui::MainWindowRoot& window) {
    editor.quit.step = QuitAsking::Step::closing;
    editor.quit.deadline.reset();
    dialogs_of(window).set_quit_prompt_visible(false);
    window.hide();
}

// The close's wait says what it is saving for as long as it waits: a text of its own, which the
// status line keeps until the wait ends (a status that clears itself would leave a long save
// unsaid after 4 seconds).
constexpr std::string_view kSavingLead = "Saving ";

void end_saving_text(ui::MainWindowRoot& window) {
    const auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    if (const QString shown = state.status_text(); shown.startsWith(q(std::string(kSavingLead))))
        end_work_status(window, shown);
}

void follow_edits(Editor& editor, ui::MainWindowRoot& window);

// The store is asked again this often while the edits question is up.
constexpr Millis kFollow{500};

// The edits question shows what waits now: the question is asked again while it is up, and its
// figures follow the answer. Once nothing waits (a held catalog let go, and its changes were
// written or refused) it goes; the window stays, with what the store said of them.
void ask_again_later(Editor& editor) {
    editor.quit.deadline = ui_timers().start(kFollow, false, [] { shared::hand_to_ui(shared::Job(follow_edits)); });
}

void followed(Editor& editor, ui::MainWindowRoot& window, const vantrel_store::FlushAck& ack) {
    if (editor.quit.step != QuitAsking::Step::asking_edits) return;
    if (ack.waiting == 0 && ack.marks_waiting == 0) {
        editor.quit.step = QuitAsking::Step::none;
        editor.quit.deadline.reset();
        dialogs_of(window).set_quit_prompt_visible(false);
        return;
    }
    const auto question = edits_question(ack);
    const auto& dialogs = dialogs_of(window);
    if (dialogs.quit_prompt_title() != question.title || dialogs.quit_prompt_message() != question.message)
        show(window, question);
    ask_again_later(editor);
}

void follow_edits(Editor& editor, ui::MainWindowRoot&) {
    if (editor.quit.step != QuitAsking::Step::asking_edits || !editor.store) return;
    (void)vantrel_store::ask_waiting(*editor.store, [](const vantrel_store::FlushAck& ack) {
        shared::hand_to_ui(shared::Job([ack](Editor& e, ui::MainWindowRoot& w) { followed(e, w, ack); }));
    });
}

void heard(Editor& editor, ui::MainWindowRoot& window, const vantrel_store::FlushAck& ack) {
    if (editor.quit.step != QuitAsking::Step::checking) return;
    editor.quit.deadline.reset();
    end_saving_text(window);
    if (ack.waiting == 0 && ack.marks_waiting == 0) return close_now(editor, window);
    editor.quit.step = QuitAsking::Step::asking_edits;
    show(window, edits_question(ack));
    ask_again_later(editor);
}

// While the close waits for the store's answer: what is still to be saved shows in the status
// line; a store that takes nothing in for too long doesn't hold the window.
void look_at_store(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = editor.quit;
    if (state.step != QuitAsking::Step::checking || !editor.store) return;
    const auto waiting = editor.store->backlog().waiting();
    const auto now = std::chrono::steady_clock::now();
    if (waiting.total() < state.backlog_seen) state.progressed_at = now;
    // What is left shows until the store has taken it all and answers; a long stretch without
    // progress counts its seconds, so that the pill, which shows news for a few seconds, stays.
    if (waiting.total() > 0) {
        const auto still = std::chrono::duration_cast<std::chrono::seconds>(now - state.progressed_at).count();
        std::string text = fmt::format("{}{}…", kSavingLead, vantrel_store::catalog::changes_text(waiting));
        if (still >= 3) text += fmt::format(" ({} s)", still);
        if (ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>().status_text() != q(text))
            show_work_status(window, q(text));
    }
    state.backlog_seen = waiting.total();
    const auto limit = waiting.empty() ? kAnswerLimit : kSavingLimit;
    if (now - state.progressed_at < limit) return;
    base::log::warn(kTarget, "The edit catalog didn't answer before the window closed");
    end_saving_text(window);
    close_now(editor, window);
}

bool export_to_ask_about(const Editor& editor) {
    // A batch the user has already stopped, or one whose every photo is handled (it only ends
    // now), has nothing left to ask about.
    return editor.batch_export && !editor.quit.export_stopped && editor.batch_photos.size() > 1 &&
           editor.batch_export->handled() < editor.batch_photos.size() - 1 &&
           !editor.batch_export->leaves_out_photo_in_hand();
}

void ask_about_export(Editor& editor, ui::MainWindowRoot& window) {
    editor.quit.step = QuitAsking::Step::asking_export;
    show(window, export_question(editor.batch_photos.size() - 1, editor.batch_export->handled(),
                                 editor.batch_export->failed_names()));
}

// Asks what is to ask; true when nothing is and the window may close.
bool ask(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = editor.quit;
    if (export_to_ask_about(editor)) {
        ask_about_export(editor, window);
        return false;
    }
    // A batch still running goes with the window: its end is kept for the next start to say,
    // whenever it comes.
    if (editor.batch_export) state.export_stopped = true;
    // The open photo's latest change is among what the store is asked about.
    save_open_edit(editor);
    if (!editor.store) return true;
    state.step = QuitAsking::Step::checking;
    const bool asked = vantrel_store::ask_waiting(*editor.store, [](const vantrel_store::FlushAck& ack) {
        shared::hand_to_ui(shared::Job([ack](Editor& e, ui::MainWindowRoot& w) { heard(e, w, ack); }));
    });
    if (!asked) return true;
    state.backlog_seen = std::numeric_limits<std::uint64_t>::max();
    state.progressed_at = std::chrono::steady_clock::now();
    state.deadline = ui_timers().start(kLook, true, [] { shared::hand_to_ui(shared::Job(look_at_store)); });
    return false;
}

// The export moved on while its question is up: the figures follow it. Once every photo is
// handled the question has nothing left to ask, and the close it was asked for goes on: nothing
// is cut short by it now, and what the batch did is the next start's to say.
void follow_export(Editor& editor, ui::MainWindowRoot& window) {
    if (editor.quit.step != QuitAsking::Step::asking_export) return;
    if (export_to_ask_about(editor)) return ask_about_export(editor, window);
    editor.quit.step = QuitAsking::Step::none;
    dialogs_of(window).set_quit_prompt_visible(false);
    if (ask(editor, window)) close_now(editor, window);
}

// What the photos would lose: marks alone are said as marks, not as edits.
std::string_view lost_kind(const vantrel_store::FlushAck& ack) {
    if (ack.marks_would_be_lost == 0) return "edits";
    return ack.marks_would_be_lost >= ack.would_be_lost.size() ? "ratings and flags" : "changes";
}

}  // namespace

Question export_question(std::size_t total, std::size_t done, const std::vector<std::string>& failed) {
    using batch_export::grouped;
    // The photo in hand is finished: those after it are what stopping costs.
    const std::size_t after = total > done + 1 ? total - done - 1 : 0;
    // Photos that failed are no part of what was exported: they are counted, and named, apart.
    const std::size_t f = std::min(failed.size(), done);
    std::string message = fmt::format("{} of {} exported", grouped(done - f), grouped(total));
    if (f > 0) message += fmt::format(", {} couldn't be ({})", grouped(f), batch_export::listed(failed, 3));
    message += ". The photo being exported now is finished first";
    if (after == 1) message += "; 1 more isn't exported";
    if (after > 1) message += fmt::format("; {} more aren't exported", grouped(after));
    const auto title = fmt::format("Stop the export of {} and quit?", count_of(total, "photo", "photos"));
    return {q(title), q(message + "."), QStringLiteral("Keep exporting"), QStringLiteral("Stop and quit")};
}

Question edits_question(const vantrel_store::FlushAck& ack) {
    const auto waiting = ack.waiting + ack.marks_waiting;
    const auto them = waiting == 1 ? "it" : "them";
    // Marks are counted as what they are, not as edits, as every text of the store counts them.
    const auto what = vantrel_store::catalog::capitalized(
        vantrel_store::catalog::changes_text({ack.waiting, ack.marks_waiting}));
    std::string message = fmt::format("{} couldn't be saved: {}.", what, ack.cause);
    if (ack.would_be_lost.empty()) {
        // The place the quit would really use: a rescue file's folder, or the photos' own folders.
        std::string rescue_folders, photo_folders;
        for (const auto& place : ack.would_keep_in) {
            auto& list = place.photo_folder ? photo_folders : rescue_folders;
            list += (list.empty() ? "" : ", ") + place.path;
        }
        std::string where;
        if (!photo_folders.empty())
            where = fmt::format("in the edit files of the photos' own folders ({}), as no other disk has room",
                                photo_folders);
        if (!rescue_folders.empty())
            where += fmt::format("{}in a rescue file in {}", where.empty() ? "" : ", and the rest ", rescue_folders);
        if (where.empty()) where = "in a rescue file";
        message += fmt::format(" Quitting anyway keeps {} {}, and the next start saves {}.", them, where, them);
        if (ack.histories_would_be_lost > 0)
            message += fmt::format(" No disk has room for the undo history of {}: it is lost.",
                                   count_of(ack.histories_would_be_lost, "photo", "photos"));
    } else {
        std::string names;
        const auto& lost = ack.would_be_lost;
        const std::size_t listed = lost.size() > 4 ? 3 : lost.size();
        for (std::size_t i = 0; i < listed; ++i)
            names += (i == 0 ? "" : i + 1 == listed && listed == lost.size() ? " and " : ", ") + lost[i];
        if (listed < lost.size()) names += fmt::format(" and {} more", lost.size() - listed);
        message += fmt::format(" No disk has room to keep {} either: quitting now loses the {} of {}. Free some "
                               "space, then try again.",
                               them, lost_kind(ack), names);
    }
    if (ack.saves_lost > 0)
        message += fmt::format(" {} before {} lost already.", count_of(ack.saves_lost, "save", "saves"),
                               ack.saves_lost == 1 ? "was" : "were");
    // Headed as the message counts: ratings or flags alone aren't called edits.
    const auto heading = vantrel_store::catalog::capitalized(
        vantrel_store::catalog::changes_plural({ack.waiting, ack.marks_waiting}) + " aren't saved");
    return {q(heading), q(message), QStringLiteral("Try again"),
            ack.would_be_lost.empty() ? QStringLiteral("Quit anyway") : QStringLiteral("Quit and lose them")};
}

bool may_close(Editor& editor, ui::MainWindowRoot& window) {
    switch (editor.quit.step) {
        case QuitAsking::Step::closing: return true;
        case QuitAsking::Step::none: break;
        default: return false;  // a question is open, or its answer awaited
    }
    if (!ask(editor, window)) return false;
    editor.quit.step = QuitAsking::Step::closing;
    return true;
}

void answer(Editor& editor, ui::MainWindowRoot& window, bool quit) {
    const auto step = editor.quit.step;
    if (step != QuitAsking::Step::asking_export && step != QuitAsking::Step::asking_edits) return;
    dialogs_of(window).set_quit_prompt_visible(false);
    editor.quit.step = QuitAsking::Step::none;
    if (step == QuitAsking::Step::asking_edits) editor.quit.deadline.reset();
    if (step == QuitAsking::Step::asking_export) {
        if (!quit) return;
        editor.quit.export_stopped = true;
        // The batch stops now, after the photo in hand, as the question said: the close may still
        // wait for the store, and photos written meanwhile would make the question's figures wrong.
        if (editor.batch_export) editor.batch_export->stop_unless_stopped();
    } else if (quit) {
        return close_now(editor, window);
    }
    // Stopping the export goes on to the edits; trying again asks the store again.
    if (ask(editor, window)) close_now(editor, window);
}

void install(ui::MainWindowRoot& window, const std::shared_ptr<EditorCell>& cell) {
    QPointer<ui::MainWindowRoot> own(&window);
    window.may_close = [weak = std::weak_ptr<EditorCell>(cell), own]() {
        auto cell = weak.lock();
        if (!cell || !own) return true;
        auto editor = cell->try_borrow_mut();
        if (!editor) {
            // Busy in a handler: the close comes again on the next turn.
            ui_timers().once(Millis{0}, [own] {
                if (own) own->close();
            });
            return false;
        }
        if (std::this_thread::get_id() != (*editor)->ui_thread) return true;
        return may_close(**editor, *own);
    };
    shared::install(dialogs_of(window).quit_answered_callback, cell,
                    [](Editor& editor, ui::MainWindowRoot& w, quint8 quit) { answer(editor, w, quit != 0); });
    // The export's progress reaches the window photo by photo; the editor is borrowed where it is
    // set, so the question follows on the next turn.
    auto& dialogs = dialogs_of(window);
    const auto moved = [] { shared::hand_to_running_ui(shared::Job(follow_export)); };
    QObject::connect(&dialogs, &ui::globals::DialogsState::export_progress_changed, &window, moved);
    QObject::connect(&dialogs, &ui::globals::DialogsState::exported_count_changed, &window, moved);
    // A photo that fails changes no count: the photo in hand going says it is handled.
    QObject::connect(&dialogs, &ui::globals::DialogsState::export_in_hand_changed, &window, moved);
    QObject::connect(&dialogs, &ui::globals::DialogsState::export_running_changed, &window, moved);
}

}  // namespace vantrel::editor::quit
