#include "app/editor/history/show_in_ui.hpp"

#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::editor::history {

std::string age_text(std::int64_t elapsed_ms) {
    const std::int64_t t = std::max<std::int64_t>(elapsed_ms, 0);
    if (elapsed_ms < 60'000) return "now";
    if (elapsed_ms < 3'600'000) return fmt::format("{} min", t / 60'000);
    if (elapsed_ms < 86'400'000) return fmt::format("{} h", t / 3'600'000);
    if (elapsed_ms < 2'592'000'000) return fmt::format("{} d", t / 86'400'000);
    return fmt::format("{} mo", t / 2'592'000'000);
}

void show_in_ui(const Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::HistoryState>();
    if (!editor.history) {
        state.set_current_step(-1);
        state.set_can_undo(false);
        state.set_can_redo(false);
        return;
    }
    const auto& steps = editor.history->steps();
    const std::size_t n = steps.size(), c = editor.history->current();
    state.set_can_undo(c != 0);
    state.set_can_redo(c + 1 < n);
    state.set_undo_label(c > 0 ? QString::fromStdString(steps[c].label) : QString());
    state.set_redo_label(c + 1 < n ? QString::fromStdString(steps[c + 1].label) : QString());
    state.set_current_step(static_cast<int>(n - 1 - c));
}

}  // namespace vantrel::editor::history
