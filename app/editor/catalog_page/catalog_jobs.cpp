/*
 * Does the counting, backup, restore and import on the catalog slot it is given. An empty slot
 * yields no count and the `kNotOpen` error from the others; failures come back as results for the
 * page to show.
 */
#include "app/editor/catalog_page/catalog_jobs.hpp"

#include "store/catalog/backups.hpp"
#include "base/log.hpp"

namespace vantrel::editor::catalog_page {
namespace {

// The store as the restore left it, or the catalog reopened from its folder with the store's
// own switch; none when that fails too.
void reopen_if_lost(Slot& slot, const std::filesystem::path& folder, bool keep_edits_in_folders) {
    if (slot) return;
    auto reopened = vantrel_store::catalog::Catalog::open(folder);
    if (!reopened) {
        base::log::error(kTarget, "The catalog couldn't be opened again after the failed restore: {}",
                         reopened.error().full());
        return;
    }
    slot.emplace(std::move(*reopened));
    // The reopened store is a new object, so the switch has to be carried over from the lost one.
    slot->keep_edits_in_folders = keep_edits_in_folders;
    base::log::warn(kTarget, "The catalog was opened again after the failed restore");
}

}  // namespace

std::optional<Counted> count(Slot& slot) {
    if (!slot) return std::nullopt;
    return Counted{slot->catalog.count_photos(), slot->waiting};
}

base::Result<BackedUp> back_up(Slot& slot, const std::filesystem::path& destination) {
    if (!slot) return base::fail(std::string(kNotOpen));
    if (auto written = vantrel_store::catalog::backups::write_backup(slot->catalog, destination); !written)
        return std::unexpected(written.error());
    return BackedUp{destination, slot->waiting};
}

base::Result<void> restore(Slot& slot, const std::filesystem::path& backup, RestoreStep step) {
    // Checked before anything else, so a backup that fails the check leaves the catalog untouched.
    if (auto checked = vantrel_store::catalog::backups::check_backup(backup); !checked) return checked;
    if (!slot) return base::fail(std::string(kNotOpen));
    // Both values are copied before the step runs, because a step that fails half-way may empty
    // the slot they are read from.
    const auto folder = slot->catalog.folder;
    const bool keep = slot->keep_edits_in_folders;
    auto restored = step(slot, backup);
    if (!restored) reopen_if_lost(slot, folder, keep);
    return restored;
}

base::Result<vantrel_store::catalog::ImportOutcome> import(Slot& slot, const std::filesystem::path& file) {
    if (!slot) return base::fail(std::string(kNotOpen));
    return slot->catalog.import_edits(file, &slot->readings);
}

}  // namespace vantrel::editor::catalog_page
