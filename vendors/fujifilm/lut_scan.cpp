/*
 * Finds film LUT files under a folder and picks one per film. find_lut_files walks the tree and
 * matches each file name against the prefix, the extension and the film's name part.
 * scan_lut_folder then sorts the matches and keeps the one with the largest grid. Only names are
 * examined, not the contents of the files.
 */
#include "vendors/fujifilm/lut_scan.hpp"

#include "base/unicode.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <sys/stat.h>

namespace vantrel_vendors::fujifilm {
namespace {

constexpr std::string_view lut_prefix = "FLog2_to_";

bool ends_with_cube(std::string_view name) {
    constexpr std::string_view suffix = ".cube";
    if (name.size() < suffix.size()) return false;
    const auto tail = name.substr(name.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// Accepts digits followed by "grid": "65grid" gives 65, while "grid" alone or a number too big for
// 32 bits gives none.
std::optional<std::uint32_t> grid_of_piece(std::string_view piece) {
    constexpr std::string_view grid = "grid";
    if (piece.size() <= 4 || !piece.ends_with(grid)) return std::nullopt;
    std::string_view number = piece.substr(0, piece.size() - grid.size());
    // from_chars doesn't accept a leading plus.
    if (number.starts_with('+')) number.remove_prefix(1);
    if (number.empty()) return std::nullopt;
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint32_t value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return std::nullopt;
    return value;
}

// Inode numbers are unique only within one device, so both are needed to identify a folder.
struct FolderId {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FolderId&) const = default;
};

std::optional<FolderId> folder_id(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

}  // namespace

std::optional<std::uint32_t> parse_lut_file_name(std::string_view name) {
    if (name.size() < lut_prefix.size() || !name.starts_with(lut_prefix)) return std::nullopt;
    if (!ends_with_cube(name)) return std::nullopt;
    // Tries the pieces between underscores in turn and takes the first grid size:
    // "FLog2_to_PROVIA_65grid_V1.cube" gives 65. The last piece includes the extension, so it
    // never matches.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('_', start), name.size());
        if (const auto grid = grid_of_piece(name.substr(start, end - start))) return grid;
        start = end + 1;
    }
    // Zero means a valid name without a grid size; it sorts behind all known sizes.
    return 0u;
}

std::string_view lut_name_part(FilmSimulation film) {
    // Indexed by the enum's value. The closing underscore keeps "_to_ETERNA_" from matching an
    // "_to_ETERNA-BB_" file. An empty part marks a film with no LUT name.
    static constexpr std::array<std::string_view, film_count> parts = {
        "_to_PROVIA_", "_to_Velvia_", "_to_ASTIA_", "_to_CLASSIC-CHROME_", "_to_REALA-ACE_",
        "",            "_to_PRO-Neg.Std_", "_to_CLASSIC-Neg._", "", "_to_ETERNA_",
        "_to_ETERNA-BB_", "_to_ACROS_", "", "",
    };
    const auto code = static_cast<std::uint8_t>(film);
    return code < film_count ? parts[code] : std::string_view();
}

std::vector<LutEntry> find_lut_files(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<LutEntry> found;
    std::vector<fs::path> stack{root};
    std::set<FolderId> seen;  // folders met through several links are listed once
    while (!stack.empty()) {
        const fs::path folder = std::move(stack.back());
        stack.pop_back();
        const auto id = folder_id(folder);
        // This also ends cycles made by links to a parent folder. A folder whose identity can't be
        // read is still tried.
        if (id && !seen.insert(*id).second) continue;
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        if (ec) continue;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const fs::path path = folder / it->path().filename();
            std::error_code status_error;
            // status follows links, so linked folders are entered too. Its error goes to a
            // separate variable and leaves the iteration's `ec` alone.
            if (fs::is_directory(fs::status(path, status_error))) {
                stack.push_back(path);
                continue;
            }
            const std::string name = path.filename().native();
            if (!base::is_valid_utf8(name)) continue;
            const auto grid = parse_lut_file_name(name);
            if (!grid) continue;
            for (std::uint8_t code = 0; code < film_count; ++code) {
                const auto film = static_cast<FilmSimulation>(code);
                const auto part = lut_name_part(film);
                // The empty part must be skipped, because find would report it in every name. A
                // name with several parts is listed once for each film.
                if (!part.empty() && name.find(part) != std::string::npos) found.push_back({*grid, film, path});
            }
        }
        if (ec) continue;
    }
    return found;
}

std::vector<std::pair<FilmSimulation, std::filesystem::path>> scan_lut_folder(const std::filesystem::path& root) {
    auto entries = find_lut_files(root);
    // Puts the largest grid first within each film, which the loop below relies on: of 33 and 65,
    // 65 is kept. Equal grids stay in the order they were found.
    std::stable_sort(entries.begin(), entries.end(), [](const LutEntry& a, const LutEntry& b) {
        if (a.film != b.film) return a.film < b.film;
        return a.grid_size > b.grid_size;
    });
    std::vector<std::pair<FilmSimulation, std::filesystem::path>> out;
    for (const auto& e : entries) {
        if (!out.empty() && out.back().first == e.film) continue;
        out.emplace_back(e.film, e.path);
    }
    return out;
}

}  // namespace vantrel_vendors::fujifilm
