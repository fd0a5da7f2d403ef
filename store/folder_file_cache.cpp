/*
 * Keeps a few parsed folder files and uses one stat to tell whether a kept one still matches the
 * disk. merge_records goes through read first, changes the kept file, writes it and keeps it again
 * under the new version's identity, so the next read needs no parse. Nothing here locks, so calls
 * on one Cache must not overlap.
 */
#include "store/folder_file_cache.hpp"

#include <algorithm>

namespace vantrel_store::folder_file {

// Dropping the folder's old slot first leaves it at most one; a fifth folder pushes out the slot
// at the back.
void Cache::keep(std::filesystem::path folder, file_io::FileIdentity identity, std::shared_ptr<FolderFile> file) {
    std::erase_if(slots_, [&](const Slot& s) { return s.folder == folder; });
    slots_.push_front(Slot{std::move(folder), identity, std::move(file)});
    if (slots_.size() > capacity) slots_.pop_back();
}

base::Result<std::shared_ptr<const FolderFile>> Cache::read(const std::filesystem::path& folder) {
    if (const auto identity = regular_file_identity(folder)) {
        for (const auto& slot : slots_)
            if (slot.folder == folder && slot.identity == *identity) return slot.file;
    }
    auto versioned = read_versioned(folder);
    if (!versioned) return std::unexpected(versioned.error());
    if (!*versioned) {
        // Without this, merge_records would find the old slot and write a deleted file's entries
        // back.
        std::erase_if(slots_, [&](const Slot& s) { return s.folder == folder; });
        return std::shared_ptr<const FolderFile>();
    }
    auto file = std::make_shared<FolderFile>(std::move((*versioned)->file));
    keep(folder, (*versioned)->identity, file);
    return file;
}

base::Result<void> Cache::merge_records(const std::filesystem::path& folder,
                                        const std::vector<catalog::Record>& records) {
    // Run for its effect on the slots: afterwards the folder's slot holds the current version, or
    // is absent when there is no file. The pointer returned dies with this `if`, so it doesn't
    // raise the use count tested below.
    if (auto current = read(folder); !current) return std::unexpected(current.error());
    // The file read is merged where it is held unless something else holds it too: a large one
    // isn't copied. Out of the cache meanwhile, so a failure leaves nothing half merged in it.
    std::shared_ptr<FolderFile> file;
    if (const auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.folder == folder; });
        it != slots_.end()) {
        file = std::move(it->file);
        slots_.erase(it);
        if (file.use_count() > 1) file = std::make_shared<FolderFile>(*file);
    } else {
        file = std::make_shared<FolderFile>();
    }
    if (auto r = merge(*file, records); !r) return r;
    auto written = write(folder, *file);
    if (!written) return std::unexpected(written.error());
    keep(folder, *written, std::move(file));
    return {};
}

}  // namespace vantrel_store::folder_file
