// Shows the develop controls in a real window (under Xvfb in the tests) and saves two screenshots:
// <out>/develop-gallery.png (subject tiles offered) and <out>/develop-gallery-dimmed.png (drawn
// tiles only, none can be added). Checks a few pixels and exits non-zero when one is off.
// Usage: vantrel_develop_gallery <out folder>
#include "app/ui/qml_engine.hpp"
#include "app/ui/resources/resources.hpp"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

void settle() {
    // Let the bound animations run out before the picture is taken.
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
}

bool pixel_is(const QImage& shot, QPoint at, QColor expected, const char* what) {
    const QColor seen = shot.pixelColor(at);
    if (seen == expected) return true;
    std::fprintf(stderr, "%s at (%d, %d) is %s, expected %s\n", what, at.x(), at.y(), qPrintable(seen.name()),
                 qPrintable(expected.name()));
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
    engine.load(QUrl::fromLocalFile(QStringLiteral(VANTREL_DEVELOP_GALLERY_QML)));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return 1;
    auto* exposure = window->findChild<QQuickItem*>(QStringLiteral("exposure"));
    if (!exposure) return 1;

    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    settle();
    const QImage shot = window->grabWindow();
    ok = shot.save(out.filePath(QStringLiteral("develop-gallery.png"))) && ok;
    // Exposure at +0.35 EV: the fill (dark accent) just right of the track's centre, the plain track
    // beyond the thumb.
    const QPointF track = exposure->mapToScene(QPointF(0, exposure->height() - 24 + 9));
    const double centre = track.x() + exposure->width() / 2;
    ok = pixel_is(shot, QPoint(int(centre + 3), int(track.y())), QColor(0xee, 0xb0, 0x4f), "exposure fill") && ok;
    ok = pixel_is(shot, QPoint(int(track.x() + exposure->width() - 20), int(track.y())), QColor(0x3a, 0x3a, 0x33),
                  "plain track") && ok;

    window->setProperty("subjects", false);
    settle();
    ok = window->grabWindow().save(out.filePath(QStringLiteral("develop-gallery-dimmed.png"))) && ok;
    return ok ? 0 : 1;
}
