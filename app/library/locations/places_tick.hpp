#pragma once
// The places timer's tick: the mounted volumes listed again, and now and then a look for the
// desktop's cloud-drive folders.
#include <cstdint>

namespace vantrel::library {
class Library;
}

namespace vantrel::library::locations {

// Lists the places again and rebuilds the sidebar when they changed; counts the tick, and every
// fifth one looks for cloud-drive folders. UI thread.
void places_tick(Library& library, std::uint64_t& ticks);

// Looks for the desktop's cloud-drive folders on a job of its own, one look at a time; the
// answer comes back through the library's sink. UI thread.
void detect_cloud_apps(Library& library);

}  // namespace vantrel::library::locations
