// Whole-window look at the library screen under Xvfb: the locations panel with its groups, an
// expanded folder, a memory card being ejected and a removable drive, both footer progress lines,
// and the status bar with its badge. Saves the window as a PNG and checks a few pixels.
// Usage: library_screenshot <out.png>
#include "app/startup/qt_gpu.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/keymap_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/main_window.hpp"
#include "engine/context.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QTimer>

#include <cstdio>

namespace {

// Builds the real main window on a GPU shared with Qt, fills its global state with made-up
// locations and progress, and grabs it once the event loop has run for a while. The grab is saved
// first and then sampled at a few points, so the picture is there to look at even when a colour is
// off. The state is written before the window is shown, and the sample points depend on the order
// of the rows given to the panel.
bool check(const QImage& image, int x, int y, QRgb expected, const char* what) {
    const QRgb actual = image.pixel(x, y);
    // Each channel may differ by up to 2 either way: an expected 0x14, which is 20, accepts 18 to
    // 22.
    const bool ok = std::abs(qRed(actual) - qRed(expected)) <= 2 && std::abs(qGreen(actual) - qGreen(expected)) <= 2 &&
                    std::abs(qBlue(actual) - qBlue(expected)) <= 2;
    std::printf("%s at (%d, %d): #%06x, expected #%06x%s\n", what, x, y, actual & 0xffffff, expected & 0xffffff,
                ok ? "" : "  <-- wrong");
    return ok;
}

// Fills in every key with a plain default, so callers overwrite just the flags that make their row
// special. The count is passed as text, and an empty one stands for a row without a number.
QVariantMap row(const char* name, int depth, int icon, const char* count, bool header = false) {
    return {{"count", QString::fromUtf8(count)}, {"name", QString::fromUtf8(name)}, {"label", QString()},
            {"depth", depth}, {"icon", icon}, {"is_open", false}, {"ejectable", false}, {"ejecting", false},
            {"expandable", false}, {"expanded", false}, {"is_header", header}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: library_screenshot <out.png>\n");
        // Wrong usage returns 2, which sets it apart from the 1 returned for a failed setup or a
        // wrong pixel.
        return 2;
    }
    auto gpu = irisel::request_gpu();
    if (!gpu) {
        std::fprintf(stderr, "no GPU\n");
        return 1;
    }
    // Comes before the application and the first window, since Qt Quick settles its graphics API
    // when it sets up its first window.
    vantrel::startup::select_qt_backend(true);
    // Qt sees just the program name, so the output path is not read as a Qt option.
    // QGuiApplication keeps a reference to this variable, which therefore has to outlive it.
    int qt_argc = 1;
    QGuiApplication app(qt_argc, argv);
    auto shared = vantrel::startup::SharedGpu::create(*gpu);
    if (!shared) {
        std::fprintf(stderr, "%s\n", shared.error().c_str());
        return 1;
    }
    // Installed before the window is made, so that it is in place during construction. It captures
    // the shared GPU by reference, so that must outlive the hook's use.
    vantrel::ui::MainWindowRoot::set_attributes_hook([&](QQuickWindow& w) { (*shared)->apply(w); });
    QQmlEngine engine;
    auto made = vantrel::ui::make_main_window(engine);
    if (!made) {
        std::fprintf(stderr, "%s\n", made.error().c_str());
        return 1;
    }
    using namespace vantrel::ui::globals;
    vantrel::ui::MainWindowRoot& window = *made.value();
    // Taken from the same engine that made the window, so values set here are the ones its QML
    // reads.
    auto& globals = UiGlobals::of(engine);
    auto& library = globals.get<LibraryState>();

    auto pictures = row("Pictures", 0, 4, "");
    pictures["expandable"] = true;
    pictures["expanded"] = true;
    auto trips = row("Trips", 1, 0, "42");
    trips["expandable"] = true;
    trips["expanded"] = true;
    auto year = row("2024", 2, 0, "300");
    year["is_open"] = true;
    auto home = row("someone", 0, 1, "3");
    home["expandable"] = true;
    auto card = row("EOS_DIGITAL", 0, 3, "812");
    card["ejectable"] = true;
    card["ejecting"] = true;
    auto drive = row("Backup drive with a name far too long for the panel", 0, 2, "1204");
    drive["ejectable"] = true;
    auto cloud = row("Shared", 0, 5, "");
    cloud["label"] = QStringLiteral("Synced by the cloud service");
    // The list is flat; depth and order alone express the tree. "2024" must stay behind the LOCAL
    // title and four rows: its sample is at y = 48 + 50 + 27 + 4 * 29 + 2 = 243, and a row added
    // above would shift it away.
    library.locations()->set_rows({row("LOCAL", 0, 0, "", true), row("/", 0, 4, ""), home, pictures, trips, year,
                                   row("Weddings", 1, 0, "17"), row("CLOUD", 0, 0, "", true), cloud,
                                   row("REMOVABLE MEDIA", 0, 0, "", true), card, drive});
    library.set_thumbnails_total(300);
    library.set_thumbnails_done(120);
    auto& film = globals.get<FilmState>();
    film.set_vendor_name(QStringLiteral("Fujifilm"));
    film.set_download_progress(0.37f);
    film.set_downloading(true);

    window.set_show_status_bar(true);
    window.set_development_build(true);
    window.set_status_text(QStringLiteral("Opened folder 2024 (300 photos)"));
    window.set_frame_rate_text(QStringLiteral("Idle"));
    window.show();

    int status = 0;
    // Fires only once exec() runs, leaving 1.2 seconds to load and draw. The reference captures
    // hold because exec() blocks while the locals live.
    QTimer::singleShot(1200, &app, [&] {
        const QImage shot = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
            std::fprintf(stderr, "could not grab or save the window\n");
            app.exit(1);
            return;
        }
        bool ok = true;
        // &= evaluates each check even after a mismatch, so one run prints all the samples. The
        // coordinates are image pixels and fit the layout at a scale factor of 1.
        ok &= check(shot, 120, 600, qRgb(0x14, 0x14, 0x12), "locations panel");
        ok &= check(shot, 239, 400, qRgb(0x29, 0x29, 0x24), "panel border");
        // The open folder's row ("2024"): LOCAL title 26, then five 28 px rows, 1 px apart.
        ok &= check(shot, 200, 48 + 50 + 27 + 4 * 29 + 2, qRgb(0x2a, 0x2a, 0x25), "open folder's row");
        ok &= check(shot, shot.width() / 2, shot.height() - 3, qRgb(0x14, 0x14, 0x12), "status bar");
        if (!ok) status = 1;
        app.exit(status);
    });
    app.exec();
    // Deleted by hand ahead of the locals, while the engine, the shared GPU and the application
    // still exist.
    delete &window;
    return status;
}
