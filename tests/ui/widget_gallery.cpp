// Shows the widget gallery in a real window (under Xvfb in the tests) and saves a screenshot in
// each palette: <out>/gallery-srgb.png and <out>/gallery-display-p3.png. Checks a few pixels that
// must follow the palette and exits non-zero when one is off.
// Usage: vantrel_widget_gallery <out folder>
#include "app/ui/qml_engine.hpp"
#include "app/ui/resources/resources.hpp"

#include <QDir>
#include <QGuiApplication>
#include <QEventLoop>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// The face of the first accent button ("Done"), a few pixels in from its left edge.
bool accent_face_is(const QImage& shot, QColor expected) {
    const QColor seen = shot.pixelColor(30, 272);
    if (seen == expected) return true;
    std::fprintf(stderr, "accent face is %s, expected %s\n", qPrintable(seen.name()), qPrintable(expected.name()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out folder>\n", argv[0]);
        return 2;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    vantrel::ui::resources::register_fonts();
    QQmlApplicationEngine engine;
    vantrel::ui::prepare_engine(engine);
    engine.load(QUrl::fromLocalFile(QStringLiteral(VANTREL_GALLERY_QML)));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return 1;

    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const bool p3 : {false, true}) {
        window->setProperty("display_p3", p3);
        // Let the colour animations of the bound fills run out before the picture is taken.
        QEventLoop wait;
        QTimer::singleShot(400, &wait, &QEventLoop::quit);
        wait.exec();
        const QImage shot = window->grabWindow();
        const QString name = p3 ? QStringLiteral("gallery-display-p3.png") : QStringLiteral("gallery-srgb.png");
        if (!shot.save(out.filePath(name))) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(out.filePath(name)));
            ok = false;
        }
        ok = accent_face_is(shot, p3 ? QColor(0xe5, 0xb3, 0x60) : QColor(0xee, 0xb0, 0x4f)) && ok;
    }
    return ok ? 0 : 1;
}
