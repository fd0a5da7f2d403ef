#pragma once
// The edit journal: every edit is appended here and flushed to disk before it reaches the
// database, so that a crash between the two loses nothing. A line is
// "<crc32 of the JSON, 8 lowercase hex digits> <compact record JSON>\n".
#include "base/error.hpp"
#include "base/own_files.hpp"
#include "store/catalog/damaged_line.hpp"
#include "store/catalog/marks_record.hpp"
#include "store/catalog/record.hpp"
#include "store/file_io.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_store::catalog {

// zlib's CRC-32 (IEEE 802.3, reflected).
std::uint32_t crc32_of(std::string_view bytes);

// The full journal line of a record, line feed included, made in one text of its size.
std::string journal_line(const Record& record);
// The same for any JSON text: its checksum, a space, the text and a line feed.
std::string checked_line(std::string_view json);
// A line whose JSON, of `json_bytes`, `write` appends in place: no copy of a large text is made
// on its way into the line.
std::string checked_line_with(std::size_t json_bytes, const std::function<void(std::string&)>& write);
// The JSON text of a line (without its line feed) whose checksum matches; none for a damaged line.
std::optional<std::string_view> checked_text(std::string_view line);

class Journal {
public:
    // Opens for reading and appending, creating the file; a torn last line (no final line feed)
    // is ended with one by the next append.
    static base::Result<Journal> open(std::filesystem::path path);
    // A journal that isn't open: the catalog of a read-only open writes nothing.
    static Journal closed(std::filesystem::path path) { return Journal(std::move(path), file_io::Fd()); }

    // Writes one line and flushes it to disk. On failure the file is cut back to where the line
    // began, so that no partial line is left for the next append to be glued onto.
    base::Result<void> append(const Record& record);
    // The same for a whole line of any JSON (see checked_line); gives its size in bytes.
    base::Result<std::size_t> append_line(std::string_view line);

    // Empties the file through a second handle; this one keeps appending at the new end.
    base::Result<void> reset();

    // While deferred, lines are written whole but reach the disk only with `sync`: a batch of
    // writes flushes its lines once, before the database commits them.
    void defer_flush(bool defer) { deferred_ = defer; }
    base::Result<void> sync();

    const std::filesystem::path& path() const { return path_; }

private:
    Journal(std::filesystem::path path, file_io::Fd fd) : path_(std::move(path)), fd_(std::move(fd)) {}
    // Appends a line of `bytes` that `write` writes to the file as append_line does.
    base::Result<std::size_t> append_written(std::size_t bytes, const std::function<base::Result<void>(int)>& write);

    std::filesystem::path path_;
    file_io::Fd fd_;
    // Set when a failed append could not be cut back: the file may end inside a line.
    bool torn_ = false;
    bool deferred_ = false;
    bool unsynced_ = false;  // lines written while deferred and not flushed since
};

// A journal is read a line at a time, one line held at most: a line longer than this is none of
// ours (an edit carries its mask paint inline, and no edit of ours is this large), and a journal
// larger than this, which holds the edits of one session, none of ours either.
inline constexpr std::size_t max_journal_line_bytes = std::size_t{128} << 20;
inline constexpr std::uint64_t max_journal_bytes = std::uint64_t{4} << 30;

// The journal's lines; none when there is no journal. A journal that is there but can't be read
// (a folder, a FIFO or a device in its place, a file over the cap, no permission) is an error.
base::Result<std::optional<base::FileLines>> open_journal_lines(const std::filesystem::path& path);

struct LinesRead {
    std::uint64_t damaged = 0;   // lines over the cap, and a read error that ended the reading
    std::uint64_t too_long = 0;  // of them, the lines over the cap
    bool whole = true;           // false when a read error stopped the reading before the end
};
// Hands each line of a journal to `take`, without its line feed and with the offset where it
// starts, skipping empty lines, and the lines it is read from (to let a long one go once what it
// gave is out of it). A line over the cap counts as damaged and isn't handed over; a read error
// ends the reading and counts as one. Once `stop` is set no further line is handed over (the
// reading isn't whole then, when one was left).
base::Result<LinesRead> read_journal_lines(
    const std::filesystem::path& path, const std::function<void(std::string_view, std::uint64_t, base::FileLines&)>& take,
    const std::atomic<bool>* stop = nullptr);

struct JournalRead {
    std::uint64_t records = 0;        // usable lines
    std::uint64_t damaged_lines = 0;  // unusable ones
    std::uint64_t too_long_lines = 0;  // of them, those over the cap
    // The photos of damaged lines whose names can still be read, the first few, and what else
    // the damaged lines held.
    std::vector<std::string> damaged_names;
    DamagedHeld damaged_held;
    bool whole = true;
};
// Each usable record of the journal, in file order, with the offset of its line; one record held
// at a time; none further once `stop` is set.
base::Result<JournalRead> replay_journal(const std::filesystem::path& path,
                                         const std::function<void(Record, std::uint64_t)>& take,
                                         const std::atomic<bool>* stop = nullptr);
// The same, handing a change of marks on many photos, written as one line, to `take_marks`
// whole; without it such a line is read (it is no damage) but left.
base::Result<JournalRead> replay_journal(const std::filesystem::path& path,
                                         const std::function<void(Record, std::uint64_t)>& take,
                                         const std::function<void(MarksChange, std::uint64_t)>& take_marks,
                                         const std::atomic<bool>* stop = nullptr);
// The change of marks a line (without its line feed) holds; none for any other line.
std::optional<MarksChange> parse_marks_line(std::string_view line);

struct Replay {
    std::vector<Record> records;  // usable lines, in file order
    std::uint64_t damaged_lines = 0;
};
// The journal's records gathered; never fails (a journal that can't be read gives nothing).
Replay replay_journal(const std::filesystem::path& path);

// Parses one line without its line feed; none for a damaged line.
std::optional<Record> parse_journal_line(std::string_view line);
// The record of the line `lines` just gave, taken out of it: a large one's edit in the line's own
// room, a small one's copied and the line let go. None for a damaged line.
std::optional<Record> take_journal_record(base::FileLines& lines, const base::FileLines::Line& line);

}  // namespace vantrel_store::catalog
