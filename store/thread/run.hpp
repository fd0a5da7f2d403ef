#pragma once
// The body of the "edit-store" thread, how it reports to the user, and how the program starts
// it and flushes it at quit.
#include "base/channel.hpp"
#include "base/error.hpp"
#include "store/catalog/catalog.hpp"
#include "store/thread/edit_store.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_store::thread {

inline constexpr std::string_view log_target = "vantrel_store::thread";
inline constexpr std::string_view editor_log_target = "vantrel::editor::edits";

// The main window as the thread sees it. Each function hands its texts over to the UI thread,
// which shows them while the window exists; unset, or with the event loop stopped, they drop
// the texts.
struct Ui {
    std::function<void(std::string title, std::string text)> show_notice;
    std::function<void(std::string text)> show_status;
    // Whether photos show without their saved edits because another window holds the catalog;
    // called with false once it opened and they can be shown again.
    std::function<void(bool hidden)> edits_hidden;
    // Why photos are still loading while the start waits for a catalog another window holds;
    // called with an empty text once the wait is over.
    std::function<void(std::string reason)> waiting_for_catalog;
    // Saved edits changed under the photos shown: a journal taken in after the start held edits
    // the catalog lacked. What shows is read again.
    std::function<void()> edits_changed;
};

// Logs a text at Error level and shows it in the status line.
void on_catalog_event(const Ui& ui, std::string text);

// What the rescue files of earlier quits gave at the open.
struct Rescued {
    std::uint64_t edits = 0;                // written into the catalog
    std::uint64_t marks = 0;                // photos whose marks alone were written
    std::vector<std::string> saved_files;   // files whose entries are in the catalog now, all or some
    std::vector<std::string> told;          // blind edits kept beside a saved one
    std::uint64_t waiting = 0;              // entries that show and wait for room
    std::uint64_t marks_waiting = 0;        // of the photos' marks alone
    std::vector<std::string> files;
    std::string failure;                    // why they couldn't be written
    bool read_only = false;                 // waiting for a catalog that can only be read
    // What the last quit noted: edits no place took, and edits kept only in photo folders.
    std::uint64_t lost = 0;
    std::uint64_t marks_lost = 0;
    std::uint64_t histories_lost = 0;
    std::vector<std::string> lost_names;
    std::uint64_t in_photo_folders = 0;
    std::uint64_t marks_in_photo_folders = 0;
    std::vector<std::string> photo_folder_files;
    // Of the lost photos, those taken in from a copy made earlier in that session: they show
    // what it held, and aren't counted as saved.
    std::vector<std::string> older_names;
    // Edits kept under their paths alone that wait for their photos to be readable again.
    std::vector<std::string> unkeyed_names;
    std::uint64_t unkeyed_marks = 0;  // of them, photos whose marks alone wait so
    // Rescue files that couldn't be read, with why.
    struct Unreadable {
        std::string file;
        std::string reason;
    };
    std::vector<Unreadable> unreadable;
    // Rescue files with damaged lines: what those held is lost; the rest was taken in.
    struct Damaged {
        std::string file;  // where the file is kept once the rest is saved
        std::uint64_t lines = 0;
        std::vector<std::string> names;  // the photos of the lines whose names can still be read
    };
    std::vector<Damaged> damaged;
};

// Everything the open has to say: its failure (the catalog, when one could still be read, is
// read-only then), a repair, damage, a missing backup, edits lost or taken in from a rescue file.
struct OpenReport {
    const catalog::Catalog* catalog = nullptr;
    std::optional<std::string> failure;
    Rescued rescued;
};
struct Notice {
    std::string title;
    std::string text;
};
// One notice for all of it, titled by the most important; nothing for a plain open.
std::optional<Notice> open_notice(const OpenReport& report);
std::optional<Notice> open_notice(const base::Result<const catalog::Catalog*>& opened);
void report_open_failure(const Ui& ui, const base::Result<const catalog::Catalog*>& opened);

// Opens the catalog in `folder`, then serves requests in arrival order until every sender is
// gone.
// Never joined. `keep_edits_in_folders` holds until a request sets it. Once `quit_asked` (the
// handle's) is set, the open's long steps stop before their next write, leaving what they didn't
// take in to the next start.
void run(base::Receiver<StoreRequest> requests, std::filesystem::path folder, Ui ui,
         bool keep_edits_in_folders = false, std::shared_ptr<const std::atomic<bool>> quit_asked = {});

// Starts the thread for "Catalog" in the configuration folder and sets the keep-edits-in-folders
// switch as the first request after the open. Without a configuration folder nothing is kept.
std::optional<EditStore> start(const std::optional<std::filesystem::path>& config_dir, bool keep_edits_in_folders,
                               Ui ui);

// The quit's wait for the thread, begun as the quit's first act: what the thread hasn't taken yet
// is copied into a rescue file at once, before the quit's other steps touch a disk (settings,
// the window's state, a stopped export's note, logs), any of which may hang on a stuck disk
// until a logout's SIGKILL. The flush keeps the copy current while it waits.
class QuitWait {
public:
    explicit QuitWait(const std::optional<EditStore>& store);
    ~QuitWait();
    QuitWait(const QuitWait&) = delete;
    QuitWait& operator=(const QuitWait&) = delete;

    // The quit sequence's flush: at most `seconds`; what can't be written goes to a rescue file.
    // Logs when saving didn't finish; none when the thread didn't answer in time.
    std::optional<FlushAck> flush(std::uint64_t seconds = 10);

    class Copy;  // the rescue file kept while the wait lasts

private:
    const std::optional<EditStore>& store_;
    std::unique_ptr<Copy> copy_;
};

// Both at once, for a quit with nothing between them.
std::optional<FlushAck> flush_at_quit(const std::optional<EditStore>& store, std::uint64_t seconds = 10);

}  // namespace vantrel_store::thread
