// Shows the widget gallery in a real window (under Xvfb in the tests) and saves a screenshot in
// each palette: <out>/gallery-srgb.png and <out>/gallery-display-p3.png. Checks a few pixels that
// must follow the palette and exits non-zero when one is off.
// Usage: vantrel_widget_gallery <out folder>
#include "ui/gallery_main.hpp"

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
    return vantrel::tests::gallery_main(argc, argv, QStringLiteral(VANTREL_GALLERY_QML), [](QQuickWindow& window, const QDir& out) {
        bool ok = true;
        for (const bool p3 : {false, true}) {
            window.setProperty("display_p3", p3);
            vantrel::tests::settle_gallery(window);
            const QImage shot = window.grabWindow();
            ok = vantrel::tests::save_shot(shot, out, p3 ? QStringLiteral("gallery-display-p3.png")
                                                         : QStringLiteral("gallery-srgb.png")) && ok;
            ok = accent_face_is(shot, p3 ? QColor(0xe5, 0xb3, 0x60) : QColor(0xee, 0xb0, 0x4f)) && ok;
        }
        return ok;
    });
}
