/*
 * Installs handlers on CopyPasteState and PresetsState that log each call and then write the
 * resulting ticks back to the same globals, so a dialog shows what its click led to. Both tick
 * lists pass through one helper, which rewrites the whole row list and returns the flag that the
 * handler stores beside it.
 */
#include "ui/call_recorder.hpp"

#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QQmlEngine>
#include <QVariantMap>

#include <algorithm>

namespace vantrel::tests {
namespace {

// Ticks row `row` (or every row when row < 0) and returns whether any row is ticked.
bool rewrite_ticks(ui::globals::RowModel& rows, int row, bool on) {
    QVariantList out = rows.rows();
    // A row past the end changes nothing: the flag is computed from the ticks as they stand. Row 2
    // of a two-row list ends here, while -1 goes on to the loop and sets or clears every row.
    if (row >= out.size()) return std::any_of(out.begin(), out.end(), [](const QVariant& r) {
        return r.toMap().value("chosen").toBool();
    });
    bool any = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        QVariantMap entry = out[i].toMap();
        if (row < 0 || i == row) entry["chosen"] = on;
        // Read after the write, so the flag counts the new tick: with only row 0 ticked, clearing
        // it gives false. An empty list gives false too.
        any = any || entry.value("chosen").toBool();
        out[i] = entry;
    }
    rows.set_rows(out);
    return any;
}

}  // namespace

void CallRecorder::start_dialogs() {
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (!engine) qFatal("CallRecorder needs its engine as parent");
    using namespace ui::globals;
    UiGlobals& g = UiGlobals::of(*engine);
    calls_.clear();

    auto& copy = g.get<CopyPasteState>();
    copy.toggle_group_callback.install([this, &copy](int row, quint8 on) {
        record(QStringLiteral("CopyPasteState.toggle_group(%1, %2)").arg(row).arg(on));
        copy.set_any_chosen(rewrite_ticks(*copy.groups(), row, on != 0));
    });
    copy.set_all_groups_callback.install([this, &copy](quint8 on) {
        record(QStringLiteral("CopyPasteState.set_all_groups(%1)").arg(on));
        copy.set_any_chosen(rewrite_ticks(*copy.groups(), -1, on != 0));
    });
    copy.confirm_copy_callback.install([this, &copy] {
        record(QStringLiteral("CopyPasteState.confirm_copy()"));
        copy.set_dialog_visible(false);
    });

    auto& presets = g.get<PresetsState>();
    presets.toggle_group_callback.install([this, &presets](int row, quint8 on) {
        record(QStringLiteral("PresetsState.toggle_group(%1, %2)").arg(row).arg(on));
        presets.set_groups_chosen(rewrite_ticks(*presets.details(), row, on != 0));
    });
    presets.set_all_groups_callback.install([this, &presets](quint8 on) {
        record(QStringLiteral("PresetsState.set_all_groups(%1)").arg(on));
        presets.set_groups_chosen(rewrite_ticks(*presets.details(), -1, on != 0));
    });
    // The name check and the save are logged only: neither handler writes anything back to the
    // globals.
    presets.check_name_callback.install(
        [this](const QString& name) { record(QStringLiteral("PresetsState.check_name(%1)").arg(name)); });
    presets.save_preset_callback.install(
        [this](const QString& name) { record(QStringLiteral("PresetsState.save_preset(%1)").arg(name)); });
}

}  // namespace vantrel::tests
