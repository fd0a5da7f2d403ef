#pragma once
// A watermark drawn as a picture for the export previews, by io's watermark rendering, and the
// copy of rendered rows into a picture the dialog shows.
#include "base/error.hpp"
#include "records/options/export_options.hpp"

#include <QImage>

#include <cstdint>
#include <utility>
#include <vector>

namespace vantrel::editor::export_dialog {

struct WatermarkPicture {
    QImage image;  // empty: no watermark to draw
    float aspect = 1;
    bool graphic = false;
    bool vertical = false;  // a vertical text, its picture turned as the export draws it
};

// The picture of a watermark, 640 px on its long side; empty for no watermark or a text that
// lays out to nothing; the error for a graphic that can't be read.
base::Result<WatermarkPicture> watermark_picture(const vantrel_core::options::Watermark& mark);

// A copy of 8-bit RGBA rows (straight alpha) as a picture; empty when the rows are short.
QImage picture_of(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba);

// A watermark preview's size for its aspect: 640 on the long side, the other at least 1.
std::pair<std::uint32_t, std::uint32_t> preview_size(float aspect);

}  // namespace vantrel::editor::export_dialog
