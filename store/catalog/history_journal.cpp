#include "store/catalog/history_journal.hpp"

#include "base/log.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/flat_json.hpp"
#include "store/catalog/record_json.hpp"
#include "store/file_io.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <map>

namespace vantrel_store::catalog {
namespace {

// Where the newest of each photo's lines is: read back one at a time, so that no more than a
// line is held however many photos the journal holds.
struct Newest {
    struct At {
        std::uint64_t order = 0;   // among the usable lines
        std::uint64_t offset = 0;  // in the file
        std::int64_t updated_at = 0;
    };
    std::map<std::string, At> by_photo;
    std::uint64_t lines = 0;
    std::uint64_t damaged = 0;
    std::uint64_t too_long = 0;

    void take(std::string_view line, std::uint64_t offset) {
        auto history = parse_history_line(line);
        if (!history) {
            ++damaged;
            return;
        }
        const At at{lines++, offset, history->updated_at};
        auto [slot, fresh] = by_photo.try_emplace(std::move(history->fingerprint), at);
        if (!fresh && at.updated_at >= slot->second.updated_at) slot->second = at;
    }
};

base::Result<Newest> read_newest(const std::filesystem::path& path) {
    Newest newest;
    auto read = read_journal_lines(path, [&](std::string_view line, std::uint64_t offset) { newest.take(line, offset); });
    if (!read) return std::unexpected(std::move(read.error()));
    newest.damaged += read->damaged;
    newest.too_long = read->too_long;
    return newest;
}

// Each newest history, in the order of the lines that hold them.
base::Result<void> each_newest(const std::filesystem::path& path, const Newest& newest,
                               const std::function<base::Result<void>(JournaledHistory)>& take) {
    std::vector<Newest::At> places;
    places.reserve(newest.by_photo.size());
    for (const auto& [_, at] : newest.by_photo) places.push_back(at);
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    if (places.empty()) return {};
    auto lines = open_journal_lines(path);
    if (!lines) return std::unexpected(std::move(lines.error()));
    if (!*lines) return base::fail("the history journal is gone");
    for (const auto& at : places) {
        (*lines)->seek(at.offset);
        auto line = (*lines)->next();
        if (!line) return std::unexpected(std::move(line.error()));
        auto history = *line && !(*line)->too_long ? parse_history_line((*line)->text) : std::nullopt;
        if (!history) return base::fail("the history journal changed while it was read");
        if (auto r = take(std::move(*history)); !r) return r;
    }
    return {};
}

}  // namespace

std::string history_to_line_json(const JournaledHistory& history) {
    std::string out;
    out.reserve(history.data.size() + history.fingerprint.size() + 64);
    out += "{\"fingerprint\":";
    append_json_string(out, history.fingerprint);
    out += fmt::format(",\"updated_at\":{},\"history\":", history.updated_at);
    append_json_string(out, history.data);
    out.push_back('}');
    return out;
}

std::optional<JournaledHistory> parse_history_line(std::string_view line) {
    const auto json = checked_text(line);
    if (!json) return std::nullopt;
    // Read in place: a long history costs its line and its own text.
    auto value = flat_json::read(*json);
    if (!value || value->array) return std::nullopt;
    auto* fingerprint = value->find("fingerprint");
    auto* updated_at = value->find("updated_at");
    auto* data = value->find("history");
    using Kind = flat_json::Value::Kind;
    if (!fingerprint || fingerprint->kind != Kind::string || !updated_at || !updated_at->int64() || !data ||
        data->kind != Kind::string)
        return std::nullopt;
    return JournaledHistory{std::move(fingerprint->text), *updated_at->int64(), std::move(data->text)};
}

base::Result<LinesRead> replay_history_journal(const std::filesystem::path& path,
                                               const std::function<base::Result<void>(JournaledHistory)>& take) {
    auto newest = read_newest(path);
    if (!newest) return std::unexpected(std::move(newest.error()));
    if (auto r = each_newest(path, *newest, take); !r) return std::unexpected(std::move(r.error()));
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
    auto appended = lines_.append_text(history_to_line_json(history));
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
    std::string text;
    auto gathered = each_newest(path, *newest, [&](JournaledHistory history) -> base::Result<void> {
        text += checked_line(history_to_line_json(history));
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
