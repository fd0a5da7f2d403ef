#pragma once
// The places timer's tick: the mounted volumes listed again, the folders the sidebar shows read
// again, and now and then a look for the desktop's cloud-drive folders.
#include <cstdint>

namespace vantrel::library {
class Library;
}

namespace vantrel::library::locations {

// Lists the places again and rebuilds the sidebar when they changed; counts the tick, every
// second one reads the folders the sidebar shows again and every fifth one looks for cloud-drive
// folders. UI thread.
void places_tick(Library& library, std::uint64_t& ticks);

// Asks the folder reader again for the subfolders and photo counts of every folder row the
// sidebar shows, so that folders made, removed or filled outside the program show as they are
// (memory cards and a volume being ejected are left alone). UI thread.
void rescan_shown_folders(Library& library);

// Looks for the desktop's cloud-drive folders on a job of its own, one look at a time; the
// answer comes back through the library's sink. UI thread.
void detect_cloud_apps(Library& library);

}  // namespace vantrel::library::locations
