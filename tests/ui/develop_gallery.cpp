// Shows the develop controls in a real window (under Xvfb in the tests) and saves two screenshots:
// <out>/develop-gallery.png (subject tiles offered) and <out>/develop-gallery-dimmed.png (drawn
// tiles only, none can be added). Checks a few pixels and exits non-zero when one is off.
// Usage: vantrel_develop_gallery <out folder>
#include "ui/gallery_main.hpp"

#include <QQuickItem>

int main(int argc, char** argv) {
    using namespace vantrel::tests;
    return gallery_main(argc, argv, QStringLiteral(VANTREL_DEVELOP_GALLERY_QML), [](QQuickWindow& window, const QDir& out) {
        auto* exposure = window.findChild<QQuickItem*>(QStringLiteral("exposure"));
        if (!exposure) return false;
        settle_gallery(window);
        const QImage shot = window.grabWindow();
        bool ok = save_shot(shot, out, QStringLiteral("develop-gallery.png"));
        // Exposure at +0.35 EV: the fill (dark accent) just right of the track's centre, the
        // plain track beyond the thumb.
        const QPointF track = exposure->mapToScene(QPointF(0, exposure->height() - 24 + 9));
        const double centre = track.x() + exposure->width() / 2;
        ok = pixel_is(shot, QPoint(int(centre + 3), int(track.y())), QColor(0xee, 0xb0, 0x4f), "exposure fill") && ok;
        ok = pixel_is(shot, QPoint(int(track.x() + exposure->width() - 20), int(track.y())),
                      QColor(0x3a, 0x3a, 0x33), "plain track") && ok;

        window.setProperty("subjects", false);
        settle_gallery(window);
        return save_shot(window.grabWindow(), out, QStringLiteral("develop-gallery-dimmed.png")) && ok;
    });
}
