/*
 * Builds the sidebar's places from the mounted volumes and merges them into the list held in
 * `Places`. A refresh makes a complete new list beside the held one and swaps it in only when the
 * two differ, so the returned bool tells the caller whether the rows need rebuilding. Cloud-folder
 * names report a change the same way, but the new map is stored in either case.
 */
#include "app/library/locations/places_list.hpp"

#include "app/library/read/natural_cmp.hpp"
#include "app/platform/desktop/volumes.hpp"
#include "base/unicode.hpp"

#include <algorithm>

namespace vantrel::library::locations {

std::vector<Location> desktop_places() { return places_from(platform::desktop::volume_sources()); }

std::vector<Location> places_from(const platform::desktop::VolumeSources& sources) {
    std::vector<Location> out;
    for (const auto& volume : platform::desktop::list_volumes(sources)) {
        std::uint8_t kind = volume.kind;
        // The platform tells volumes apart; root and home are ours to name.
        if (kind != kind_network) {
            // Root is tested before home, so a volume that matches both becomes kind_root. A
            // network volume skips both tests and stays in its own group even when it is mounted
            // at the home folder.
            if (same_path(volume.path, sources.root))
                kind = kind_root;
            else if (sources.home && same_path(volume.path, *sources.home))
                kind = kind_home;
        }
        out.push_back({volume.path, kind});
    }
    return out;
}

bool refresh_list(Places& places, const PlacesSource& source) {
    std::vector<Location> fresh = source ? source() : std::vector<Location>{};
    std::stable_sort(fresh.begin(), fresh.end(), [](const Location& a, const Location& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return natural_cmp(base::lossy_utf8(a.path.native()), base::lossy_utf8(b.path.native())) < 0;
    });
    places.display_names.clear();
    const std::size_t listed = fresh.size();
    for (const auto& extra : places.extra_folders) {
        // The error_code overload keeps an unreachable folder from throwing. Such a folder is only
        // left out of this list: it stays in `extra_folders` and comes back once its status can be
        // read.
        std::error_code ec;
        (void)std::filesystem::status(extra, ec);
        if (ec) continue;
        const bool known = std::any_of(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(listed),
                                       [&](const Location& l) { return same_path(l.path, extra); });
        if (!known) fresh.push_back({extra, kind_extra_folder});
    }
    const bool same = fresh.size() == places.places.size() &&
                      std::equal(fresh.begin(), fresh.end(), places.places.begin(), [](const Location& a, const Location& b) {
                          return a.kind == b.kind && same_path(a.path, b.path);
                      });
    if (same) return false;
    // Runs before the held list is replaced, because "new" means absent from the old one. A card
    // that was already listed is skipped, so one the user has collapsed isn't opened again by a
    // later refresh.
    for (const auto& place : fresh) {
        if (place.kind != kind_card) continue;
        const bool was_there = std::any_of(places.places.begin(), places.places.end(),
                                           [&](const Location& l) { return same_path(l.path, place.path); });
        if (was_there) continue;
        places.expanded_paths.insert(place.path);
        places.expanded_paths.insert(place.path / "DCIM");
    }
    places.places = std::move(fresh);
    return true;
}

bool take_cloud_names(Places& places, std::map<std::filesystem::path, std::string> names) {
    // With equal sizes, finding each new entry among the held ones is enough. The comparison has
    // to finish before `names` is moved from.
    bool same = names.size() == places.cloud_names.size();
    for (auto it = names.begin(); same && it != names.end(); ++it) {
        const auto held = std::find_if(places.cloud_names.begin(), places.cloud_names.end(),
                                       [&](const auto& entry) { return same_path(entry.first, it->first); });
        same = held != places.cloud_names.end() && held->second == it->second;
    }
    places.cloud_names = std::move(names);
    return !same;
}

}  // namespace vantrel::library::locations
