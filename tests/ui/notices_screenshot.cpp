// Whole window under Xvfb with every notice over the canvas at once: the colour-profile banner,
// a RAW-engine notice, a status message, "Displaying original" and the clipping legend, saved as
// a PNG to look at, with the pills' tops checked.
// Usage: notices_screenshot <out.png>
#include "app/startup/qt_gpu.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/main_window.hpp"
#include "engine/context.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include <cstdio>

// Returns 0 only if the picture was saved and every pill stands at its expected top, 2 for wrong
// arguments and 1 for any other failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: notices_screenshot <out.png>\n");
        return 2;
    }
    auto gpu = irisel::request_gpu();
    if (!gpu) {
        std::fprintf(stderr, "no GPU\n");
        return 1;
    }
    vantrel::startup::select_qt_backend(true);
    // Qt sees only the program name, so the output path isn't taken for one of its options.
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    auto shared = vantrel::startup::SharedGpu::create(*gpu);
    if (!shared) {
        std::fprintf(stderr, "%s\n", shared.error().c_str());
        return 1;
    }
    // The hook holds shared by reference, so shared has to stay alive as long as windows may call
    // it.
    vantrel::ui::MainWindowRoot::set_attributes_hook([&](QQuickWindow& w) { (*shared)->apply(w); });
    QQmlEngine engine;
    auto made = vantrel::ui::make_main_window(engine);
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    using namespace vantrel::ui::globals;
    // The pointer is owned here and deleted by hand at the end, while the engine still exists.
    vantrel::ui::MainWindowRoot& window = *made.value();
    window.set_photo_name(QStringLiteral("DSCF0042.RAF"));
    window.set_photo_stem(QStringLiteral("DSCF0042"));
    window.set_editor_showing(true);
    window.set_photo_state(3);
    auto& film = UiGlobals::of(engine).get<FilmState>();
    film.set_vendor_name(QStringLiteral("Fujifilm"));
    film.set_luts_missing(true);
    auto& editor = UiGlobals::of(engine).get<EditorState>();
    editor.set_raw_engine_notice(QStringLiteral(
        "Edited with Apple's RAW engine, which isn't available here: shown with Brisco's. Colours may differ slightly."));
    editor.set_status_text(QStringLiteral("Copied the settings of DSCF0041.RAF"));
    editor.write_show_original(true);
    editor.write_show_clipping(true);
    window.show();

    // Starts as a failure, so leaving the event loop before the timer has run is not reported as
    // success.
    int status = 1;
    // The delay lets the event loop show the window and lay out the notices before the grab; the
    // tops are read only after that.
    QTimer::singleShot(800, &app, [&] {
        const QImage image = window.grabWindow();
        if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "could not grab or save the window\n");
            app.exit(1);
            return;
        }
        status = 0;
        const char* names[] = {"colour_profile_banner", "raw_notice_toast", "status_toast", "original_toast",
                               "clipping_legend"};
        // Each pill stands 42 below the one before: 18, 60, 102 and so on, which holds only while
        // all five are shown.
        const double tops[] = {18, 60, 102, 144, 186};
        for (int i = 0; i < 5; ++i) {
            auto* pill = window.findChild<QQuickItem*>(QString::fromLatin1(names[i]));
            // The place is that of the pill's parent item; a pill that isn't found gives -1, which
            // matches no expected top.
            const double y = pill ? pill->parentItem()->y() : -1;
            std::printf("%s at y %g (expected %g)\n", names[i], y, tops[i]);
            if (y != tops[i]) status = 1;
        }
        app.exit(status);
    });
    app.exec();
    delete &window;
    return status;
}
