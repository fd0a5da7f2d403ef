#include "store/catalog/journal.hpp"

#include "base/unicode.hpp"
#include "store/catalog/damaged_line.hpp"
#include "store/catalog/record_json.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <fmt/format.h>
#include <optional>

namespace vantrel_store::catalog {
namespace {

base::Result<void> os_failure() { return std::unexpected(base::os_error(errno)); }

// A hexadecimal number that fits in 32 bits, with an optional leading "+".
std::optional<std::uint32_t> parse_checksum(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xffffffffULL) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

namespace {

uLong crc32_add(uLong crc, std::string_view bytes) {
    // zlib takes lengths as uInt: feed large texts in pieces.
    while (!bytes.empty()) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
        bytes.remove_prefix(n);
    }
    return crc;
}

// From this size on, an edit's line is written in pieces, and taken in in its own room.
constexpr std::size_t streamed_edit_bytes = std::size_t{1} << 20;

}  // namespace

std::uint32_t crc32_of(std::string_view bytes) { return static_cast<std::uint32_t>(crc32_add(::crc32(0L, Z_NULL, 0), bytes)); }

std::string checked_line(std::string_view json) {
    return checked_line_with(json.size(), [&](std::string& out) { out += json; });
}

std::string checked_line_with(std::size_t json_bytes, const std::function<void(std::string&)>& write) {
    constexpr std::size_t checksum_bytes = 9;  // 8 hex digits and a space
    std::string line;
    line.reserve(checksum_bytes + json_bytes + 1);
    line.append(checksum_bytes, ' ');
    write(line);
    const auto checksum = fmt::format("{:08x}", crc32_of(std::string_view(line).substr(checksum_bytes)));
    std::copy(checksum.begin(), checksum.end(), line.begin());
    line.push_back('\n');
    return line;
}

std::string journal_line(const Record& record) {
    return checked_line_with(record_json_size(record), [&](std::string& out) { append_record_json(out, record); });
}

base::Result<Journal> Journal::open(std::filesystem::path path) {
    // Appended to and flushed line by line: a FIFO or a device in its place would take the lines
    // and keep none (or wait for ever), and is never opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return base::fail("not a regular file");
    file_io::Fd fd(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.valid()) return std::unexpected(base::os_error(errno));
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(base::os_error(errno));
    if (!S_ISREG(st.st_mode)) return base::fail("not a regular file");
    bool torn = false;
    if (st.st_size > 0) {
        char last = 0;
        ssize_t n;
        do {
            n = ::pread(fd.get(), &last, 1, st.st_size - 1);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return std::unexpected(base::os_error(errno));
        torn = n == 1 && last != '\n';
    }
    // The torn line is ended by the next append, not now: on a full disk the open would fail.
    Journal journal(std::move(path), std::move(fd));
    journal.torn_ = torn;
    return journal;
}

base::Result<void> Journal::append(const Record& record) {
    if (record.edit.size() < streamed_edit_bytes) {
        auto appended = append_line(journal_line(record));
        if (!appended) return std::unexpected(appended.error());
        return {};
    }
    // The line of a large edit is never held whole: its checksum, which comes first, is found in
    // a first pass over its pieces, then they are written.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    std::size_t json_bytes = 0;
    record_json_pieces(record, [&](std::string_view piece) {
        crc = crc32_add(crc, piece);
        json_bytes += piece.size();
    });
    const auto head = fmt::format("{:08x} ", static_cast<std::uint32_t>(crc));
    auto appended = append_written(head.size() + json_bytes + 1, [&](int fd) -> base::Result<void> {
        base::Result<void> written = file_io::write_all(fd, head);
        record_json_pieces(record, [&](std::string_view piece) {
            if (written) written = file_io::write_all(fd, piece);
        });
        if (written) written = file_io::write_all(fd, "\n");
        return written;
    });
    if (!appended) return std::unexpected(appended.error());
    return {};
}

base::Result<std::size_t> Journal::append_line(std::string_view line) {
    return append_written(line.size(), [&](int fd) { return file_io::write_all(fd, line); });
}

base::Result<std::size_t> Journal::append_written(std::size_t bytes, const std::function<base::Result<void>(int)>& write) {
    struct stat st {};
    if (::fstat(fd_.get(), &st) != 0) return std::unexpected(base::os_error(errno));
    const off_t start = st.st_size;

    // An earlier append that failed and could not be cut back may have left a partial line:
    // end it here so that this line stays whole (the fragment is skipped as damaged). Written
    // apart, so that a large line is never copied to make room for it.
    const bool end_torn = torn_;
    auto written = end_torn ? file_io::write_all(fd_.get(), "\n") : base::Result<void>();
    if (written) written = write(fd_.get());
    if (written) {
        if (!deferred_) written = file_io::flush(fd_.get());
        if (written) {
            torn_ = false;
            unsynced_ = unsynced_ || deferred_;
            return bytes + (end_torn ? 1 : 0);
        }
    }
    // The line is not acknowledged: take it back whole, so that replay never applies an edit
    // reported as failed and the next line starts on a clean boundary.
    if (file_io::truncate(fd_.get(), start)) {
        (void)file_io::flush(fd_.get());
    } else {
        torn_ = true;
    }
    return std::unexpected(written.error());
}

base::Result<void> Journal::sync() {
    if (!unsynced_) return {};
    if (auto r = file_io::flush(fd_.get()); !r) return r;
    unsynced_ = false;
    return {};
}

base::Result<void> Journal::reset() {
    file_io::Fd fd(::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return os_failure();
    if (auto r = file_io::truncate(fd.get(), 0); !r) return r;
    if (auto r = file_io::flush(fd.get()); !r) return r;
    if (fd.close() != 0) return os_failure();
    torn_ = false;
    return {};
}

std::optional<std::string_view> checked_text(std::string_view line) {
    if (!base::is_valid_utf8(line)) return std::nullopt;
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto checksum = parse_checksum(line.substr(0, space));
    if (!checksum) return std::nullopt;
    const auto json = line.substr(space + 1);
    if (crc32_of(json) != *checksum) return std::nullopt;
    return json;
}

std::optional<Record> parse_journal_line(std::string_view line) {
    const auto json = checked_text(line);
    if (!json) return std::nullopt;
    auto record = record_from_json(*json);
    if (!record) return std::nullopt;
    return std::move(*record);
}

base::Result<std::optional<base::FileLines>> open_journal_lines(const std::filesystem::path& path) {
    return base::FileLines::open(path, max_journal_bytes, max_journal_line_bytes);
}

base::Result<LinesRead> read_journal_lines(
    const std::filesystem::path& path, const std::function<void(std::string_view, std::uint64_t, base::FileLines&)>& take,
    const std::atomic<bool>* stop) {
    auto lines = open_journal_lines(path);
    if (!lines) return std::unexpected(std::move(lines.error()));
    LinesRead read;
    if (!*lines) return read;
    for (;;) {
        auto line = (*lines)->next();
        if (!line) {
            // A read that fails would fail again at the same place: count the line and stop.
            ++read.damaged;
            read.whole = false;
            return read;
        }
        if (!*line) return read;
        // Asked after the next line was found: a reading that stops leaves something unread.
        if (stop != nullptr && stop->load()) {
            read.whole = false;
            return read;
        }
        if ((*line)->too_long) {
            ++read.damaged;
            ++read.too_long;
            continue;
        }
        if (!(*line)->text.empty()) take((*line)->text, (*line)->offset, **lines);
    }
}

std::optional<Record> take_journal_record(base::FileLines& lines, const base::FileLines::Line& line) {
    if (line.text.size() >= streamed_edit_bytes) {
        // A large line becomes its record's edit: the edit is decoded in the line's room.
        const auto json = checked_text(line.text);
        if (!json) return std::nullopt;
        auto text = lines.take_line(line);
        auto read = record_from_json_in(text, static_cast<std::size_t>(json->data() - line.text.data()));
        if (!read) return std::nullopt;
        return std::move(*read);
    }
    auto record = parse_journal_line(line.text);
    // The record is out of its line: the line goes before the record goes on.
    if (record) lines.release_line();
    return record;
}

namespace {

constexpr std::size_t damaged_names_kept = 20;

}  // namespace

std::optional<MarksChange> parse_marks_line(std::string_view line) {
    // Told by its first key before any checksum is made: a record's line is none.
    const auto space = line.find(' ');
    if (space == std::string_view::npos || !is_marks_change_json(line.substr(space + 1))) return std::nullopt;
    const auto json = checked_text(line);
    if (!json) return std::nullopt;
    return marks_change_from_json(*json);
}

base::Result<JournalRead> replay_journal(const std::filesystem::path& path,
                                         const std::function<void(Record, std::uint64_t)>& take,
                                         const std::atomic<bool>* stop) {
    return replay_journal(path, take, {}, stop);
}

base::Result<JournalRead> replay_journal(const std::filesystem::path& path,
                                         const std::function<void(Record, std::uint64_t)>& take,
                                         const std::function<void(MarksChange, std::uint64_t)>& take_marks,
                                         const std::atomic<bool>* stop) {
    JournalRead replay;
    auto read = read_journal_lines(
        path,
        [&](std::string_view line, std::uint64_t offset, base::FileLines& lines) {
            // A large line is handed over to its record as it is read: only a small one is still
            // there to name its photo once it fails.
            const bool small = line.size() < streamed_edit_bytes;
            if (auto marks = parse_marks_line(line)) {
                ++replay.records;
                lines.release_line();
                if (take_marks) take_marks(std::move(*marks), offset);
                return;
            }
            auto record = take_journal_record(lines, {line, offset, false});
            if (!record) {
                ++replay.damaged_lines;
                // What it held, as far as it can be read: the photos it names, or counts.
                if (small) replay.damaged_held.add(read_damaged_line(line), replay.damaged_names, damaged_names_kept);
                else ++replay.damaged_held.unknown_lines;
                return;
            }
            ++replay.records;
            take(std::move(*record), offset);
        },
        stop);
    if (!read) return std::unexpected(std::move(read.error()));
    replay.damaged_lines += read->damaged;
    replay.too_long_lines = read->too_long;
    replay.whole = read->whole;
    return replay;
}

Replay replay_journal(const std::filesystem::path& path) {
    Replay replay;
    auto read = replay_journal(path, [&](Record record, std::uint64_t) { replay.records.push_back(std::move(record)); });
    if (read) replay.damaged_lines = read->damaged_lines;
    return replay;
}

}  // namespace vantrel_store::catalog
