/*
 * Puts a QImage around the worker's RGBA samples, with rows of width times 4 bytes and no padding.
 */
#include "app/library/thumbnails/qt_image.hpp"

#include <cstdint>
#include <vector>

namespace vantrel::library::thumbnails {

QImage to_qimage(irisel::RgbaImage8 image) {
    // On the heap, since the cleanup function needs the vector's address after this call.
    auto* samples = new std::vector<std::uint8_t>(std::move(image.samples));
    return QImage(samples->data(), static_cast<int>(image.width), static_cast<int>(image.height),
                  static_cast<qsizetype>(image.width) * 4, QImage::Format_RGBA8888,
                  [](void* owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); }, samples);
}

}  // namespace vantrel::library::thumbnails
