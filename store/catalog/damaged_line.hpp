#pragma once
// What a damaged line of the edit journal or of a rescue file held, as far as it can still be
// read: a record's line is one photo's edit, a line of marks lists many photos. The names still
// plain in it are taken, to be shown; damaged bytes never are.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_store::catalog {

struct DamagedLine {
    enum class Kind { record, marks, unknown };
    Kind kind = Kind::unknown;
    std::uint64_t photos = 0;  // 1 for a record's line; the photos a line of marks still lists
    bool cut_short = false;    // a line of marks that ends before its close: it held more
    std::vector<std::string> names;  // of its photos, those whose names can still be read
};
// `line` with or without its checksum.
DamagedLine read_damaged_line(std::string_view line);

// A name read out of a damaged line, when it can be shown.
std::optional<std::string> shown_name(std::string_view name);

// What the damaged lines of one file held, added up line by line.
struct DamagedHeld {
    std::uint64_t marks_lines = 0;
    std::uint64_t marks_photos = 0;  // the photos those lines list
    bool marks_cut_short = false;
    std::uint64_t unknown_lines = 0;  // lines neither a record's nor of marks
    std::uint64_t named = 0;          // photos whose names can be read, past those kept too

    // `names` keeps the first `names_kept` names.
    void add(DamagedLine line, std::vector<std::string>& names, std::size_t names_kept);
};

}  // namespace vantrel_store::catalog
