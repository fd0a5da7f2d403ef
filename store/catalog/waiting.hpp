#pragma once
// An edit and history that wait to be written (the catalog couldn't take them yet), written into
// the catalog once it can, or kept in a rescue file at quit. An edit made while the photo's saved
// edit couldn't be read ("blind": the photo showed without it) never replaces a saved edit: it
// becomes the next step of that edit's history instead.
#include "records/edit/edit.hpp"
#include "store/catalog/history_form.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel_store::catalog {

struct WaitingEdit {
    std::optional<vantrel_core::edit::Edit> edit;
    std::optional<StoredHistory> history;
    bool blind = false;
};

// Writes what waits for the photo; gives a text for the user (the save's warning, or that a
// blind edit was kept beside the saved one), or the error.
base::Result<std::optional<std::string>> write_waiting(Store& store, const std::filesystem::path& photo,
                                                       const WaitingEdit& waiting);

// The rescue file's entry: the record stamped as its save would be. The store, when there is one,
// gives the fingerprint and the previous stamp; without one the photo file is hashed.
base::Result<rescue_file::Entry> rescue_entry(Store* store, const std::filesystem::path& photo,
                                              const WaitingEdit& waiting);

struct Applied {
    std::uint64_t edits = 0;  // rows changed
    std::vector<std::string> told;
};
// Writes a rescue file's entries: the newer-wins rule for edits and histories, blind edits
// beside a saved one. Stops at the first write that fails.
base::Result<Applied> apply_rescued(Store& store, const std::vector<rescue_file::Entry>& entries);

// Shows rescued entries in a catalog that can only be read, without writing anything.
void show_rescued(Catalog& catalog, const std::vector<rescue_file::Entry>& entries);

}  // namespace vantrel_store::catalog
