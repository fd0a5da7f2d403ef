#pragma once
// The journal holds every edit saved since the catalog was last opened, in order, and the history
// journal every history kept meanwhile. An edit saved without its history (a rating set in the
// library, an import, a photo folder's newer edit) is a step of no history: one is made for it
// from the journal's edits, one step per saved edit newer than the photo's stored history.
#include "base/error.hpp"
#include "store/catalog/marks.hpp"
#include "store/catalog/record.hpp"
#include "store/sqlite.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vantrel_store::catalog {

// Where each photo's usable lines are in the journal, in file order: the edits are read back one
// at a time, so that no more than a line is held however large the journal is.
using JournalIndex = std::map<std::string, std::vector<std::uint64_t>>;
// A change of marks names many photos in one line without their edits. A photo with no other
// line holds, by the end of the journal, the edit the marks went onto with the marks of its
// last change: the marks it had before its first change are what its first step needs.
using MarksBefore = std::map<std::string, Marks, std::less<>>;

// Adds a step for each of the journal's edits that is newer than its photo's stored history and
// differs from the step before; a photo without a history gets one when the journal holds more
// than one of its edits. The number of histories changed.
base::Result<std::uint64_t> add_journal_steps(sqlite::Connection& connection, const std::filesystem::path& journal,
                                              const JournalIndex& index, const MarksBefore& marks_before = {});

}  // namespace vantrel_store::catalog
