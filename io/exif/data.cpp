/*
 * Finds a field by searching the list in order: the first match wins, and null means none.
 */
#include "io/exif/data.hpp"

#include <algorithm>

namespace vantrel_io::exif {

const Field* ExifData::get(Tag tag, In ifd) const {
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [&](const Field& f) { return f.tag == tag && f.ifd == ifd; });
    return it == fields_.end() ? nullptr : &*it;
}

}  // namespace vantrel_io::exif
