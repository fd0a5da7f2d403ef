/*
 * Derives a slot's display status and flattens a grid row into a string-keyed variant map, with
 * the status stored as its integer value.
 */
#include "app/library/model/thumbnail_item.hpp"

#include <QVariantMap>

namespace vantrel::library {

// The first match wins: a slot with an image is Ready even when `failed` or `in_photo_library` is
// also set, and Pending is what remains.
ThumbnailStatus status_of(const ThumbnailSlot& slot) {
    if (slot.image) return ThumbnailStatus::Ready;
    if (slot.failed) return ThumbnailStatus::Failed;
    if (slot.in_photo_library) return ThumbnailStatus::InPhotoLibrary;
    return ThumbnailStatus::Pending;
}

QVariant ThumbnailItem::to_row() const {
    QVariantMap row;
    row.insert(QStringLiteral("name"), QString::fromStdString(name));
    row.insert(QStringLiteral("image"), QVariant::fromValue(image));
    row.insert(QStringLiteral("flag"), flag);
    row.insert(QStringLiteral("rating"), rating);
    row.insert(QStringLiteral("status"), static_cast<int>(status));
    row.insert(QStringLiteral("in_photo_library"), in_photo_library);
    row.insert(QStringLiteral("edited"), edited);
    row.insert(QStringLiteral("is_raw"), is_raw);
    row.insert(QStringLiteral("selected"), selected);
    return row;
}

}  // namespace vantrel::library
