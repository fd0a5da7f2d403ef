// Saves the X display's root window as a PNG: a look at what a program under Xvfb shows.
// Usage: vantrel_root_screenshot <out.png> [x,y...]   (prints the colour at each point)
#include "ui/x_display.hpp"

#include <QColor>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out.png> [x,y...]\n", argv[0]);
        return 2;
    }
    vantrel::tests::XDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "can't connect to the display\n");
        return 1;
    }
    // VANTREL_SCREENSHOT_WINDOW names a top-level window to take instead of the root.
    QImage image = display.screenshot();
    if (const char* name = std::getenv("VANTREL_SCREENSHOT_WINDOW")) {
        if (auto window = display.find_window(name)) image = display.window_pixels(*window);
    }
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "can't take or save the screenshot\n");
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        int x = 0, y = 0;
        if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || !image.valid(x, y)) continue;
        std::printf("%d,%d %s\n", x, y, QColor(image.pixel(x, y)).name().toLocal8Bit().constData());
    }
    return 0;
}
