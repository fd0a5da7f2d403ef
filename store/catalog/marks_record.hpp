#pragma once
// A change of ratings and flags on many photos as one journal line: the photos' keys and names,
// the stamp each row gets and the marks, without their edits. Written in one piece and checked
// like any line, it is taken in whole or, damaged, not at all.
// {"marks":[[fingerprint,file_name,path,updated_at,rating|null,"none"|"pick"|"reject"|null],...]}
#include "store/catalog/marks.hpp"
#include "store/catalog/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_store::catalog {

struct MarkedPhoto {
    std::string fingerprint;
    std::string file_name;
    std::string path;
    std::int64_t updated_at = 0;
    Marks marks;
};
using MarksChange = std::vector<MarkedPhoto>;

std::string marks_change_json(const MarksChange& change);
// None when the text isn't such a record (a record's line, or a damaged one).
std::optional<MarksChange> marks_change_from_json(std::string_view json);
// Whether a line's JSON is of that kind, told by its first key alone.
bool is_marks_change_json(std::string_view json);

// The photo's row with its marks set, as the change left it: none when the row is newer, or has
// them already. They are set in the row's text, the rest of it kept byte for byte.
std::optional<Record> marked_record(const std::optional<Record>& row, const MarkedPhoto& photo);

}  // namespace vantrel_store::catalog
