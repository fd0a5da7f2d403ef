/*
 * Builds the main window from a two-line QML document and returns either the window or an error
 * text. Fonts, icon, engine setup and globals all come before the component is created, because
 * creating it evaluates bindings that may use them.
 */
#include "app/ui/main_window.hpp"

#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/qml_engine.hpp"
#include "app/ui/resources/resources.hpp"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

namespace vantrel::ui {

std::expected<MainWindowRoot*, std::string> make_main_window(QQmlEngine& engine) {
    // A static local is initialised once per process, so a second call does not register the fonts
    // again.
    static const bool fonts = (resources::register_fonts(), true);
    (void)fonts;
    // Every text that names no family uses Inter at 12 px.
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(12);
    QGuiApplication::setFont(font);
    QGuiApplication::setWindowIcon(resources::icon());

    prepare_engine(engine);
    globals::UiGlobals::of(engine);  // the globals exist before any binding reads them
    QQmlComponent component(&engine);
    component.setData("import Vantrel.Window\nMainWindow {}\n", QUrl(QStringLiteral("qrc:/vantrel/main.qml")));
    QObject* object = component.create();
    if (!object) return std::unexpected(component.errorString().trimmed().toStdString());
    auto* window = qobject_cast<MainWindowRoot*>(object);
    if (!window) {
        // The object has no parent and no caller will receive it, so it is freed here.
        delete object;
        return std::unexpected(std::string("the main window's root is not a window"));
    }
    // With C++ ownership the QML garbage collector leaves the window alone while callers hold the
    // raw pointer.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

}  // namespace vantrel::ui
