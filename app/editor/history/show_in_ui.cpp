/*
 * Turns the history's steps, held oldest first, into panel rows, newest first, and writes them to
 * the UI state along with what undo and redo would act on. show_in_ui reads the clock once and
 * passes that time through rows_of to age_text, so the ages in one refresh agree. Row numbers and
 * step indexes therefore run in opposite directions.
 */
#include "app/editor/history/show_in_ui.hpp"

#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <fmt/format.h>

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <chrono>

namespace vantrel::editor::history {

std::string age_text(std::int64_t elapsed_ms) {
    const std::int64_t t = std::max<std::int64_t>(elapsed_ms, 0);
    // Each unit is cut, not rounded: 59,999 ms is still "now", 119,999 ms is "1 min" and 7,200,000
    // ms is "2 h". A step stamped later than the clock, as after the clock was set back, has a
    // negative age and also reads "now". A month counts as 30 days.
    if (elapsed_ms < 60'000) return "now";
    if (elapsed_ms < 3'600'000) return fmt::format("{} min", t / 60'000);
    if (elapsed_ms < 86'400'000) return fmt::format("{} h", t / 3'600'000);
    if (elapsed_ms < 2'592'000'000) return fmt::format("{} d", t / 86'400'000);
    return fmt::format("{} mo", t / 2'592'000'000);
}

std::vector<Row> rows_of(const std::vector<vantrel_core::edit::Step>& steps, std::size_t current, std::int64_t now_ms) {
    std::vector<Row> rows;
    rows.reserve(steps.size());
    // The test lowers i before the body uses it, so the unsigned index reaches 0 without wrapping
    // and an empty history gives no rows.
    for (std::size_t i = steps.size(); i-- > 0;) {
        rows.push_back({steps[i].label, age_text(now_ms - steps[i].at), i == 0, i > current});
    }
    return rows;
}

namespace {

std::int64_t now_ms() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::max<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count(), 0);
}

QVariantList variant_rows(const std::vector<Row>& rows) {
    QVariantList out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& row : rows) {
        out.append(QVariantMap{{QStringLiteral("label"), QString::fromStdString(row.label)},
                               {QStringLiteral("age"), QString::fromStdString(row.age)},
                               {QStringLiteral("first_step"), row.first_step},
                               {QStringLiteral("undone"), row.undone}});
    }
    return out;
}

}  // namespace

void show_in_ui(const Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::HistoryState>();
    if (!editor.history) {
        state.steps()->set_rows({});
        state.set_current_step(-1);
        state.set_can_undo(false);
        state.set_can_redo(false);
        return;
    }
    const auto& steps = editor.history->steps();
    const std::size_t n = steps.size(), c = editor.history->current();
    // The oldest step is the state to go back to, so there is nothing to undo while it is current.
    state.set_can_undo(c != 0);
    state.set_can_redo(c + 1 < n);
    // Undo takes back the current step and redo brings the one after it, hence the labels of c and
    // c + 1.
    state.set_undo_label(c > 0 ? QString::fromStdString(steps[c].label) : QString());
    state.set_redo_label(c + 1 < n ? QString::fromStdString(steps[c + 1].label) : QString());
    state.steps()->set_rows(variant_rows(rows_of(steps, c, now_ms())));
    // The current step's row in the reversed list: with 5 steps and index 3 current, row 1, below
    // one undone step.
    state.set_current_step(static_cast<int>(n - 1 - c));
}

}  // namespace vantrel::editor::history
