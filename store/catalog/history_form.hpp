#pragma once
// The stored form of a photo's undo history. The catalog keeps histories as JSON text, checked
// to read as an edit history when loaded and trimmed to a limit of steps when saved. Only these
// three functions know the form.
#include "base/error.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel_store::catalog {

struct StoredHistory {
    std::string json;
    friend bool operator==(const StoredHistory&, const StoredHistory&) = default;
};

// Fails when the text does not read as an edit history.
base::Result<StoredHistory> history_from_json(std::string_view text);
std::string history_to_json(const StoredHistory& history);
// At most `limit` steps around the current one (a limit of 0 counts as 1); an unreadable
// history is returned as it is.
StoredHistory trimmed_history(const StoredHistory& history, std::size_t limit);

}  // namespace vantrel_store::catalog
