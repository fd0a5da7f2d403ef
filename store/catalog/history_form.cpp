/*
 * Holds an undo history as the JSON text it came in, parsing it through `EditHistory` only to
 * check or shorten it.
 */
#include "store/catalog/history_form.hpp"

#include "records/edit/history/edit_history.hpp"

namespace vantrel_store::catalog {

using vantrel_core::edit::EditHistory;

base::Result<StoredHistory> history_from_json(std::string_view text) {
    if (!EditHistory::from_json(text)) return base::fail("not an edit history");
    return StoredHistory{std::string(text)};
}

std::string history_to_json(const StoredHistory& history) { return history.json; }

StoredHistory trimmed_history(const StoredHistory& history, std::size_t limit) {
    auto read = EditHistory::from_json(history.json);
    // Within the limit the stored text is returned untouched, not written anew from the parsed
    // steps.
    if (!read || read->steps().size() <= std::max<std::size_t>(limit, 1)) return history;
    read->trim(limit);
    return StoredHistory{read->to_json()};
}

}  // namespace vantrel_store::catalog
