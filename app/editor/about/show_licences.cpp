/*
 * Fills the licences model from two embedded resources when it is empty, then opens the window.
 * The resources pass through licence_rows, and rows_of converts the result for the model. The
 * installed callback leads to show_licences only on the thread that installed it and while the
 * window exists.
 */
#include "app/editor/about/show_licences.hpp"

#include "app/editor/about/licence_rows.hpp"
#include "app/editor/setup_rules.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "base/log.hpp"

#include <QFile>
#include <QPointer>

#include <thread>

namespace vantrel::editor::about {
namespace {

constexpr std::string_view kTarget = "vantrel::editor::about";


// A resource that cannot be opened gives no bytes. For the list that is a JSON error, logged
// below; for the own licence it is merely a row with an empty text.
QByteArray resource(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QVariantList rows_of(const std::vector<LicenceRow>& rows) {
    QVariantList out;
    for (const auto& row : rows)
        out.push_back(QVariantMap{{"title", QString::fromStdString(row.title)},
                                  {"used_by", QString::fromStdString(row.used_by)},
                                  {"text", QString::fromStdString(row.text)}});
    return out;
}

}  // namespace

void show_licences(ui::globals::DialogsState& state) {
    // Built once per run; an unreadable list stays empty, so the next opening tries again.
    if (state.licences()->count() == 0) {
        const QByteArray document = resource(":/vantrel/licences/licences.json");
        const QByteArray own = resource(":/vantrel/licences/vantrel.txt");
        auto rows = licence_rows(std::string_view(document.constData(), document.size()),
                                 std::string_view(own.constData(), own.size()), setup_rules::kAppVersion);
        if (rows) {
            state.licences()->reset_rows(rows_of(*rows));
        } else {
            base::log::error(kTarget, "Third-party licences unreadable: {}", rows.error());
        }
    }
    // Reached after a failure too, so the window then opens without rows.
    state.set_licences_open(true);
}

void install_show_licences(const callbacks::Wiring& w) {
    auto& state = w.globals.get<ui::globals::DialogsState>();
    // The thread is recorded at installation, so this has to run on the window's thread. The state
    // is held by reference and must outlive the callback.
    state.show_licences_callback.install(
        [&state, thread = std::this_thread::get_id(), window = QPointer<ui::MainWindowRoot>(&w.window)] {
            // The thread is compared first, so that another thread never gets as far as reading
            // the window pointer.
            if (std::this_thread::get_id() != thread || !window) return;
            show_licences(state);
        });
}

}  // namespace vantrel::editor::about
