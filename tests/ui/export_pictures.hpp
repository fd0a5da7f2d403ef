#pragma once
// The export dialog's pictures for its QML tests: photo rows with thumbnails made in memory, the
// single photo's preview, a text watermark drawn by io's watermark rendering, and a stand-in for
// the editor's remove handler that rebuilds the rows as the editor does.
#include <QObject>
#include <QVariantList>

namespace vantrel::tests {

class ExportPictures : public QObject {
    Q_OBJECT
    // The indexes the remove callback was called with, in order.
    Q_PROPERTY(QVariantList removed READ removed NOTIFY removed_changed)

public:
    using QObject::QObject;

    // Each row {name, picture: [width, height]} becomes {thumbnail, name}; a 0 × 0 picture (or
    // none) leaves the thumbnail empty.
    Q_INVOKABLE void set_photos(const QVariantList& rows);
    // Answers DialogsState.remove_export_photo: records the index and, when it is within the
    // list, writes the rows without it and the new count.
    Q_INVOKABLE void serve_remove();
    // DialogsState.export_preview: a plain picture of that size (0 × 0: empty).
    Q_INVOKABLE void set_preview(int width, int height);
    // The text watermark drawn by io's rendering in the built-in typeface; an empty text clears it.
    Q_INVOKABLE bool set_text_watermark(const QString& text);
    // A graphic watermark of that size (a plain picture).
    Q_INVOKABLE void set_graphic_watermark(int width, int height);

    QVariantList removed() const { return removed_; }

Q_SIGNALS:
    void removed_changed();

private:
    QVariantList removed_;
};

}  // namespace vantrel::tests
