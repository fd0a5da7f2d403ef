// Runs the QML tests (Qt Quick Test) against the window's modules, under the offscreen platform.
// Every engine gets the module import path, the built-in fonts and a test probe.
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/qml_engine.hpp"
#include "app/ui/resources/resources.hpp"
#include "ui/call_recorder.hpp"
#include "ui/export_pictures.hpp"
#include "ui/photo_rows.hpp"
#include "ui/test_probe.hpp"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuickTest>
#include <QtCore/private/qabstractanimation_p.h>

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        // Animations (and QML timers) run this many times slower: a check made while a fade or a
        // slide still runs, which a loaded machine shows only now and then, then fails each time.
        if (const auto slow = qEnvironmentVariableIntValue("VANTREL_SLOW_ANIMATIONS"); slow > 1) {
            QUnifiedTimer::instance(true)->setSlowModeEnabled(true);
            QUnifiedTimer::instance(true)->setSlowdownFactor(slow);
        }
        vantrel::ui::resources::register_fonts();
        vantrel::editor::shared::set_event_loop_alive(true);
    }
    void qmlEngineAvailable(QQmlEngine* engine) {
        vantrel::ui::prepare_engine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("TestProbe"), new vantrel::tests::TestProbe(engine));
        engine->rootContext()->setContextProperty(QStringLiteral("Calls"), new vantrel::tests::CallRecorder(engine));
        engine->rootContext()->setContextProperty(QStringLiteral("PhotoRows"), new vantrel::tests::PhotoRows(engine));
        engine->rootContext()->setContextProperty(QStringLiteral("ExportPictures"),
                                                  new vantrel::tests::ExportPictures(engine));
    }
};

int main(int argc, char** argv) {
    // Qt's software renderer: the offscreen platform can't use Vulkan.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "vantrel_qml", VANTREL_QML_TEST_DIR, &setup);
}

#include "qml_test_main.moc"
