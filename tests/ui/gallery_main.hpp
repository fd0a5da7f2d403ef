#pragma once
// The common part of the gallery programs: a QML window of test widgets shown with Qt's software
// renderer (under Xvfb in the tests), and screenshots of it saved into an output folder.
#include "app/ui/qml_engine.hpp"
#include "app/ui/resources/resources.hpp"
#include "support/deadline.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <functional>

namespace vantrel::tests {

// Runs the event loop for `ms` milliseconds.
inline void run_events_for(int ms) {
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

// Lets the window show and its bound animations run out before a picture is taken: the window is
// exposed, 400 ms have passed, and two pictures 200 ms apart are the same. A loaded machine
// exposes the window late and draws the animations' frames late, so the wait follows the window
// (up to 20 s, stretched for loaded machines) rather than the clock.
inline void settle_gallery(QQuickWindow& window) {
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = test_support::stretched_ms(20000);
    while (!window.isExposed() && clock.elapsed() < limit) run_events_for(20);
    run_events_for(400);
    QImage before = window.grabWindow();
    while (clock.elapsed() < limit) {
        run_events_for(200);
        QImage now = window.grabWindow();
        if (!now.isNull() && now == before) return;
        before = std::move(now);
    }
}

// Saves the window's picture as <out>/<name>; false (with a message) when it can't.
inline bool save_shot(const QImage& shot, const QDir& out, const QString& name) {
    if (shot.save(out.filePath(name))) return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(out.filePath(name)));
    return false;
}

// Whether the picture's pixel at `at` is `expected`; says which and what it found when not.
inline bool pixel_is(const QImage& shot, QPointF at, QColor expected, const char* what) {
    const QColor seen = shot.pixelColor(at.toPoint());
    if (seen == expected) return true;
    std::fprintf(stderr, "%s at (%d, %d) is %s, expected %s\n", what, int(at.x()), int(at.y()),
                 qPrintable(seen.name()), qPrintable(expected.name()));
    return false;
}

// Usage: <program> <out folder>. Loads `qml` and hands its window and the folder to `shoot`,
// which answers whether every check held; the exit status follows.
inline int gallery_main(int argc, char** argv, const QString& qml,
                        const std::function<bool(QQuickWindow&, const QDir&)>& shoot) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out folder>\n", argv[0]);
        return 2;
    }
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    ui::resources::register_fonts();
    QQmlApplicationEngine engine;
    ui::prepare_engine(engine);
    engine.load(QUrl::fromLocalFile(qml));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return 1;
    return shoot(*window, QDir(QString::fromLocal8Bit(argv[1]))) ? 0 : 1;
}

}  // namespace vantrel::tests
