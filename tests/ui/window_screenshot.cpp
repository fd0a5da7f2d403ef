// Whole-window check under Xvfb: the main window on the engine's GPU with a photo ready, saved
// as a PNG, and the develop panel's box at its place in the window's picture.
// With a second path, also the develop canvas with no photo open and a failed open's notice;
// with a third, the photo again with the history panel open over a long history.
// Usage: window_screenshot <out.png> [empty.png [history.png]]
#include "app/startup/qt_gpu.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/main_window.hpp"
#include "engine/context.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include <algorithm>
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

// What the history writer would publish: `count` steps, newest first, the top `undone` of them
// undone.
void show_history(vantrel::ui::globals::HistoryState& history, int count, int undone) {
    static const char* const labels[] = {"Exposure", "Contrast", "Highlights", "Shadows", "White balance",
                                         "Vibrance", "Tone curve", "Crop", "Colour mixer", "Sharpening"};
    static const char* const ages[] = {"now", "2 min", "5 min", "12 min", "40 min", "1 h", "3 h", "1 d"};
    QVariantList rows;
    for (int i = 0; i < count; ++i) {
        const bool first = i == count - 1;
        rows.append(QVariantMap{{QStringLiteral("label"), QString::fromLatin1(first ? "Opened" : labels[i % 10])},
                                {QStringLiteral("age"), QString::fromLatin1(ages[std::min(i / 3, 7)])},
                                {QStringLiteral("first_step"), first},
                                {QStringLiteral("undone"), i < undone}});
    }
    history.steps()->set_rows(rows);
    history.set_current_step(undone);
    history.set_can_undo(undone < count - 1);
    history.set_can_redo(undone > 0);
    history.set_available(true);
    history.set_panel_open(true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: window_screenshot <out.png> [empty.png [history.png]]\n");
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
    // What the renderer would publish: the navigator's miniature frame and the shooting row.
    auto& editor = vantrel::ui::globals::UiGlobals::of(engine).get<vantrel::ui::globals::EditorState>();
    editor.set_navigator_visible(true);
    editor.set_navigator_width(200);
    editor.set_navigator_height(133);
    editor.set_navigator_view_x(40);
    editor.set_navigator_view_y(30);
    editor.set_navigator_view_width(100);
    editor.set_navigator_view_height(66);
    editor.shooting_info()->set_rows({QStringLiteral("ISO 200"), QStringLiteral("35 mm"), QStringLiteral("ƒ/2.8"),
                                      QStringLiteral("1/250 s"), QStringLiteral("\u22120.7 EV")});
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
        // Down its left margin, beside the sections.
        ok &= check(image, box_x + 6, box_y + 300, QColor(0x16, 0x16, 0x14), 2, "panel box");
        // Its 1 px border, #3a3a33.
        ok &= check(image, box_x, box_y + 100, QColor(0x3a, 0x3a, 0x33), 3, "panel border");
        // The canvas beside the panel: the canvas's own background.
        ok &= check(image, 600, 400, QColor(0x0a, 0x0a, 0x09), 2, "canvas");
        status = ok ? 0 : 1;
        if (argc == 2) {
            app.exit(status);
            return;
        }
        window.set_photo_state(0);
        window.set_editor_showing(true);
        window.set_open_error(QStringLiteral("Couldn't open DSCF0042.RAF: the file ends early"));
        QTimer::singleShot(500, &app, [&] {
            if (!window.grabWindow().save(QString::fromLocal8Bit(argv[2]))) status = 1;
            if (argc == 3) {
                app.exit(status);
                return;
            }
            window.set_open_error(QString());
            window.set_photo_state(3);
            show_history(vantrel::ui::globals::UiGlobals::of(engine).get<vantrel::ui::globals::HistoryState>(), 24, 2);
            QTimer::singleShot(500, &app, [&] {
                const QImage history = window.grabWindow();
                if (history.isNull() || !history.save(QString::fromLocal8Bit(argv[3]))) status = 1;
                auto* panel = window.findChild<QQuickItem*>(QStringLiteral("history_panel"));
                if (!panel) {
                    std::fprintf(stderr, "no history panel\n");
                    status = 1;
                } else {
                    const QPointF at = panel->mapToScene({0, 0});
                    const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y());
                    std::printf("history panel at (%d, %d), %gx%g\n", x, y, panel->width(), panel->height());
                    bool ok = panel->width() == 260 && panel->y() == 133 + 24;
                    // The frame between the title and the buttons: #171715 at 0.82 over the
                    // shadowed canvas.
                    ok &= check(history, x + 110, y + 20, QColor(0x14, 0x14, 0x12), 3, "history frame");
                    // The current row (third from the top) on the accent at 16 %.
                    ok &= check(history, x + 200, y + 40 + 2 * 30 + 14, QColor(0x3a, 0x2f, 0x1e), 8, "current row");
                    if (!ok) status = 1;
                }
                app.exit(status);
            });
        });
    });
    app.exec();
    delete &window;
    return status;
}
