#include "store/catalog/history_form.hpp"

#include <nlohmann/json.hpp>

namespace vantrel_store::catalog {

base::Result<StoredHistory> history_from_json(std::string_view text) {
    if (!nlohmann::json::accept(text.begin(), text.end())) return base::fail("not a JSON text");
    return StoredHistory{std::string(text)};
}

std::string history_to_json(const StoredHistory& history) { return history.json; }

StoredHistory trimmed_history(const StoredHistory& history, std::size_t) { return history; }

}  // namespace vantrel_store::catalog
