#pragma once
// What the catalog worker holds: the open catalog with the keep-edits-in-folders switch, the
// folders already warned about, and the folder files last read.
#include "records/edit/edit.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/history_form.hpp"
#include "store/catalog/outline_memo.hpp"
#include "store/catalog/write_over.hpp"
#include "store/folder_file_cache.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vantrel_store::catalog {

inline constexpr std::string_view store_log_target = "vantrel_store";

struct Catalog::Shown {
    std::optional<vantrel_core::edit::Edit> edit;
    // Why the stored edit can't be read, when it can't.
    std::optional<std::string> unreadable;
    // Read with its fills to their headers: the text it was read from, when it holds a fill.
    std::string text;
};

struct Store {
    explicit Store(Catalog catalog) : catalog(std::move(catalog)) {}

    Catalog catalog;
    bool keep_edits_in_folders = false;
    std::set<std::filesystem::path> warned_folders;
    folder_file::Cache folder_files;
    // Texts for the user that the last request left (a damaged edit taken from a backup); the
    // worker shows and empties them.
    std::vector<std::string> to_tell;
    // Photo folders' edit-file entries that can't be read, said once each (the file, the photo's
    // name in it and the entry's stamp): the texts the worker shows next, and those said.
    std::vector<std::string> unreadable_to_tell;
    std::set<std::tuple<std::filesystem::path, std::string, std::int64_t>> unreadable_told;
    // How each photo's row read, by key, at the stamp it had then.
    RowReadings readings;
    // Stored edits this build can't read, said once a photo: the texts the worker shows next,
    // and the keys said.
    std::vector<std::string> unreadable_edits_to_tell;
    std::set<std::string, std::less<>> unreadable_edits_told;
    // Newer edits read from photo folders that the catalog couldn't take (a full disk): they
    // show, and the worker keeps them waiting until it can write them.
    std::vector<std::pair<std::filesystem::path, Record>> not_written;
    // What the worker holds that the catalog doesn't yet (a full disk, a catalog held by another
    // window), counted before each job: a backup made now lacks it.
    ChangeCount waiting;
    // While many photos are written in one batch, the rows their folders' edit files take: each
    // file is written once, when the batch is in, instead of once a photo.
    std::optional<std::vector<std::pair<std::filesystem::path, Record>>> folder_records_held;
    // Outlines of large edits read to their fills' headers, while what they were read from holds.
    OutlineMemo outlines;
};

// The rows held for the photos' folders' edit files written, one write a folder, and emptied;
// the warning texts of folders whose file wasn't written (once a folder, as a save says them).
std::vector<std::string> write_held_folder_records(Store& store);

// What pasting settings needs of the edit model, handed in by the caller.
struct PasteTools {
    // Copies the chosen setting groups, in their order, from the source into the target.
    std::function<void(vantrel_core::edit::Edit& target, const vantrel_core::edit::Edit& source)> paste_groups;
    // The history with a "Paste settings" step for the pasted edit, stamped `now`; nothing when
    // the pasted edit equals the current step's (no step is added).
    std::function<std::optional<StoredHistory>(const StoredHistory& history, const vantrel_core::edit::Edit& pasted,
                                               std::int64_t now)>
        record_step;
};

// previous + 1, or now when later; saturating, so that no stored stamp can wrap it.
std::int64_t next_stamp(std::int64_t previous, std::int64_t now);

// Writes an edit's text for the photo as a save does: stamped after `previous`, the journal line
// and the row, then the folder's edit file while edits are kept with the photos. The warning
// text when the folder's file wasn't written. `reading` is how the text reads, kept for its row.
base::Result<std::optional<std::string>> save_text(Store& store, const std::filesystem::path& photo,
                                                   const std::string& fingerprint, std::int64_t previous,
                                                   std::string text, RowReading reading, std::string reason = {});

}  // namespace vantrel_store::catalog
