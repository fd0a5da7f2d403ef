/*
 * Logs the presets picker's calls with the state of its popup at the moment of each, which shows
 * whether the list closes before or after the callback. One shared lambda adds the suffix; each
 * handler holds its own copy of it and supplies only the call's text. Nothing is written back to
 * PresetsState.
 */
#include "ui/call_recorder.hpp"

#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QPointer>
#include <QQmlEngine>

namespace vantrel::tests {

void CallRecorder::start_presets(QObject* picker) {
    using ui::globals::PresetsState;
    auto& presets = engine_globals().get<PresetsState>();
    calls_.clear();
    // Each call with whether the picker still held an open list when it came.
    const auto record_with = [this, watched = QPointer<QObject>(picker)](const QString& call) {
        // Read at each call, not at installation. A picker already destroyed leaves the QPointer
        // null and counts as closed, like one whose popup_id is missing or null.
        const bool open = watched && !watched->property("popup_id").isNull() &&
                          watched->property("popup_id").value<QObject*>() != nullptr;
        record(call + (open ? QStringLiteral(" open") : QStringLiteral(" closed")));
    };
    presets.reload_callback.install([record_with] { record_with(QStringLiteral("PresetsState.reload()")); });
    presets.hover_preset_callback.install(
        [record_with](int row) { record_with(QStringLiteral("PresetsState.hover_preset(%1)").arg(row)); });
    presets.choose_preset_callback.install(
        [record_with](int row) { record_with(QStringLiteral("PresetsState.choose_preset(%1)").arg(row)); });
    presets.toggle_favourite_callback.install(
        [record_with](int row) { record_with(QStringLiteral("PresetsState.toggle_favourite(%1)").arg(row)); });
    presets.open_save_dialog_callback.install(
        [record_with] { record_with(QStringLiteral("PresetsState.open_save_dialog()")); });
    presets.import_preset_callback.install([record_with] { record_with(QStringLiteral("PresetsState.import_preset()")); });
    presets.open_presets_folder_callback.install(
        [record_with] { record_with(QStringLiteral("PresetsState.open_presets_folder()")); });
}

}  // namespace vantrel::tests
