/*
 * Turns each test row's requested picture size into a filled QImage and passes the finished list
 * to the grid model of the engine that is this object's parent.
 */
#include "ui/photo_rows.hpp"

#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QVariantMap>

namespace vantrel::tests {

void PhotoRows::set_rows(const QVariantList& rows) {
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (!engine) qFatal("PhotoRows needs its engine as parent");
    QVariantList out;
    for (const QVariant& value : rows) {
        QVariantMap row = value.toMap();
        // take() also removes the key, so the grid's row carries "image" but no "picture".
        const QVariantList size = row.take(QStringLiteral("picture")).toList();
        QImage image;
        // Without exactly two numbers the image stays null, yet is still inserted below.
        if (size.size() == 2) {
            image = QImage(size[0].toInt(), size[1].toInt(), QImage::Format_RGB32);
            // QImage leaves new pixels uninitialised.
            image.fill(QColor(70, 120, 200));
        }
        row.insert(QStringLiteral("image"), QVariant::fromValue(image));
        out << row;
    }
    ui::globals::UiGlobals::of(*engine).get<ui::globals::LibraryState>().grid_items()->set_rows(out);
}

}  // namespace vantrel::tests
