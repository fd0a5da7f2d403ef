// Whole-window check under Xvfb: the main window on the engine's GPU with a photo ready, saved
// as a PNG, and the develop panel's box at its place in the window's picture.
// Usage: window_screenshot <out.png>
#include "app/startup/qt_gpu.hpp"
#include "app/ui/main_window.hpp"
#include "engine/context.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

bool near(QColor actual, QColor expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

bool check(const QImage& image, int x, int y, QColor expected, int tolerance, const char* what) {
    const QColor actual = image.pixelColor(x, y);
    const bool ok = near(actual, expected, tolerance);
    std::printf("%s at (%d, %d): %s, expected %s%s\n", what, x, y, qPrintable(actual.name()), qPrintable(expected.name()),
                ok ? "" : "  <-- wrong");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshot <out.png>\n");
        return 2;
    }
    auto gpu = irisel::request_gpu();
    if (!gpu) {
        std::fprintf(stderr, "no GPU\n");
        return 1;
    }
    vantrel::startup::select_qt_backend(true);
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    auto shared = vantrel::startup::SharedGpu::create(*gpu);
    if (!shared) {
        std::fprintf(stderr, "%s\n", shared.error().c_str());
        return 1;
    }
    vantrel::ui::MainWindowRoot::set_attributes_hook([&](QQuickWindow& w) { (*shared)->apply(w); });
    QQmlEngine engine;
    auto made = vantrel::ui::make_main_window(engine);
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    vantrel::ui::MainWindowRoot& window = *made.value();
    window.set_photo_name(QStringLiteral("DSCF0042.RAF"));
    window.set_photo_stem(QStringLiteral("DSCF0042"));
    window.set_editor_showing(true);
    window.set_photo_state(3);
    window.show();

    int status = 1;
    // A few frames after the window is exposed, grab what it draws.
    QTimer::singleShot(800, &app, [&] {
        const QImage image = window.grabWindow();
        if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "could not grab or save the window\n");
            app.exit(1);
            return;
        }
        std::printf("window %dx%d, title \"%s\"\n", image.width(), image.height(), qPrintable(window.title()));
        const int box_x = static_cast<int>(window.property("content_width").toDouble()) - 312;
        const int box_y = 48 + 12;
        bool ok = image.width() == 1360 && image.height() == 860;
        // Inside the box (one corner radius in): #171715 at alpha 0xed over the shadow and the
        // window background.
        ok &= check(image, box_x + 12, box_y + 12, QColor(0x16, 0x16, 0x14), 2, "panel box");
        ok &= check(image, box_x + 150, box_y + 300, QColor(0x16, 0x16, 0x14), 2, "panel box");
        // Its 1 px border, #3a3a33.
        ok &= check(image, box_x, box_y + 100, QColor(0x3a, 0x3a, 0x33), 3, "panel border");
        // The canvas beside the panel: the window background.
        ok &= check(image, 200, 400, QColor(0x10, 0x10, 0x0e), 1, "canvas");
        status = ok ? 0 : 1;
        app.exit(status);
    });
    app.exec();
    delete &window;
    return status;
}
