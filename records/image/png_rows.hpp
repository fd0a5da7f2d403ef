#pragma once
// libpng, once it has made a PNG's last row, goes on inflating the image data to the end of its
// stream to see it end, however much follows: a megabyte of IDAT can hold a gigabyte of zeros
// after the rows. A reader's read callback asks this before it hands libpng more bytes; once the
// rows are all read it ends the read (png_error) and keeps them, the data after them unread.
#include <png.h>

namespace vantrel_core::image {

// Whether every row of the image, `height` rows high (0 while the header isn't read), has been
// made, in every pass of an interlaced one.
bool png_rows_all_read(png_const_structrp png, png_uint_32 height);

}  // namespace vantrel_core::image
