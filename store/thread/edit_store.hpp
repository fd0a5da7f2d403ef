#pragma once
// The requests served by the "edit-store" thread, which alone owns the catalog, and the handle
// through which the rest of the program sends them.
#include "base/channel.hpp"
#include "records/edit/edit.hpp"
#include "store/catalog/history_form.hpp"
#include "store/catalog/store.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

namespace vantrel_store {

// The acknowledgement of a flush: how many saves since the previous flush were not stored.
struct FlushAck {
    std::uint64_t saves_lost = 0;
};

struct StoreRequest {
    struct Load {
        std::filesystem::path path;
        base::ReplySender<std::optional<vantrel_core::edit::Edit>> reply;
    };
    struct Save {
        std::filesystem::path path;
        vantrel_core::edit::Edit edit;
    };
    struct Flush {
        base::ReplySender<FlushAck> done;
        // Merge the database's write-ahead log into its file too (the quit's flush).
        bool merge_log = false;
    };
    struct Run {
        // Called once on the thread, between other requests, with the thread's optional store.
        std::move_only_function<void(std::optional<catalog::Store>&)> closure;
    };
    std::variant<Load, Save, Flush, Run> value;
};

// A clonable handle of the thread: the sending end of its request channel and the catalog folder.
class EditStore {
public:
    EditStore(base::Sender<StoreRequest> sender, std::filesystem::path catalog_folder)
        : sender_(std::move(sender)), catalog_folder_(std::move(catalog_folder)) {}

    EditStore clone() const { return *this; }
    // False when the thread is gone (the request is dropped).
    bool send(StoreRequest request) const { return sender_.send(std::move(request)); }
    const std::filesystem::path& catalog_folder() const { return catalog_folder_; }

private:
    base::Sender<StoreRequest> sender_;
    std::filesystem::path catalog_folder_;
};

// The stored edit of a photo; waits for everything queued before it, without a time limit.
// None when nothing is stored, or the thread is gone.
std::optional<vantrel_core::edit::Edit> load_edit(const EditStore& store, const std::filesystem::path& photo);
// Queues a save; never blocks. False when the store thread has gone (nothing was queued).
bool save_edit(const EditStore& store, const std::filesystem::path& photo, vantrel_core::edit::Edit edit);
void save_history(const EditStore& store, std::filesystem::path photo, catalog::StoredHistory history);
std::optional<catalog::StoredHistory> load_history(const EditStore& store, const std::filesystem::path& photo);
void set_keep_edits_in_folders(const EditStore& store, bool keep);
// Waits up to the limit until everything sent before has been served. True only when it was in
// time and no save since the previous flush was lost; a limit too large for the clock waits
// without one.
bool flush(const EditStore& store, std::uint64_t seconds, std::uint32_t nanos = 0);
// The same, merging the catalog's write-ahead log into its file once everything is written.
bool flush_and_merge(const EditStore& store, std::uint64_t seconds);

}  // namespace vantrel_store
