#include "store/catalog/history_journal.hpp"

#include "base/log.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/line_json.hpp"
#include "store/catalog/record_json.hpp"
#include "store/file_io.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <limits>
#include <map>

namespace vantrel_store::catalog {
namespace {

std::size_t history_json_size(const JournaledHistory& history) {
    return fmt::formatted_size(R"({{"fingerprint":,"updated_at":{},"history":}})", history.updated_at) +
           json_string_size(history.fingerprint) + json_string_size(history.data);
}

void append_history_json(std::string& out, const JournaledHistory& history) {
    out += "{\"fingerprint\":";
    append_json_string(out, history.fingerprint);
    fmt::format_to(std::back_inserter(out), ",\"updated_at\":{},\"history\":", history.updated_at);
    append_json_string(out, history.data);
    out.push_back('}');
}

// The journal line of a history, made in one text of its size.
std::string history_line(const JournaledHistory& history) {
    return checked_line_with(history_json_size(history), [&](std::string& out) { append_history_json(out, history); });
}

// A line's history, its stored form left out unless `with_data` (but checked to be a text):
// the newest of each photo is found without holding any.
std::optional<JournaledHistory> history_of_line(std::string_view line, bool with_data) {
    const auto json = checked_text(line);
    if (!json) return std::nullopt;
    auto in = line_json::reader(*json);
    if (auto kind = in.peek(); !kind || *kind != vantrel_core::json::Kind::Object || !in.begin_object())
        return std::nullopt;
    // The last of a key counts, as a tree of the line would keep it.
    std::optional<std::string> fingerprint, data;
    std::optional<std::int64_t> updated_at;
    bool data_is_text = false;
    std::string key;
    for (;;) {
        auto more = in.next_key(key);
        if (!more) return std::nullopt;
        if (!*more) break;
        bool read = true;
        if (key == "fingerprint") {
            auto text = line_json::string_or_skip(in);
            read = text.has_value();
            if (read) fingerprint = std::move(*text);
        } else if (key == "updated_at") {
            auto at = line_json::int64_or_skip(in);
            read = at.has_value();
            if (read) updated_at = *at;
        } else if (key == "history" && with_data) {
            auto text = line_json::string_or_skip(in);
            read = text.has_value();
            if (read) data = std::move(*text);
            data_is_text = data.has_value();
        } else if (key == "history") {
            auto kind = in.peek();
            data_is_text = kind && *kind == vantrel_core::json::Kind::String;
            read = kind && in.skip_value();
        } else {
            read = in.skip_value().has_value();
        }
        if (!read) return std::nullopt;
    }
    if (!in.finish() || !fingerprint || !updated_at || !data_is_text) return std::nullopt;
    return JournaledHistory{std::move(*fingerprint), *updated_at, data ? std::move(*data) : std::string()};
}

base::Result<void> changed_while_read() { return base::fail("the history journal changed while it was read"); }

// Where the newest of each photo's lines is: read back one at a time, so that no more than a
// line is held however many photos the journal holds.
struct Newest {
    struct At {
        std::uint64_t order = 0;   // among the usable lines
        std::uint64_t offset = 0;  // in the file
        std::uint64_t bytes = 0;   // of the line, its line feed included
        std::int64_t updated_at = 0;
    };
    // The bytes of the newest lines together.
    std::uint64_t newest_bytes() const {
        std::uint64_t sum = 0;
        for (const auto& [_, at] : by_photo) sum += at.bytes;
        return sum;
    }
    std::map<std::string, At> by_photo;
    std::uint64_t lines = 0;
    std::uint64_t damaged = 0;
    std::uint64_t too_long = 0;
    bool whole = true;  // false when a quit stopped the reading

    void take(std::string_view line, std::uint64_t offset) {
        auto history = history_of_line(line, false);
        if (!history) {
            ++damaged;
            return;
        }
        const At at{lines++, offset, line.size() + 1, history->updated_at};
        auto [slot, fresh] = by_photo.try_emplace(std::move(history->fingerprint), at);
        if (!fresh && at.updated_at >= slot->second.updated_at) slot->second = at;
    }
};

base::Result<Newest> read_newest(const std::filesystem::path& path, const std::atomic<bool>* stop = nullptr) {
    Newest newest;
    auto read = read_journal_lines(
        path, [&](std::string_view line, std::uint64_t offset, base::FileLines&) { newest.take(line, offset); }, stop);
    if (!read) return std::unexpected(std::move(read.error()));
    newest.damaged += read->damaged;
    newest.too_long = read->too_long;
    newest.whole = read->whole || stop == nullptr || !stop->load();
    return newest;
}

// The line of each newest history, in the order of the file, with the lines it was read from.
base::Result<void> stopped() { return base::fail("a quit began"); }

base::Result<void> each_newest(const std::filesystem::path& path, const Newest& newest,
                               const std::function<base::Result<void>(std::string_view, base::FileLines&)>& take,
                               const std::atomic<bool>* stop = nullptr) {
    std::vector<Newest::At> places;
    places.reserve(newest.by_photo.size());
    for (const auto& [_, at] : newest.by_photo) places.push_back(at);
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    if (places.empty()) return {};
    auto lines = open_journal_lines(path);
    if (!lines) return std::unexpected(std::move(lines.error()));
    if (!*lines) return base::fail("the history journal is gone");
    for (const auto& at : places) {
        if (stop != nullptr && stop->load()) return stopped();
        (*lines)->seek(at.offset);
        auto line = (*lines)->next();
        if (!line) return std::unexpected(std::move(line.error()));
        if (!*line || (*line)->too_long) return changed_while_read();
        if (auto r = take((*line)->text, **lines); !r) return r;
    }
    return {};
}

}  // namespace

std::string history_to_line_json(const JournaledHistory& history) {
    std::string out;
    out.reserve(history_json_size(history));
    append_history_json(out, history);
    return out;
}

std::optional<JournaledHistory> parse_history_line(std::string_view line) { return history_of_line(line, true); }

base::Result<LinesRead> replay_history_journal(const std::filesystem::path& path,
                                               const std::function<base::Result<void>(JournaledHistory)>& take,
                                               const std::atomic<bool>* stop) {
    auto newest = read_newest(path, stop);
    if (!newest) return std::unexpected(std::move(newest.error()));
    // Read in part, the newest of a photo may be a line not read yet.
    if (!newest->whole) return std::unexpected(stopped().error());
    auto each = each_newest(
        path, *newest,
        [&](std::string_view line, base::FileLines& lines) -> base::Result<void> {
            auto history = parse_history_line(line);
            if (!history) return changed_while_read();
            // The history is out of its line: the line goes before the history goes on.
            lines.release_line();
            return take(std::move(*history));
        },
        stop);
    if (!each) return std::unexpected(std::move(each.error()));
    return LinesRead{.damaged = newest->damaged, .too_long = newest->too_long};
}

HistoryReplay replay_history_journal(const std::filesystem::path& path) {
    HistoryReplay replay;
    auto damaged = replay_history_journal(path, [&](JournaledHistory history) -> base::Result<void> {
        replay.histories.push_back(std::move(history));
        return {};
    });
    if (damaged) replay.damaged_lines = damaged->damaged;
    return replay;
}

base::Result<HistoryJournal> HistoryJournal::open(std::filesystem::path path) {
    auto lines = Journal::open(path);
    if (!lines) return std::unexpected(lines.error());
    struct stat st {};
    const std::uint64_t size = ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return HistoryJournal(std::move(*lines), size);
}

base::Result<void> HistoryJournal::append(const JournaledHistory& history) {
    auto appended = lines_.append_line(history_line(history));
    if (!appended) return std::unexpected(appended.error());
    size_ += *appended;
    if (size_ >= rewrite_from_bytes && size_ >= 2 * rewritten_size_) {
        // The line is on disk whatever the rewrite does: its failure only leaves a longer file.
        if (auto r = rewrite(); !r) {
            base::log::warn(log_target, "The history journal wasn't rewritten: {}", r.error().full());
            rewritten_size_ = size_;
        }
    }
    return {};
}

base::Result<void> HistoryJournal::reset() {
    if (auto r = lines_.reset(); !r) return r;
    size_ = rewritten_size_ = 0;
    return {};
}

base::Result<void> HistoryJournal::rewrite() {
    const auto path = lines_.path();
    auto newest = read_newest(path);
    if (!newest) return std::unexpected(std::move(newest.error()));
    // The lines as they are, in a text of their size: checked again, never decoded and made anew.
    std::string text;
    text.reserve(newest->newest_bytes());
    auto gathered = each_newest(path, *newest, [&](std::string_view line, base::FileLines&) -> base::Result<void> {
        if (!history_of_line(line, false)) return changed_while_read();
        text += line;
        text += '\n';
        return {};
    });
    if (!gathered) return gathered;
    if (auto r = file_io::replace_file(path, text); !r) return std::unexpected(r.error());
    // The file appended to until now is gone from the folder: later lines go to the new one.
    auto reopened = Journal::open(path);
    if (!reopened) {
        // Never on into the old file: what went there would be found by no replay.
        lines_ = Journal::closed(path);
        return base::fail("couldn't open the rewritten history journal", reopened.error());
    }
    lines_ = std::move(*reopened);
    lines_.defer_flush(deferred_);
    size_ = rewritten_size_ = text.size();
    return {};
}

}  // namespace vantrel_store::catalog
