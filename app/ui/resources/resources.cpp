/*
 * Loads the fonts and icon images compiled into the program, all under the resource prefix
 * :/vantrel.
 */
#include "app/ui/resources/resources.hpp"

#include <QFontDatabase>
#include <QString>

namespace vantrel::ui::resources {

void register_fonts() {
    static const char* const faces[] = {"Inter-Bold", "Inter-Medium", "Inter-Regular", "Inter-SemiBold"};
    for (const char* face : faces) {
        const QString path = QStringLiteral(":/vantrel/fonts/%1.otf").arg(QLatin1String(face));
        // Font ids start at 0 and -1 reports a failed load, so one bad face ends the program here.
        if (QFontDatabase::addApplicationFont(path) < 0) qFatal("The built-in font %s was rejected", face);
    }
}

// A size without a matching file gives a null image.
QImage icon_image(int size) { return QImage(QStringLiteral(":/vantrel/icon-%1.png").arg(size)); }

QIcon icon() {
    QIcon out;
    out.addFile(QStringLiteral(":/vantrel/icon-256.png"), QSize(256, 256));
    out.addFile(QStringLiteral(":/vantrel/icon-1024.png"), QSize(1024, 1024));
    return out;
}

}  // namespace vantrel::ui::resources
