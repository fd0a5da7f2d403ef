#pragma once
// Thumbnails leave the pipeline as UI images that share the worker's pixel buffer: the buffer
// moves into the image and is freed with its last copy.
#include <QImage>

#include "engine/image.hpp"

namespace vantrel::library::thumbnails {

// RGBA8888 over the image's own samples, without a copy.
QImage to_qimage(irisel::RgbaImage8 image);

}  // namespace vantrel::library::thumbnails
