#pragma once
// The catalog page's work on the edit-store thread, given the thread's catalog slot (which may
// hold no catalog). No UI here: the page hands the results over itself.
#include "base/error.hpp"
#include "store/catalog/store.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrel::editor::catalog_page {

using Slot = std::optional<vantrel_store::catalog::Store>;

inline constexpr std::string_view kTarget = "vantrel::editor::catalog_page";
inline constexpr std::string_view kNotOpen = "the catalog isn't open";

// The catalog's photo count, size and newest backup, and what waits to be written into it (which
// no backup holds yet); none without a catalog.
struct Counted {
    vantrel_store::catalog::CatalogStatus status;
    vantrel_store::catalog::ChangeCount waiting;
};
std::optional<Counted> count(Slot& slot);

// A copy of the catalog at `destination` (never inside the catalog's own folder), and what waits
// to be written into the catalog, which the copy lacks.
struct BackedUp {
    std::filesystem::path path;
    vantrel_store::catalog::ChangeCount waiting;
};
base::Result<BackedUp> back_up(Slot& slot, const std::filesystem::path& destination);

// What replaces the catalog by a backup; the tests' seam for a restore that breaks half-way.
using RestoreStep = base::Result<void> (*)(Slot& slot, const std::filesystem::path& backup);

// Checks the backup, then replaces the catalog by it. When a failed restore leaves the slot
// empty, the catalog is opened again from its folder, so that later saves still land; the
// restore's error is returned either way.
base::Result<void> restore(Slot& slot, const std::filesystem::path& backup,
                           RestoreStep step = &vantrel_store::catalog::Catalog::restore_from_backup);

// Merges a folder's edits file or another catalog into this one: the edits taken and refused.
base::Result<vantrel_store::catalog::ImportOutcome> import(Slot& slot, const std::filesystem::path& file);

}  // namespace vantrel::editor::catalog_page
