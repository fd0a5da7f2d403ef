// Shows the LIGHT, COLOR, CURVE and COLOR MIXER sections in a real window (under Xvfb in the tests)
// and saves <out>/develop-sections.png and, with the white-balance list open,
// <out>/develop-sections-popup.png. Checks a few pixels and exits non-zero when one is off.
// Usage: vantrel_develop_sections_gallery <out folder>
#include "ui/gallery_main.hpp"

#include <QMetaObject>
#include <QQuickItem>

int main(int argc, char** argv) {
    using namespace vantrel::tests;
    return gallery_main(argc, argv, QStringLiteral(VANTREL_DEVELOP_SECTIONS_GALLERY_QML),
                        [](QQuickWindow& window, const QDir& out) {
        auto* colour = window.findChild<QQuickItem*>(QStringLiteral("color"));
        auto* face = window.findChild<QQuickItem*>(QStringLiteral("white_balance_face"));
        auto* editor = window.findChild<QQuickItem*>(QStringLiteral("tone_curve_editor"));
        if (!colour || !face || !editor) return false;
        settle_gallery(window);
        const QImage shot = window.grabWindow();
        bool ok = save_shot(shot, out, QStringLiteral("develop-sections.png"));
        // The curve editor's background inside its frame, and the armed picker's fill.
        ok = pixel_is(shot, editor->mapToScene(QPointF(3, editor->height() / 2 + 7)), QColor(0x10, 0x10, 0x0e),
                      "curve editor background") && ok;
        auto* picker = window.findChild<QQuickItem*>(QStringLiteral("picker_button"));
        ok = picker && pixel_is(shot, picker->mapToScene(QPointF(3, 15)), QColor(0x22, 0x22, 0x1e), "armed picker") && ok;

        QMetaObject::invokeMethod(colour, "open_popup");
        settle_gallery(window);
        const QImage open = window.grabWindow();
        ok = save_shot(open, out, QStringLiteral("develop-sections-popup.png")) && ok;
        auto* card = window.findChild<QQuickItem*>(QStringLiteral("card"));
        ok = card && card->height() == 287 && ok;
        ok = card && pixel_is(open, card->mapToScene(QPointF(card->width() / 2, 4 + 3 * 30 + 2)),
                              QColor(0x1a, 0x1a, 0x17), "popup card") && ok;
        return ok;
    });
}
