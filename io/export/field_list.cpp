/*
 * Sets one field so that its tag occurs exactly once afterwards; a replaced field moves to the end
 * of the list.
 */
#include "io/export/field_list.hpp"

#include <algorithm>

namespace vantrel_io::metadata {

void set_field(FieldList& fields, std::uint16_t number, exif::Context context, exif::Value value) {
    const exif::Tag tag{context, number};
    std::erase_if(fields, [&](const exif::Field& f) { return f.tag == tag; });
    fields.push_back(exif::Field{tag, exif::In::primary, std::move(value)});
}

}  // namespace vantrel_io::metadata
