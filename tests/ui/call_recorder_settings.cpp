/*
 * Runs the settings pages against a real settings record loaded from a temporary folder. A switch
 * or choice handler logs the report, changes the shared SettingsPage and queues a rebuild of the
 * rows from it; the window's two callbacks use the same fixture but rebuild at once, for the page
 * selected then. The handlers of start_catalog_pages only log and need no fixture.
 */
#include "ui/call_recorder.hpp"

#include "app/editor/settings/rows_into_ui.hpp"
#include "app/settings/registry.hpp"
#include "app/settings/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace vantrel::tests {

struct CallRecorder::SettingsPage {
    // Removes the folder when the fixture goes, so settings.json lasts as long as a handler or
    // queued rebuild still shares this object.
    QTemporaryDir config;
    settings::Settings record;
    settings::SettingsContext context;
    settings::SettingPage page = settings::SettingPage::Display;

    void show(ui::globals::SettingsState& state) const {
        auto rows = editor::settings_rows(page, record, context);
        // As the editor does: the Edits page ends with the hidden warnings and their "Reset".
        if (page == settings::SettingPage::Edits)
            rows.push_back(editor::hidden_warnings_row({}, record.hidden_warnings.empty() ? "" : "Reset"));
        editor::settings_page::show_settings_rows(state, rows);
    }
    void apply(const QString& key, settings::SettingValue value) {
        // A key the registry doesn't know leaves the record as it is; the handler still logs the
        // report and shows the rows again.
        if (const auto* entry = settings::find_entry(key.toStdString()))
            settings::change_setting(record, *entry, std::move(value), context);
    }
};

void CallRecorder::start_settings(const QString& settings_json, int page, double cache_bytes) {
    auto fixture = std::make_shared<SettingsPage>();
    if (!fixture->config.isValid()) qFatal("no temporary configuration folder");
    const QString folder = fixture->config.path() + QStringLiteral("/vantrel");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/settings.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(settings_json.toUtf8()) < 0) qFatal("settings.json not written");
    // Closed before load() so that the buffered text has been written out when the file is read
    // back.
    file.close();
    ::setenv("XDG_CONFIG_HOME", fixture->config.path().toLocal8Bit().constData(), 1);
    fixture->record = settings::Settings::load();
    fixture->page = static_cast<settings::SettingPage>(page);
    // Zero or less leaves the context's own default in place.
    if (cache_bytes > 0) fixture->context.thumbnail_cache_bytes = static_cast<std::uint64_t>(cache_bytes);
    settings_page_ = fixture;

    auto& state = engine_globals().get<ui::globals::SettingsState>();
    // Like the editor, the rows are rebuilt after the report's handler returned: the row that
    // reported is one of those replaced.
    auto show_later = [fixture, &state] { QTimer::singleShot(0, &state, [fixture, &state] { fixture->show(state); }); };
    calls_.clear();
    state.set_switch_callback.install([this, fixture, show_later](const QString& key, bool on) {
        record(QStringLiteral("SettingsState.set_switch(%1, %2)").arg(key, on ? "true" : "false"));
        fixture->apply(key, on);
        // Queued with a zero timer on state, so the rebuild runs once control is back in the event
        // loop; a test sees the new rows only after that.
        show_later();
    });
    state.set_choice_callback.install([this, fixture, show_later](const QString& key, int index) {
        record(QStringLiteral("SettingsState.set_choice(%1, %2)").arg(key).arg(index));
        fixture->apply(key, std::int32_t{index});
        show_later();
    });
    state.row_action_callback.install(
        [this](const QString& key) { record(QStringLiteral("SettingsState.row_action(%1)").arg(key)); });
    settings_page_->show(state);
}

void CallRecorder::start_settings_window(const QString& settings_json) {
    auto& state = engine_globals().get<ui::globals::SettingsState>();
    // A selected page outside 0 to 8 is brought to the nearest end, so -1 gives page 0 and 12
    // gives page 8. This call also clears the log and sets settings_page_, which the lambda below
    // copies, so it has to come first.
    start_settings(settings_json, std::clamp(state.settings_page(), 0, 8), 0);
    auto show_selected = [fixture = settings_page_, &state] {
        // Stored in the shared fixture, so later switch and choice reports rebuild the page last
        // selected here.
        fixture->page = static_cast<settings::SettingPage>(std::clamp(state.settings_page(), 0, 8));
        fixture->show(state);
    };
    state.settings_opened_callback.install([this, show_selected] {
        record(QStringLiteral("SettingsState.settings_opened()"));
        show_selected();
    });
    state.refresh_settings_rows_callback.install([this, show_selected] {
        record(QStringLiteral("SettingsState.refresh_settings_rows()"));
        show_selected();
    });
}

void CallRecorder::start_catalog_pages() {
    auto& state = engine_globals().get<ui::globals::SettingsState>();
    auto plain = [this](ui::globals::Callback<>& callback, QString name) {
        callback.install([this, name] { record(name + QStringLiteral("()")); });
    };
    // A restore handler notes whether the rows' question was still open when it ran.
    auto restore = [this, &state](ui::globals::Callback<>& callback, QString name) {
        // The name is copied into the handler, which outlives this local lambda, while
        // restore_confirming is read when the call comes.
        callback.install([this, &state, name] {
            record(name + (state.restore_confirming() ? QStringLiteral("() asking") : QStringLiteral("() closed")));
        });
    };
    plain(state.save_catalog_copy_callback, QStringLiteral("SettingsState.save_catalog_copy"));
    plain(state.save_open_edit_callback, QStringLiteral("SettingsState.save_open_edit"));
    plain(state.delete_vendor_luts_callback, QStringLiteral("SettingsState.delete_vendor_luts"));
    restore(state.restore_backup_callback, QStringLiteral("SettingsState.restore_backup"));
    restore(state.restore_cloud_backup_callback, QStringLiteral("SettingsState.restore_cloud_backup"));
    state.import_edits_callback.install(
        [this](quint8 source) { record(QStringLiteral("SettingsState.import_edits(%1)").arg(source)); });
}

}  // namespace vantrel::tests
