#pragma once
// The list of places the sidebar offers, refreshed from the system once a second, and the names
// of the cloud-drive folders when their detection reports.
#include "app/library/model/places.hpp"
#include "app/platform/desktop/volumes.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantrel::library::locations {

// The system's places: root, home and the mounted volumes, each with its kind.
using PlacesSource = std::function<std::vector<Location>()>;

// The desktop's places: the root, the home folder and the mounted volumes.
std::vector<Location> desktop_places();
// The same from the given sources (mount folders and table of tests' own).
std::vector<Location> places_from(const platform::desktop::VolumeSources& sources);

// Sorts the system's places by kind, then in natural order, appends the extra folders that
// exist, and replaces `places` when the list differs. A card new to the list opens in the
// sidebar down to its "DCIM" folder. True when `places` changed.
bool refresh_list(Places& places, const PlacesSource& source);

// Takes the reported cloud-folder names; true when they differ from those held (the sidebar
// then needs rebuilding).
bool take_cloud_names(Places& places, std::map<std::filesystem::path, std::string> names);

}  // namespace vantrel::library::locations
