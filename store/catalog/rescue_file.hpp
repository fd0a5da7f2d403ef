#pragma once
// Edits that couldn't be written into the catalog by the time the program quit, kept outside the
// catalog's folder (whose full or broken disk is why they couldn't be written): in the data
// folder, else in the photo folder's edit file, else in the temporary folder, whichever takes
// them first. The next start writes them into the catalog and says so.
#include "base/error.hpp"
#include "store/catalog/marks.hpp"
#include "store/catalog/record.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel_store::catalog::rescue_file {

struct Entry {
    // The edit as its save would have written it; an empty edit text when only the history waited,
    // an empty fingerprint when its photo couldn't be read (it is kept under its path alone).
    Record record;
    std::optional<std::string> history;  // the history's stored form
    std::int64_t history_at = 0;
    // Made on a photo whose saved edit couldn't be read: it must never replace a saved edit.
    bool blind = false;
    // A rating or flag for the photo's saved edit, whatever it is when the entry is written: alone
    // (an empty edit text) when that edit couldn't be read, else already set in the edit text.
    // Beside a blind edit they are for the saved edit, which the blind one never replaces.
    std::optional<Marks> marks;

    // Whether the entry changes no more than the photo's marks: it counts as marks, not an edit.
    // Marks beside a blind edit that isn't there (only its history is) are marks still.
    bool is_marks() const { return marks.has_value() && (!blind || record.edit.empty()); }
    // Whether it changes the photo's edit or marks, not only its history.
    bool changes_edit() const { return !record.edit.empty() || marks.has_value(); }
};

struct Places {
    std::filesystem::path catalog_folder;
    std::optional<std::filesystem::path> data_folder;
    std::filesystem::path temporary_folder;
};

// The data folder's "Rescued edits" and the temporary folder, for a catalog.
Places places_for(const std::filesystem::path& catalog_folder);

struct Kept {
    std::uint64_t entries = 0;
    std::vector<std::string> where;  // the files that took them
    std::uint64_t lost = 0;          // edits taken by none
    std::uint64_t marks_lost = 0;    // photos whose marks alone were taken by none
    std::uint64_t histories_lost = 0;  // histories alone taken by none
    std::vector<std::string> lost_names;  // the photos whose edits or marks were lost
    std::vector<std::string> lost_paths;
    std::vector<bool> lost_marks;         // for each of them, whether it was its marks alone
    std::uint64_t in_photo_folders = 0;   // edits that only a photo folder's file took
    std::uint64_t marks_in_photo_folders = 0;  // photos whose marks alone went there
    std::vector<std::string> photo_folder_files;
    // Of the lost photos, those an earlier copy of what waited holds as it was then: the next
    // start brings that back.
    std::vector<std::string> older_paths;
};

// Writes the entries to the first place that takes them: the data folder, then the photo
// folders' files (which take only the edits that may replace a saved one; their histories go
// on), then the temporary folder. With keeping edits in folders off, the photo folders come
// last, only before the edits would be lost.
Kept keep(const std::vector<Entry>& entries, const Places& places, bool keep_edits_in_folders = true);

// A copy of what waits, made while the program runs, so that a kill loses none of it: a new file
// in the data folder, else the temporary folder (never a photo folder's file).
base::Result<std::filesystem::path> keep_copy(const std::vector<Entry>& entries, const Places& places);
// Removes such a copy, if there is one, and forgets it; a copy already gone is no error.
void remove_copy(std::optional<std::filesystem::path>& copy);

// Where `keep` would put the entries now, and the edits it would lose: trial writes in the data
// and the temporary folders (removed again), and room in each photo folder, in `keep`'s order.
struct Place {
    std::string path;  // the folder of a rescue file, or a photo folder's edit file
    bool photo_folder = false;
    friend bool operator==(const Place&, const Place&) = default;
};
struct Trial {
    std::vector<Place> places;
    std::vector<std::size_t> lost;     // the entries whose edits or marks no place would take
    std::uint64_t marks_lost = 0;      // of them, entries of marks alone
    std::uint64_t histories_lost = 0;  // histories no place would take
};
Trial try_keep(const std::vector<Entry>& entries, const Places& places, bool keep_edits_in_folders = true);

// What a quit couldn't keep, or kept only in photo folders, said by the next start: a few bytes
// in the first place that takes them (its name alone holds the counts when the text won't fit).
struct Note {
    std::uint64_t lost = 0;
    std::uint64_t marks_lost = 0;
    std::uint64_t histories_lost = 0;
    std::vector<std::string> lost_names;
    std::uint64_t in_photo_folders = 0;
    std::uint64_t marks_in_photo_folders = 0;
    std::vector<std::string> photo_folder_files;
    std::vector<std::string> older_paths;
};
// Room for the note of a quit that finds every disk full, taken while there is room (beside the
// copy of what waits): a file of its own, written over in place at that quit, which needs no new
// room, so that the note still names what was lost. Gone with `release_note_room`, or with the
// next start once its process has ended.
std::optional<std::filesystem::path> keep_note_room(const std::filesystem::path& folder, const Places& places);
void release_note_room(const std::filesystem::path& room);
// Writes the note of a keep that lost something or used a photo folder; false when none took it.
// The room kept for it is used when no disk takes it otherwise, and released either way.
bool note(const Kept& kept, const Places& places, const std::optional<std::filesystem::path>& room = std::nullopt);
// The notes of earlier quits, each removed once read.
std::vector<Note> take_notes(const Places& places);

// The catalog's rescue files in both folders, oldest first.
std::vector<std::filesystem::path> find(const Places& places);

// The catalog's entries in a file, handed to `take` as they are read, one line held at most.
// Damaged lines, and lines whose edit can't be read, are skipped and counted in `damaged`, and
// `damaged_names` gets the photo of each whose name can still be read; lines of other catalogs
// are skipped and counted in `others`; a read error ends the reading and counts as a damaged
// line. A file of another user, a link, anything but a regular file, or one too large to be ours
// is refused before anything is read. Once `stop` is set no further line is read.
base::Result<void> read_each(const std::filesystem::path& file, const std::filesystem::path& catalog_folder,
                             const std::function<void(Entry)>& take, std::uint64_t* damaged = nullptr,
                             std::uint64_t* others = nullptr, std::vector<std::string>* damaged_names = nullptr,
                             const std::atomic<bool>* stop = nullptr);
// The same entries gathered.
base::Result<std::vector<Entry>> read(const std::filesystem::path& file, const std::filesystem::path& catalog_folder,
                                      std::uint64_t* damaged = nullptr, std::uint64_t* others = nullptr,
                                      std::vector<std::string>* damaged_names = nullptr);

}  // namespace vantrel_store::catalog::rescue_file
