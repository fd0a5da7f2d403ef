/*
 * Fills the DialogsState of one QML engine with generated pictures for the dialog to show. The
 * methods reach that shared state through dialogs(), which needs the engine as this object's
 * parent, and draw flat colours with plain(); the text watermark comes from watermark_picture
 * instead. After serve_remove(), a removal raised through the state's callback comes back into
 * this class, which reads the rows out of the state and writes them back shortened.
 */
#include "ui/export_pictures.hpp"

#include "app/editor/export_dialog/watermark_picture.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QVariantMap>

namespace vantrel::tests {
namespace {

// The cast looks at the direct parent only; with another parent, or none, qFatal ends the run
// before the null engine is used.
ui::globals::DialogsState& dialogs(QObject* parent) {
    auto* engine = qobject_cast<QQmlEngine*>(parent);
    if (!engine) qFatal("ExportPictures needs its engine as parent");
    return ui::globals::UiGlobals::of(*engine).get<ui::globals::DialogsState>();
}

QImage plain(int width, int height, QColor colour) {
    if (width <= 0 || height <= 0) return {};
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

}  // namespace

void ExportPictures::set_photos(const QVariantList& rows) {
    QVariantList out;
    for (const QVariant& value : rows) {
        QVariantMap row = value.toMap();
        // take() also removes the key, so the finished row carries the thumbnail in place of the
        // size. Anything but two entries gives a null image.
        const QVariantList size = row.take(QStringLiteral("picture")).toList();
        const QImage image = size.size() == 2 ? plain(size[0].toInt(), size[1].toInt(), QColor(70, 120, 200)) : QImage();
        row.insert(QStringLiteral("thumbnail"), QVariant::fromValue(image));
        out << row;
    }
    auto& d = dialogs(parent());
    d.export_photos()->set_rows(out);
    d.set_export_photo_count(static_cast<int>(out.size()));
}

void ExportPictures::serve_remove() {
    dialogs(parent()).remove_export_photo_callback.install([this](int index) {
        // The index is recorded before the range check, so removed also shows calls that changed
        // no row.
        removed_ << index;
        Q_EMIT removed_changed();
        auto& d = dialogs(parent());
        QVariantList rows = d.export_photos()->rows();
        if (index < 0 || index >= rows.size()) return;
        rows.removeAt(index);
        d.export_photos()->set_rows(rows);
        d.set_export_photo_count(static_cast<int>(rows.size()));
    });
}

void ExportPictures::set_preview(int width, int height) {
    dialogs(parent()).set_export_preview(plain(width, height, QColor(200, 150, 90)));
}

bool ExportPictures::set_text_watermark(const QString& text) {
    vantrel_core::options::Watermark mark;
    mark.kind = text.isEmpty() ? vantrel_core::options::WatermarkKind::None : vantrel_core::options::WatermarkKind::Text;
    mark.text = text.toStdString();
    mark.font = "Inter";
    auto picture = editor::export_dialog::watermark_picture(mark);
    // Returning here leaves the previous watermark in the state as it was.
    if (!picture) return false;
    auto& d = dialogs(parent());
    d.set_watermark_aspect(picture->aspect);
    d.set_watermark_is_graphic(picture->graphic);
    d.set_watermark_is_vertical(picture->vertical);
    d.set_watermark_image(picture->image);
    return true;
}

void ExportPictures::set_graphic_watermark(int width, int height) {
    auto& d = dialogs(parent());
    // 400 × 100 gives 4; a height of 0 or less gives 0 instead of a division by zero.
    d.set_watermark_aspect(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f);
    d.set_watermark_is_graphic(true);
    d.set_watermark_is_vertical(false);
    d.set_watermark_image(plain(width, height, QColor(255, 255, 255)));
}

}  // namespace vantrel::tests
