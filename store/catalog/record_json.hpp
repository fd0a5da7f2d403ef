#pragma once
// The compact JSON form of a Record used by journal lines.
#include "base/error.hpp"
#include "store/catalog/record.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace vantrel_store::catalog {

// {"fingerprint":...,"file_name":...,"path":...,"updated_at":...,"edit":...} with no white space.
std::string record_to_json(const Record& record);
// The same appended to `out`, and its size beforehand, so that a line can be made at its size.
void append_record_json(std::string& out, const Record& record);
std::size_t record_json_size(const Record& record);
// The same text handed to `take` in pieces: a large edit's is never held whole beside it.
void record_json_pieces(const Record& record, const std::function<void(std::string_view)>& take);

// Reads that form strictly: each of the five keys exactly once in any order (unknown keys are
// skipped), or an array of the five values in key order; only white space may follow.
base::Result<Record> record_from_json(std::string_view text);
// The same of the JSON in `text` from `offset` on, whose edit is decoded in the room of `text`,
// which becomes it: a large edit is taken out of its line without a copy beside it. `text` is
// left as it was when the record doesn't read.
base::Result<Record> record_from_json_in(std::string& text, std::size_t offset);

// Appends `text` as a JSON string literal (quotes included), of `json_string_size` bytes.
void append_json_string(std::string& out, std::string_view text);
std::size_t json_string_size(std::string_view text);

}  // namespace vantrel_store::catalog
