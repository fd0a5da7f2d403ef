#include "app/library/locations/places_tick.hpp"

#include "app/library/locations/places_list.hpp"
#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/model/library.hpp"

#include <algorithm>

namespace vantrel::library::locations {

void places_tick(Library& library, std::uint64_t& ticks) {
    if (refresh_list(library.places, library.services().places)) refresh_locations(library);
    ++ticks;
    if (ticks % 2 == 0) rescan_shown_folders(library);
    if (ticks % 5 == 0) detect_cloud_apps(library);
}

void rescan_shown_folders(Library& library) {
    auto& places = library.places;
    const auto on_card = [&](const std::filesystem::path& path) {
        return std::any_of(places.places.begin(), places.places.end(),
                           [&](const Location& l) { return l.kind == kind_card && within(path, l.path); });
    };
    const auto leaving = [&](const std::filesystem::path& path) {
        return (library.ejecting_volume && within(path, *library.ejecting_volume)) ||
               (library.ejected_volume && within(path, *library.ejected_volume));
    };
    bool any = false;
    for (const auto& path : library.location_paths) {
        if (!path || on_card(*path) || leaving(*path)) continue;
        places.rescan_paths.insert(*path);
        any = true;
    }
    // The rebuild sends the rows' folders to the reader; answers that change nothing leave the
    // rows as they are.
    if (any) refresh_locations(library);
}

void detect_cloud_apps(Library& library) {
    if (library.cloud_detecting->exchange(1) != 0) return;
    const auto& services = library.services();
    // A thread that can't start now may start on a later tick.
    const bool started = services.start_named_job && services.sink &&
                         services.start_named_job("cloud-apps", [sink = services.sink] {
                             // No cloud-drive client on this desktop names its folders: the report is empty.
                             sink([](Library& library) { apply_cloud_names(library, {}); });
                         });
    if (!started) library.cloud_detecting->store(0);
}

}  // namespace vantrel::library::locations
