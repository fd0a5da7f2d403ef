#pragma once
#include <cstdint>
#include <string>

namespace vantrel_store::catalog {

// One photo's saved edit as the catalog keeps it: a `photos` row, a journal line, and what
// saving, importing and the folder files hand to the catalog.
struct Record {
    std::string fingerprint;
    std::string file_name;
    std::string path;
    std::int64_t updated_at = 0;  // milliseconds since the Unix epoch
    std::string edit;             // the edit's JSON text, stored and compared as it is

    friend bool operator==(const Record&, const Record&) = default;
};

}  // namespace vantrel_store::catalog
