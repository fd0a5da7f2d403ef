#include "records/image/png_rows.hpp"

namespace vantrel_core::image {

// libpng counts a pass's rows up to its last and then starts the next pass at row 0; after the
// last row of the last pass (7 passes interlaced, 1 otherwise) it moves past them before it reads
// on: to row `height` of pass 0, or to pass 7.
bool png_rows_all_read(png_const_structrp png, png_uint_32 height) {
    if (height == 0) return false;
    return png_get_current_pass_number(png) >= 7 || png_get_current_row_number(png) >= height;
}

}  // namespace vantrel_core::image
