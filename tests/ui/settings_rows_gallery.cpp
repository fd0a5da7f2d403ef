// Shows the Library page's option rows, built from the settings registry over a settings record
// read from a settings.json, and a list of made-up rows, in a real window (under Xvfb in the
// tests). Saves <out>/settings-rows.png and, with the dropdown's list open,
// <out>/settings-rows-popup.png. Checks a few pixels; exits non-zero when one is off.
// Usage: vantrel_settings_rows_gallery <out folder>
#include "ui/gallery_main.hpp"

#include "app/editor/settings/rows_into_ui.hpp"
#include "app/settings/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QFile>
#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Items that Loaders made are found through the visual tree only.
QQuickItem* find_item(QQuickItem* item, const QString& name) {
    if (!item || item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = find_item(child, name)) return found;
    return nullptr;
}

// The record the rows show: read from a settings.json in a fresh configuration folder.
vantrel::settings::Settings read_settings(const QTemporaryDir& config) {
    QDir(config.path()).mkpath(QStringLiteral("vantrel"));
    QFile file(config.path() + QStringLiteral("/vantrel/settings.json"));
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"thumbnail_cache_mb": 1000, "external_thumbnails": "accuracy"})");
    file.close();
    ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    return vantrel::settings::Settings::load();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantrel;
    using namespace vantrel::tests;
    QTemporaryDir config;
    return gallery_main(argc, argv, QStringLiteral(VANTREL_SETTINGS_ROWS_GALLERY_QML),
                        [&config](QQuickWindow& window, const QDir& out) {
        settings::SettingsContext context;
        context.thumbnail_cache_bytes = 412'000'000;
        const auto rows = editor::settings_rows(settings::SettingPage::Library, read_settings(config), context);
        auto* engine = qmlEngine(&window);
        if (!engine) {
            std::fprintf(stderr, "the window has no engine\n");
            return false;
        }
        editor::settings_page::show_settings_rows(ui::globals::UiGlobals::of(*engine).get<ui::globals::SettingsState>(),
                                                  rows);
        settle_gallery(window);
        auto* library = window.findChild<QQuickItem*>(QStringLiteral("library_rows"));
        auto* made = window.findChild<QQuickItem*>(QStringLiteral("made_rows"));
        auto* dropdown = find_item(made, QStringLiteral("row_dropdown"));
        if (!library || !made || !dropdown || library->implicitHeight() <= 0) {
            std::fprintf(stderr, "the rows are missing (library %p, made %p, dropdown %p)\n", static_cast<void*>(library),
                         static_cast<void*>(made), static_cast<void*>(dropdown));
            return false;
        }
        const QImage shot = window.grabWindow();
        bool ok = save_shot(shot, out, QStringLiteral("settings-rows.png"));
        // The closed dropdown's resting face, inside its border.
        ok = pixel_is(shot, dropdown->mapToScene(QPointF(4, 4)), QColor(0x10, 0x10, 0x0e), "dropdown face") && ok;

        QMetaObject::invokeMethod(dropdown, "open");
        settle_gallery(window);
        const QImage open = window.grabWindow();
        ok = save_shot(open, out, QStringLiteral("settings-rows-popup.png")) && ok;
        // The popup's surface under the dropdown, between the first row and its frame.
        ok = pixel_is(open, dropdown->mapToScene(QPointF(110, 34 + 2)), QColor(0x1a, 0x1a, 0x17), "popup frame") && ok;
        return ok;
    });
}
