// Whole-window look at the chrome under Xvfb: the main window on the engine's GPU with a photo
// open, a notice over the develop panel, a batch export's card and the status bar, its rounded
// corners see-through; then maximized (square, no rounded background). Saves both as PNGs and
// checks a few pixels.
// With a third path, also the window with its in-window menu bar (for a platform without one).
// Usage: chrome_screenshot <rounded.png> <maximized.png> [menu_bar.png]
#include "app/startup/qt_gpu.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/keymap_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/main_window.hpp"
#include "engine/context.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QSurfaceFormat>
#include <QTimer>

#include <cstdio>

namespace {

bool check(const QImage& image, int x, int y, QRgb expected, const char* what) {
    const QRgb actual = image.pixel(x, y);
    const bool ok = qAlpha(actual) == qAlpha(expected) &&
                    (qAlpha(expected) == 0 || (std::abs(qRed(actual) - qRed(expected)) <= 2 &&
                                               std::abs(qGreen(actual) - qGreen(expected)) <= 2 &&
                                               std::abs(qBlue(actual) - qBlue(expected)) <= 2));
    std::printf("%s at (%d, %d): #%08x, expected #%08x%s\n", what, x, y, actual, expected, ok ? "" : "  <-- wrong");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: chrome_screenshot <rounded.png> <maximized.png> [menu_bar.png]\n");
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
    // As the program does: an alpha channel, so that the rounded corners can show through.
    vantrel::ui::MainWindowRoot::set_attributes_hook([&](QQuickWindow& w) {
        (*shared)->apply(w);
        QSurfaceFormat format = w.requestedFormat();
        format.setAlphaBufferSize(8);
        w.setFormat(format);
    });
    QQmlEngine engine;
    auto made = vantrel::ui::make_main_window(engine);
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    using namespace vantrel::ui::globals;
    vantrel::ui::MainWindowRoot& window = *made.value();
    auto& globals = UiGlobals::of(engine);
    globals.get<KeymapState>().set_window_radius(10);
    window.set_photo_name(QStringLiteral("DSCF0042.RAF"));
    window.set_photo_stem(QStringLiteral("DSCF0042"));
    window.set_editor_showing(true);
    window.set_photo_state(3);
    window.set_activity_text(QStringLiteral("Developing DSCF0042.RAF with its saved edit\u2026"));
    window.set_show_status_bar(true);
    window.set_status_text(QStringLiteral("Exporting 3 of 12 (DSCF0043.RAF)\u2026"));
    window.set_frame_rate_active(true);
    window.set_frame_rate_text(QStringLiteral("58 FPS"));
    auto& dialogs = globals.get<DialogsState>();
    dialogs.set_export_running(true);
    dialogs.set_export_progress(0.25f);
    dialogs.set_export_progress_text(QStringLiteral("3 of 12 \u00b7 DSCF0043.RAF"));
    window.show();

    int status = 0;
    QTimer::singleShot(1200, &app, [&] {
        const QImage rounded = window.grabWindow().convertToFormat(QImage::Format_ARGB32);
        if (rounded.isNull() || !rounded.save(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "could not grab or save the window\n");
            app.exit(1);
            return;
        }
        const bool alpha = window.property("alpha_channel").toBool();
        std::printf("window %dx%d, alpha channel %s\n", rounded.width(), rounded.height(), alpha ? "yes" : "no");
        bool ok = true;
        if (alpha) {
            ok &= check(rounded, 0, 0, qRgba(0, 0, 0, 0), "outside the top-left corner");
            ok &= check(rounded, rounded.width() - 1, rounded.height() - 1, qRgba(0, 0, 0, 0), "outside the bottom-right corner");
        }
        ok &= check(rounded, 5, 60, qRgb(0x0a, 0x0a, 0x09), "canvas");
        // The status bar's own background under its message.
        ok &= check(rounded, rounded.width() / 2, rounded.height() - 3, qRgb(0x14, 0x14, 0x12), "status bar");
        if (!ok) status = 1;

        globals.get<KeymapState>().set_window_radius(0);
        window.set_window_maximized(true);
        QTimer::singleShot(600, &app, [&] {
            const QImage square = window.grabWindow().convertToFormat(QImage::Format_ARGB32);
            if (square.isNull() || !square.save(QString::fromLocal8Bit(argv[2]))) status = 1;
            else if (!check(square, 0, 0, qRgb(0x14, 0x14, 0x12), "square top-left corner")) status = 1;
            if (argc == 3) {
                app.exit(status);
                return;
            }
            window.set_use_menu_bar(true);
            QTimer::singleShot(600, &app, [&] {
                const QImage menus = window.grabWindow().convertToFormat(QImage::Format_ARGB32);
                if (menus.isNull() || !menus.save(QString::fromLocal8Bit(argv[3]))) status = 1;
                // The title bar moves down under the menu bar's row.
                else if (!check(menus, 400, 40 + 30, qRgb(0x14, 0x14, 0x12), "title bar under the menu row")) status = 1;
                app.exit(status);
            });
        });
    });
    app.exec();
    delete &window;
    return status;
}
