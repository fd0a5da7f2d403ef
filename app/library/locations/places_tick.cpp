#include "app/library/locations/places_tick.hpp"

#include "app/library/locations/places_list.hpp"
#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/model/library.hpp"

namespace vantrel::library::locations {

void places_tick(Library& library, std::uint64_t& ticks) {
    if (refresh_list(library.places, library.services().places)) refresh_locations(library);
    if (++ticks % 5 == 0) detect_cloud_apps(library);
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
