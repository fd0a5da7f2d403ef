#pragma once
// Library rows for the photo cell's QML tests, with thumbnails made in memory: rows written into
// the engine's LibraryState.grid_items as the library writes them.
#include <QObject>
#include <QVariantList>

namespace vantrel::tests {

class PhotoRows : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Each row is a library row without its image; a "picture": [width, height] entry becomes a
    // thumbnail of that size (a plain colour), which a 0 × 0 size leaves empty but present.
    Q_INVOKABLE void set_rows(const QVariantList& rows);
};

}  // namespace vantrel::tests
