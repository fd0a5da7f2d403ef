#pragma once
// The journal of undo histories. Every history the catalog keeps is appended here whole and
// flushed to disk before it reaches the database, so that a lost or damaged write-ahead log
// loses no step, label or redo step: the database alone would give back its histories as they
// were at its last merge. Like the edit journal it holds what was kept since the catalog was last
// opened, and is emptied with it; a line is "<crc32, 8 lowercase hex digits> <JSON>\n" with the
// JSON {"fingerprint":...,"updated_at":...,"history":...}, the history's stored form as a string.
// Histories are large and kept often, so when the file has grown to twice what it held at its
// last rewrite it is rewritten with the newest history of each photo alone.
#include "base/error.hpp"
#include "store/catalog/journal.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_store::catalog {

inline constexpr std::string_view history_journal_name = "history.journal";

struct JournaledHistory {
    std::string fingerprint;
    std::int64_t updated_at = 0;
    std::string data;  // the stored form
    friend bool operator==(const JournaledHistory&, const JournaledHistory&) = default;
};

std::string history_to_line_json(const JournaledHistory& history);
// None for a damaged line (checksum, JSON, a field missing or of the wrong type).
std::optional<JournaledHistory> parse_history_line(std::string_view line);

struct HistoryReplay {
    // The newest history of each photo (the greater stamp, the later line on a tie), in the order
    // of the lines that hold them.
    std::vector<JournaledHistory> histories;
    std::uint64_t damaged_lines = 0;
};
// Gathered; never fails: a journal that can't be read gives nothing.
HistoryReplay replay_history_journal(const std::filesystem::path& path);
// The same histories handed to `take` one at a time, a line held at most; gives the damaged lines
// (and of them those over the cap). Nothing when there is no journal, an error when it can't be
// read (or `take`'s). Once `stop` is set no further line is read, and a replay that leaves
// any fails.
base::Result<LinesRead> replay_history_journal(const std::filesystem::path& path,
                                               const std::function<base::Result<void>(JournaledHistory)>& take,
                                               const std::atomic<bool>* stop = nullptr);

class HistoryJournal {
public:
    // Not open: every append fails (the catalog of a read-only open writes nothing).
    HistoryJournal() : lines_(Journal::closed({})) {}
    // Opens for appending, creating the file; a torn last line is ended by the next append.
    static base::Result<HistoryJournal> open(std::filesystem::path path);

    // One line, flushed to disk; on failure nothing of it stays. A rewrite that follows and
    // fails leaves the file as it was.
    base::Result<void> append(const JournaledHistory& history);
    base::Result<void> reset();
    // As the edit journal's: lines of a batch reach the disk with one flush.
    void defer_flush(bool defer) {
        deferred_ = defer;
        lines_.defer_flush(defer);
    }
    base::Result<void> sync() { return lines_.sync(); }

    // A rewrite once the file is at least this large and twice what the last one left.
    static constexpr std::uint64_t rewrite_from_bytes = 1u << 20;

private:
    HistoryJournal(Journal lines, std::uint64_t size) : lines_(std::move(lines)), size_(size), rewritten_size_(size) {}
    base::Result<void> rewrite();

    Journal lines_;
    std::uint64_t size_ = 0;
    std::uint64_t rewritten_size_ = 0;
    bool deferred_ = false;
};

}  // namespace vantrel_store::catalog
