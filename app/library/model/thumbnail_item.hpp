#pragma once
// A photo's thumbnail as the library holds it (its slot) and one grid row as the UI gets it.
#include <QImage>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::library {

struct ThumbnailSlot {
    std::optional<QImage> image;
    std::uint64_t bytes = 0;  // 4 per pixel; meaningful only with an image
    bool failed = false;
    bool in_photo_library = false;
    bool edited = false;
};

enum class ThumbnailStatus : int { Pending = 0, Ready = 1, Failed = 2, InPhotoLibrary = 3 };

ThumbnailStatus status_of(const ThumbnailSlot& slot);

struct ThumbnailItem {
    std::string name;
    QImage image;
    int flag = 0;
    int rating = 0;
    ThumbnailStatus status = ThumbnailStatus::Pending;
    bool in_photo_library = false;
    bool edited = false;
    bool is_raw = false;
    bool selected = false;

    // The row as the grid model holds it: a map with one entry per field (status as a number).
    QVariant to_row() const;
};

}  // namespace vantrel::library
