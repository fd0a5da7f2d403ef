/*
 * Turns the known places and folder scans into the sidebar's flat list of rows, and asks for the
 * scans still missing. A refresh builds rows and paths as two parallel lists, writes the rows to
 * the UI, keeps the paths so that a row number can be turned back into a folder, and sends unknown
 * or stale folders to the reader thread. build_rows only reads its arguments, while
 * refresh_locations changes the library and belongs on the UI thread.
 */
#include "app/library/locations/sidebar_rows.hpp"

#include "app/library/locations/folder_scan.hpp"
#include "app/library/locations/places_list.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "base/unicode.hpp"

#include <algorithm>
#include <array>

namespace vantrel::library::locations {
namespace {

// `kind_count` bounds every search of `kinds`: the slots a group doesn't fill are zero, and a
// search over the whole array could take that zero for a kind.
struct Group {
    const char* title;
    std::array<std::uint8_t, 3> kinds;
    std::size_t kind_count;
};
constexpr std::array<Group, 4> groups{{
    {"LOCAL", {kind_root, kind_home, kind_extra_folder}, 3},
    {"CLOUD", {kind_cloud}, 1},
    {"NETWORK", {kind_network}, 1},
    {"REMOVABLE MEDIA", {kind_card, kind_removable}, 2},
}};

// A path written without "." parts, doubled or trailing separators: the way scans and volumes
// name folders, so the exact lookup decides for it. Only other spellings need the slow compare,
// which would otherwise run for every row against every known folder on each refresh.
bool plainly_written(const std::filesystem::path& path) {
    // Just "/" counts as plain, since the trailing separator test needs more than one character;
    // "/a/" and "/a/./b" don't.
    const std::string& text = path.native();
    if (text.size() > 1 && text.back() == '/') return false;
    return text.find("//") == std::string::npos && text.find("/./") == std::string::npos && !text.starts_with("./") &&
           !text.ends_with("/.");
}

// A plainly written path that misses the exact lookup is taken as absent without a scan, so this
// relies on the map's keys being plainly written too.
template <class Map>
auto find_path(const Map& map, const std::filesystem::path& path) {
    auto it = map.find(path);
    if (it != map.end() || plainly_written(path)) return it;
    return std::find_if(map.begin(), map.end(), [&](const auto& entry) { return same_path(entry.first, path); });
}

bool has_path(const std::set<std::filesystem::path>& set, const std::filesystem::path& path) {
    if (set.contains(path)) return true;
    return !plainly_written(path) && std::any_of(set.begin(), set.end(), [&](const auto& p) { return same_path(p, path); });
}

// "/a/b" and "/a/b/" both give "b". The root has no relative part, so it falls through to the last
// line and is named "/".
std::string name_of(const std::filesystem::path& path) {
    const auto last = path.filename();
    if (!last.empty() && last != "." && last != "..") return base::lossy_utf8(last.native());
    // "/a/b/" ends in an empty name; its folder's name is the one before.
    const auto parent = path.parent_path().filename();
    if (path.has_relative_path() && !parent.empty() && parent != "." && parent != "..") return base::lossy_utf8(parent.native());
    return base::lossy_utf8(path.native());
}

}  // namespace

std::uint8_t icon_of(std::uint8_t kind) {
    switch (kind) {
    case kind_root: return 4;
    case kind_home: return 1;
    case kind_extra_folder: return 2;
    case kind_cloud: return 5;
    case kind_network: return 6;
    case kind_card: return 3;
    case kind_removable: return 2;
    default: return 0;
    }
}

SidebarRows build_rows(const Places& places, const std::optional<OpenFolder>& open) {
    SidebarRows out;
    for (const auto& group : groups) {
        const auto in_group = [&](std::uint8_t kind) {
            return std::find(group.kinds.begin(), group.kinds.begin() + group.kind_count, kind) != group.kinds.begin() + group.kind_count;
        };
        // A group with no places gets no header either.
        if (std::none_of(places.places.begin(), places.places.end(), [&](const Location& l) { return in_group(l.kind); })) continue;
        LocationItem header;
        header.name = group.title;
        header.is_header = true;
        out.rows.push_back(header);
        // Each push to `rows` is paired with one to `paths`, headers included, because callers use
        // one index for both.
        out.paths.push_back(std::nullopt);

        for (const auto& place : places.places) {
            if (!in_group(place.kind)) continue;
            // An explicit stack walks the expanded folders depth first, so a folder's whole shown
            // subtree comes before its next sibling.
            std::vector<std::pair<std::filesystem::path, std::int32_t>> stack{{place.path, 0}};
            while (!stack.empty()) {
                auto [path, depth] = std::move(stack.back());
                stack.pop_back();
                LocationItem row;
                row.depth = depth;
                const auto display = find_path(places.display_names, path);
                // A cloud place met as a subfolder of another place gets a bare row with the cloud
                // icon: no count, no expander, and its subfolders aren't walked here. At depth 0,
                // in its own group, it is built in full.
                const bool cloud_inside = place.kind != kind_cloud && depth > 0 &&
                                          std::any_of(places.places.begin(), places.places.end(), [&](const Location& l) {
                                              return l.kind == kind_cloud && same_path(l.path, path);
                                          });
                if (cloud_inside) {
                    row.name = display != places.display_names.end() ? display->second : std::string();
                    row.icon = icon_of(kind_cloud);
                    out.rows.push_back(row);
                    out.paths.push_back(path);
                    continue;
                }
                row.name = depth == 0 && display != places.display_names.end() ? display->second : name_of(path);
                row.is_open = open && same_path(open->path, path);
                std::uint64_t count = 0;
                // The open folder shows the number of photos actually listed, which takes
                // precedence over the reader's stored count.
                if (row.is_open) {
                    count = open->photo_count;
                } else if (auto c = find_path(places.photo_counts, path); c != places.photo_counts.end()) {
                    count = c->second;
                }
                if (count != 0) row.count = std::to_string(count);
                if (depth == 0) {
                    if (auto c = find_path(places.cloud_names, path); c != places.cloud_names.end()) row.label = c->second;
                    row.icon = icon_of(place.kind);
                    row.ejectable = place.kind == kind_card || place.kind == kind_removable;
                }
                const auto subs = find_path(places.subfolders, path);
                if (depth == 0 && place.kind == kind_card && places.cards_as_collections) {
                    row.expandable = false;
                } else {
                    // A folder not scanned yet is shown as expandable; the arrow goes only once a
                    // scan has found no subfolders.
                    row.expandable = subs == places.subfolders.end() || !subs->second.empty();
                }
                row.expanded = row.expandable && has_path(places.expanded_paths, path);
                out.rows.push_back(row);
                out.paths.push_back(path);
                // Pushed in reverse because the stack pops the last entry first: for subfolders a,
                // b the pushes are b, a, so a is shown first. An expanded folder that hasn't been
                // scanned has nothing to push yet.
                if (row.expanded && subs != places.subfolders.end())
                    for (auto it = subs->second.rbegin(); it != subs->second.rend(); ++it) stack.emplace_back(*it, depth + 1);
            }
        }
    }
    return out;
}

QVariantMap to_variant(const LocationItem& item) {
    return {
        {"count", QString::fromStdString(item.count)},
        {"name", QString::fromStdString(item.name)},
        {"label", QString::fromStdString(item.label)},
        {"depth", item.depth},
        {"icon", int(item.icon)},
        {"is_open", item.is_open},
        {"ejectable", item.ejectable},
        {"ejecting", item.ejecting},
        {"expandable", item.expandable},
        {"expanded", item.expanded},
        {"is_header", item.is_header},
    };
}

void refresh_locations(Library& library) {
    std::optional<OpenFolder> open;
    if (library.folder) open = OpenFolder{*library.folder, library.photos.size()};
    auto built = build_rows(library.places, open);
    // build_rows knows nothing of ejecting, so the mark is added afterwards, before the rows are
    // converted for the UI.
    if (library.ejecting_volume)
        for (std::size_t i = 0; i < built.rows.size(); ++i)
            if (built.paths[i] && same_path(*built.paths[i], *library.ejecting_volume)) built.rows[i].ejecting = true;
    if (auto* state = library.ui().state.data()) {
        QVariantList rows;
        rows.reserve(static_cast<qsizetype>(built.rows.size()));
        for (const auto& row : built.rows) rows.push_back(to_variant(row));
        // In place: the sidebar keeps its items, and only rows whose fields differ change.
        state->locations()->set_rows(rows);
    }

    auto& places = library.places;
    ScanRequest request;
    for (const auto& path : built.paths) {
        // A folder whose scan is under way isn't asked for again, however often the sidebar is
        // rebuilt in the meantime.
        if (!path || has_path(places.scans_in_flight, *path)) continue;
        // Either missing answer is reason to ask, as is an entry in `rescan_paths`, which requests
        // a fresh read of a folder whose answers are already held.
        const bool needs = find_path(places.photo_counts, *path) == places.photo_counts.end() ||
                           find_path(places.subfolders, *path) == places.subfolders.end() || has_path(places.rescan_paths, *path);
        if (!needs) continue;
        places.scans_in_flight.insert(*path);
        const bool as_card = places.cards_as_collections && std::any_of(places.places.begin(), places.places.end(), [&](const Location& l) {
                                 return l.kind == kind_card && same_path(l.path, *path);
                             });
        request.emplace_back(*path, as_card);
    }
    // Moved only after the loop above has read the paths, and before the early return, so the
    // row-to-path table matches the rows just built even when there is nothing to scan.
    library.location_paths = std::move(built.paths);
    if (request.empty()) return;
    if (!library.folder_reader && library.services().sink)
        library.folder_reader = std::make_shared<FolderReader>(library.services().sink, library.services().is_image_file,
                                                               library.services().photo_library);
    if (library.folder_reader) library.folder_reader->send(std::move(request));
}

void apply_cloud_names(Library& library, std::map<std::filesystem::path, std::string> names) {
    // Cleared whether or not the names changed, since detect_cloud_apps starts nothing while the
    // flag is set.
    library.cloud_detecting->store(0);
    if (take_cloud_names(library.places, std::move(names))) refresh_locations(library);
}

// Headers and out-of-range rows both give none. The negative check comes first because -1 cast to
// size_t would become a huge index.
std::optional<std::filesystem::path> path_of_row(const Library& library, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= library.location_paths.size()) return std::nullopt;
    return library.location_paths[static_cast<std::size_t>(row)];
}

}  // namespace vantrel::library::locations
