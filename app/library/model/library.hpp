#pragma once
// The library: the photos of the open folder, the view of them the grid shows (filtered, searched,
// sorted), their thumbnails in memory, the selection and the current photo, and the reading of
// the folder and of what is learnt about its photos in the background. UI thread only; worker
// threads reach it only through the result sink, which runs a closure against it on the UI thread.
//
// Two index spaces: the photo index (position in `photos`, the identity of a photo for the
// selection, the thumbnail slots and the thumbnail state) and the view row (position in `view`).
#include "app/library/model/library_photo.hpp"
#include "app/library/model/places.hpp"
#include "app/library/model/prepared_folder.hpp"
#include "app/library/model/thumbnail_item.hpp"
#include "app/library/model/view_options.hpp"
#include "app/library/model/thumbnail_state.hpp"
#include "app/library/view/listing.hpp"
#include "base/error.hpp"

#include <QPointer>

#include <atomic>

#include <cstdint>
#include <limits>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::ui {
class MainWindowRoot;
}
namespace vantrel::ui::globals {
class LibraryState;
class DialogsState;
class RowModel;
}  // namespace vantrel::ui::globals

namespace vantrel::library {

class Library;
namespace locations {
class FolderReader;
}

// Work run against the library on the UI thread.
using LibraryJob = std::function<void(Library&)>;

// What the library writes into: any of them may be gone (then nothing is written there).
struct LibraryUi {
    QPointer<ui::globals::LibraryState> state;
    QPointer<ui::globals::DialogsState> dialogs;
    QPointer<ui::MainWindowRoot> window;
};

// The library's ways out: threads, the hand-over back to the UI thread, and what neighbouring
// modules do for it. Empty hooks are skipped.
struct LibraryServices {
    // Runs a short job on a new thread (the program: an unnamed detached thread).
    std::function<void(std::function<void()>)> start_job;
    // Starts a named thread for one piece of work; false when it can't start.
    std::function<bool(std::string, std::function<void()>)> start_named_job;
    // Hands a closure from any thread to the UI thread, where it runs against the library.
    std::function<void(LibraryJob)> sink;
    IsImageFile is_image_file;
    std::function<bool(const std::filesystem::path&)> in_photo_library;
    // A photo's stored marks (rating, flag), when it has a saved edit; without this hook, the
    // thumbnails' edit lookup.
    std::function<std::optional<std::pair<std::uint8_t, std::uint8_t>>(const std::filesystem::path&)> stored_marks;
    // The same for many photos in one go (before `stored_marks` when both are set): an answer a
    // photo, in order, none for one without a saved edit; fewer answers than photos when the
    // store is gone.
    std::function<std::vector<std::optional<std::pair<std::uint8_t, std::uint8_t>>>(std::vector<std::string>)>
        stored_marks_of;
    // The platform's photo library, whose root the folder reader counts by the library's list.
    PhotoLibraryLookup photo_library;
    // The system's places (root, home, mounted volumes with their kinds), asked once a second.
    std::function<std::vector<Location>()> places;
    // Rebuilds the sidebar rows from `places`.
    std::function<void(Library&)> refresh_locations;
    // Starts reading a memory card's facts.
    std::function<void(Library&, const std::filesystem::path&)> read_card_info;
    // Shows an image as the loading photo's preview.
    std::function<void(const QImage&)> show_preview;
    // A transient status text of the editor.
    std::function<void(const std::string&)> show_status;
    // The import dialog's destination folder texts.
    std::function<void()> push_import_destination;
    // The import options' two switches: group by day, import videos.
    std::function<std::pair<bool, bool>()> import_switches;
};

// A finished folder read, handed from the reading thread to the UI thread with its view made.
using ReadCompletion = std::function<void(Library&, const base::Error*)>;
struct FolderRead {
    std::filesystem::path folder;
    base::Result<PreparedFolder> listing;
    std::optional<std::filesystem::path> keep;
    ReadCompletion completion;
    // Photo files and a card's sub-folders not listed because their names aren't UTF-8.
    std::size_t left_out = 0;
    std::size_t folders_left_out = 0;
};

// The budget for decoded thumbnails and the level a trim brings them down to.
inline constexpr std::uint64_t thumbnail_budget = 402'653'184;
inline constexpr std::uint64_t thumbnail_trim_level = 362'387'865;

struct CaptureDate {
    std::size_t index = 0;
    std::optional<std::string> taken;
};
struct StoredMarks {
    std::size_t index = 0;
    std::uint8_t rating = 0;
    std::uint8_t flag = 0;
};

class Library {
public:
    Library(std::shared_ptr<thumbnails::Thumbnails> thumbnails, LibraryUi ui, LibraryServices services);

    // View (filter, search and sort).
    std::optional<std::size_t> current;
    std::optional<std::size_t> anchor;
    std::int64_t direction = 1;
    std::vector<LibraryPhoto> photos;
    std::vector<std::size_t> view;
    std::vector<std::optional<std::size_t>> positions;
    ViewOptions options;
    std::vector<TypeChoice> type_choices;
    std::vector<bool> selected;

    // Thumbnails in memory.
    std::vector<ThumbnailSlot> thumbnail_slots;
    std::uint64_t thumbnail_bytes = 0;
    std::uint64_t generation = 0;
    // Marking acts of the user so far (see `LibraryPhoto::marked_at`).
    std::uint64_t marking_acts = 0;
    // Of `photos` as listed, in their order; none until a listing gave it.
    std::optional<ListingFingerprint> listed;
    thumbnails::Range visible_range;

    // The folder and its reading.
    std::optional<std::filesystem::path> folder;
    std::optional<std::filesystem::path> folder_being_read;
    // The open folder is on a memory card (as it was when the folder opened).
    bool folder_on_card = false;
    // The open card was found gone: put back, its facts are gathered again.
    bool card_facts_owed = false;
    bool watch_under_way = false;
    // The last failure of the folder watch that was told, so that each is said once.
    std::optional<std::string> watch_failure;
    // How many photo files of the open folder were last said to be left out for their names.
    std::size_t left_out_told = 0;
    std::size_t folders_left_out_told = 0;
    bool status_texts_set = false;
    Places places;
    std::optional<std::pair<std::filesystem::path, CardInfo>> card;
    // The sidebar: the path of each row (none for headers), the folder reader once started, the
    // volume being ejected, and whether a cloud-folder detection is running.
    std::vector<std::optional<std::filesystem::path>> location_paths;
    std::shared_ptr<locations::FolderReader> folder_reader;
    // A rebuild for the folder reader's answers waits in the sink's queue.
    bool sidebar_rebuild_queued = false;
    // So does the thumbnails' progress.
    bool thumbnail_progress_queued = false;
    std::optional<std::filesystem::path> ejecting_volume;
    std::optional<std::filesystem::path> ejected_volume;
    std::shared_ptr<std::atomic<std::uint8_t>> cloud_detecting = std::make_shared<std::atomic<std::uint8_t>>(0);
    bool import_running = false;

    const std::shared_ptr<thumbnails::Thumbnails>& thumbnails() const { return thumbnails_; }
    // The thumbnail state once its pipeline runs; the next folder read uses it.
    void set_thumbnails(std::shared_ptr<thumbnails::Thumbnails> thumbnails) { thumbnails_ = std::move(thumbnails); }
    const LibraryUi& ui() const { return ui_; }
    LibraryServices& services() { return services_; }

    // --- the view
    void rebuild_view(const std::optional<std::filesystem::path>& keep);
    // The view_options_changed callback.
    void on_view_options_changed();
    // The current photo's path when `current` lies inside the view.
    std::optional<std::filesystem::path> current_path() const;
    // Writes `current` into the UI and makes it the thumbnails' focus.
    void publish_current();

    // --- grid rows and thumbnail memory
    ThumbnailItem grid_item(std::size_t index) const;
    // Rebuilds the row of a photo in the view and sets it into the grid model.
    void refresh_row(std::size_t index);
    void thumbnail_arrived(thumbnails::ThumbnailMessage message);
    // The thumbnails' progress and the status line, once the deliveries waiting have been taken in.
    void tell_thumbnail_progress();
    void trim_thumbnails();
    // The best image of the photo at a view row: a large preview, else its thumbnail.
    std::optional<QImage> item_with_thumbnail(std::size_t row) const;
    void set_visible_range(int first, int last);
    void set_strip_range(int first, int last);

    // --- selection and the status line
    void click(int row, bool toggle, bool extend);
    void select_all();
    // The selected row, when the view has one.
    std::optional<std::size_t> select_single(int row);
    void refresh_marks();
    std::size_t selected_count() const;
    // The selected photos in view order, else the current photo alone: indices into `photos`,
    // and their paths.
    std::vector<std::size_t> selected_photos() const;
    std::vector<std::filesystem::path> selected_paths() const;
    std::string status_text() const;
    // The status line into the main window.
    void write_status_line();
    void open_import_dialog();

    // --- culling marks
    void marks_changed();
    // The same for the rows given, in ascending order (the rows of photos whose marks changed).
    void marks_changed_in(std::span<const std::size_t> rows);
    // The user rated or flagged these photos: a read of the stored marks begun before leaves that
    // mark as it is.
    void marked_by_user(std::span<const std::size_t> photos, bool rated, bool flagged);
    // `read_from`: the count of marking acts when the read began; photos marked since keep theirs.
    void apply_stored_marks(std::uint64_t for_generation, const std::vector<StoredMarks>& marks,
                            std::uint64_t read_from = std::numeric_limits<std::uint64_t>::max());

    // --- reading a folder
    void reload_folder(const std::filesystem::path& path, std::optional<std::filesystem::path> keep,
                       ReadCompletion completion = {});
    void on_folder_read(FolderRead result);
    void apply_folder(const std::filesystem::path& path, std::vector<LibraryPhoto> listing,
                      const std::optional<std::filesystem::path>& keep);
    // The same for a listing made ready on the reading thread: its view is taken over unless the
    // sort changed meanwhile.
    void apply_prepared_folder(const std::filesystem::path& path, PreparedFolder prepared,
                               const std::optional<std::filesystem::path>& keep);
    void push_folder_state();
    // The fixed choice lists of the toolbar's rating and flag filter and sort menus.
    void push_view_choices();
    void push_thumbnail_progress();
    void clear_status_texts();
    // Whether a folder is to be read as one memory-card collection.
    bool read_as_card(const std::filesystem::path& path) const;

    // --- watching the open folder
    // The watch timer's tick: starts a re-read of the open folder unless one is under way.
    void start_watch();
    // With the listing's fingerprint, a tick that finds the folder as it was compares nothing.
    void on_folder_watched(const std::filesystem::path& path, base::Result<std::vector<LibraryPhoto>> listing,
                           std::size_t left_out = 0, std::size_t folders_left_out = 0,
                           std::optional<ListingFingerprint> fingerprint = std::nullopt);
    // A tick whose reading thread found the folder as `listed` was when the tick began.
    void on_folder_unchanged(const std::filesystem::path& path, const ListingFingerprint& fingerprint,
                             std::size_t left_out = 0, std::size_t folders_left_out = 0);
    // Says how many photo files (and a card's sub-folders) of the folder weren't listed for their
    // names, when that changed.
    void tell_left_out(const std::filesystem::path& path, std::size_t left_out, std::size_t folders_left_out = 0);
    void apply_changes(const std::filesystem::path& path, std::vector<LibraryPhoto> listing);
    // The open card back after it went (and listed again among the places): its facts are read.
    void regather_card_facts();

    // --- background readers
    void read_capture_dates();
    // Reads the dates of these photos (index, path), all without one.
    void read_capture_dates(IndexedPaths undated);
    void apply_capture_dates(const std::vector<CaptureDate>& dates, std::uint64_t for_generation);
    void read_stored_marks();
    // Reads the marks of these photos (index, path): the folder's every photo.
    void read_stored_marks(IndexedPaths items);

private:
    ui::globals::RowModel* grid() const;
    void set_selected_count();
    void clear_selection();
    std::size_t clamp_row(int row) const;
    void move_current(std::size_t row);
    void locate_folder(const std::filesystem::path& path);
    // Shows a view made of these photo indices; `rows` are the grid's rows for it when made
    // already, and `kept` the photo index to make current.
    void show_view(std::vector<std::size_t> order, std::vector<std::optional<std::size_t>> rows_of,
                   std::optional<QVariantList> rows, std::optional<std::size_t> kept);

    std::shared_ptr<thumbnails::Thumbnails> thumbnails_;
    LibraryUi ui_;
    LibraryServices services_;
};

// The work of the background readers, runnable on any thread.
std::vector<CaptureDate> read_photo_details(const std::vector<std::pair<std::size_t, std::filesystem::path>>& items,
                                            const std::function<bool(const std::filesystem::path&)>& in_photo_library);

// The import dialog as it opens for a card.
struct ImportFill {
    std::string source;
    std::vector<std::string> choices;
    std::string videos_label;
};
ImportFill import_fill(const CardInfo& card, std::size_t selected_in_view);

// A count with commas between groups of three digits (1,234).
std::string format_count(std::uint64_t count);

}  // namespace vantrel::library
