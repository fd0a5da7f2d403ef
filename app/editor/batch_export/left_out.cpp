#include "app/editor/batch_export/left_out.hpp"

#include "base/unicode.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace vantrel::editor::batch_export {
namespace {

std::string counted_photos(std::size_t n) { return base::counted(n, "photo", "photos"); }

// The two forms the list of what wasn't exported follows.
constexpr std::string_view kMarkers[] = {" weren't exported (", " wasn't exported ("};

std::string left_out_sentence(const std::vector<std::string>& left, std::size_t n, const std::string& names) {
    return fmt::format("{} of {}{}{}).", grouped(left.size()), counted_photos(n), kMarkers[left.size() == 1 ? 1 : 0],
                       names);
}

// Where the list starts, and the marker before it; npos when the text has none.
std::pair<std::size_t, std::string_view> list_marker(std::string_view text) {
    std::pair<std::size_t, std::string_view> found{std::string_view::npos, {}};
    for (const auto marker : kMarkers)
        if (const auto at = text.find(marker); at < found.first) found = {at, marker};
    return found;
}

std::string part_text(const std::filesystem::path& part) { return base::lossy_utf8(part.native()); }

// Text a notice can show: UTF-8 without control characters but line breaks and tabs.
bool is_shown_text(std::string_view text) {
    if (text.empty() || !base::is_valid_utf8(text)) return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\n' && c != '\t') || u == 0x7f;
    });
}

// "9,301" as a count, none when it isn't one.
std::optional<std::uint64_t> count_before(std::string_view text) {
    std::uint64_t n = 0;
    bool digits = false;
    for (const char c : text) {
        if (c == ',') continue;
        if (c < '0' || c > '9' || n > (UINT64_MAX - 9) / 10) return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
        digits = true;
    }
    return digits ? std::optional(n) : std::nullopt;
}

std::vector<std::string> names_in_list(std::string_view list) {
    std::vector<std::string> names;
    for (std::size_t from = 0;;) {
        const auto at = list.find(", ", from);
        names.emplace_back(list.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return names;
        from = at + 2;
    }
}

}  // namespace

std::vector<std::string> told_apart(std::span<const std::filesystem::path> photos) {
    std::vector<std::string> names(photos.size());
    std::map<std::string, std::vector<std::size_t>> same;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        names[i] = photos[i].has_filename() ? part_text(photos[i].filename()) : std::string();
        same[names[i]].push_back(i);
    }
    for (const auto& [name, group] : same) {
        if (group.size() < 2) continue;
        // Each path's folders, nearest first.
        std::vector<std::vector<std::string>> folders(group.size());
        std::size_t deepest = 0;
        for (std::size_t k = 0; k < group.size(); ++k) {
            for (const auto& part : photos[group[k]].parent_path().relative_path())
                folders[k].push_back(part_text(part));
            std::reverse(folders[k].begin(), folders[k].end());
            deepest = std::max(deepest, folders[k].size());
        }
        // One more folder at a time, until no two of the group read the same.
        for (std::size_t depth = 1; depth <= deepest; ++depth) {
            std::set<std::string> seen;
            bool apart = true;
            for (std::size_t k = 0; k < group.size(); ++k) {
                std::string shown = name;
                for (std::size_t d = 0; d < std::min(depth, folders[k].size()); ++d) shown = folders[k][d] + "/" + shown;
                names[group[k]] = shown;
                apart = seen.insert(std::move(shown)).second && apart;
            }
            if (apart) break;
        }
    }
    return names;
}

std::string listed(const std::vector<std::string>& names, std::size_t shown) {
    const bool cut = names.size() > shown + 1;
    std::string out;
    for (std::size_t i = 0; i < (cut ? shown : names.size()); ++i) out += (i ? ", " : "") + names[i];
    if (cut) out += fmt::format("{}… and {} more", shown ? ", " : "", grouped(names.size() - shown));
    return out;
}

std::string listed_lines(const std::vector<std::string>& lines, std::size_t shown) {
    const bool cut = lines.size() > shown + 1;
    std::string out;
    for (std::size_t i = 0; i < (cut ? shown : lines.size()); ++i) out += (i ? "\n" : "") + lines[i];
    if (cut) out += fmt::format("\nand {} more", grouped(lines.size() - shown));
    return out;
}

std::string quit_text(std::string_view folder, const std::vector<std::string>& left, std::size_t n,
                      const std::vector<std::string>& failures) {
    // Failed photos are counted apart from those written and those not reached, and listed as a
    // finished batch's notice lists them; the list of what wasn't reached stays last.
    const auto failed = [&](bool lines) {
        if (failures.empty()) return std::string();
        const std::size_t f = failures.size(), written = n > f + left.size() ? n - f - left.size() : 0;
        std::string counts = fmt::format("{} exported, {} couldn't be", grouped(written), grouped(f));
        if (!left.empty()) counts += fmt::format(", {} not reached", grouped(left.size()));
        std::string out = fmt::format("{}.\n{} couldn't be exported", counts, counted_photos(f));
        out += lines ? ":\n" + listed_lines(failures, kNamesShown) : std::string(" (the log names them)");
        return out + (left.empty() ? "" : "\nNot reached: ");
    };
    const auto text = [&](std::string_view where, const std::string& names, bool lines) {
        std::string out = fmt::format("VANTReL quit while exporting to {}: {}", where, failed(lines));
        if (left.empty()) return out;
        return out + left_out_sentence(left, n, names);
    };
    // Ten names of at most a few hundred bytes each and a path fit many times over; names made
    // longer still give way first, then the folder.
    if (auto whole = text(folder, listed(left), true); whole.size() <= kKeptTextCap) return whole;
    if (auto named = text(folder, "the log names them", false); named.size() <= kKeptTextCap) return named;
    return text(base::excerpt(folder, 1024), "the log names them", false);
}

std::string eject_text(std::string_view label, std::string_view folder, const std::vector<std::string>& left,
                       std::size_t n) {
    return fmt::format("Ejecting {} stopped the export to {}: {}", label, folder, left_out_sentence(left, n, listed(left)));
}

std::string shown_kept_text(std::string_view head, bool whole) {
    if (!whole && head.size() > kKeptTextCap) head = head.substr(0, kKeptTextCap);
    const auto [at, marker] = list_marker(head);
    if (at == std::string_view::npos) {
        // Not a list of ours: shown only when it is all there and is text.
        if (!whole || !is_shown_text(head)) return std::string(kDamagedKeptText);
        return std::string(head);
    }
    const auto from = at + marker.size();
    std::string_view list = head.substr(from);
    if (whole) {
        if (!list.ends_with(").")) return is_shown_text(head) ? std::string(head) : std::string(kDamagedKeptText);
        list.remove_suffix(2);
    }
    auto names = names_in_list(list);
    // A head cut short ends within a name.
    if (!whole) names.pop_back();
    const std::string_view before = head.substr(0, at);
    std::string text;
    if (whole && names.size() <= kNamesShown + 1) {
        text = std::string(head);
    } else {
        // "…: {k} of {n} photos" before the list: the count of what the cut list leaves out.
        const auto colon = before.rfind(": ");
        const auto of = before.find(" of ", colon == std::string_view::npos ? 0 : colon);
        const std::size_t shown = std::min(names.size(), kNamesShown);
        std::uint64_t total = whole ? names.size() : 0;
        if (colon != std::string_view::npos && of != std::string_view::npos)
            if (const auto k = count_before(before.substr(colon + 2, of - colon - 2)); k && *k >= shown) total = *k;
        std::string kept;
        for (std::size_t i = 0; i < shown; ++i) kept += (i ? ", " : "") + names[i];
        if (total > shown) kept += fmt::format("{}… and {} more", shown ? ", " : "", grouped(total - shown));
        else if (!whole) kept += shown ? ", …" : "…";
        text = fmt::format("{}{}{}).", before, marker, kept);
    }
    return is_shown_text(text) ? text : std::string(kDamagedKeptText);
}

std::string kept_heading(std::string_view shown) {
    constexpr std::string_view stopped = "Export stopped by quitting";
    if (list_marker(shown).first != std::string_view::npos) return std::string(stopped);
    // Every photo was reached: the line that counts the failed ones says what happened.
    constexpr std::string_view failed = " couldn't be exported";
    for (std::size_t from = 0; from < shown.size();) {
        auto end = shown.find('\n', from);
        if (end == std::string_view::npos) end = shown.size();
        const auto line = shown.substr(from, end - from);
        const auto at = line.find(failed);
        if (at != std::string_view::npos && at > 0 && line[0] >= '1' && line[0] <= '9')
            return std::string(line.substr(0, at + failed.size()));
        from = end + 1;
    }
    return std::string(stopped);
}

}  // namespace vantrel::editor::batch_export
