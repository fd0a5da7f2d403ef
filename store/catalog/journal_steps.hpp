#pragma once
// The journal holds every edit saved since the catalog was last opened, in order, while the
// photos' histories live in the database alone. When the database lost its newest pages (its
// log gone or damaged), the histories it gives back lack the steps of those edits: they are made
// again from the journal's edits, one step per saved edit.
#include "base/error.hpp"
#include "store/catalog/record.hpp"
#include "store/sqlite.hpp"

#include <cstdint>
#include <vector>

namespace vantrel_store::catalog {

// Adds a step for each of the journal's edits that is newer than its photo's stored history and
// differs from the step before; a photo without a history gets one when the journal holds more
// than one of its edits. The number of histories changed.
base::Result<std::uint64_t> add_journal_steps(sqlite::Connection& connection, const std::vector<Record>& records);

}  // namespace vantrel_store::catalog
