#pragma once
// Edit files whose masks carry fills, for the probe to run through `tavik apply -e` on a small
// photo: honest fills of every size, a fill whose stream goes on after its last row, fills that
// claim more rows than they hold, and edits whose fills together pass what an edit may decode.
#include <string>
#include <vector>

namespace edit_fill_cases {

struct Edit {
    std::string name;
    std::string text;
    bool refused;  // what the edit should get: refused, or rendered
};

// The first is the empty edit: the photo's own render, which the others are measured against.
std::vector<Edit> edits();

}  // namespace edit_fill_cases
