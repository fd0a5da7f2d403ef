#pragma once
// The library's places taken from a mount folder and a mount table of the test's own instead of
// the machine's: a volume in that folder holding "DCIM" shows as a memory card.
#include "app/editor/editor.hpp"
#include "app/library/locations/places_list.hpp"
#include "app/library/model/library.hpp"

#include <filesystem>
#include <string>

namespace vantrel::tests {

inline void use_mounted_places(editor::EditorCell& cell, const std::filesystem::path& home,
                               const std::filesystem::path& mount_folder, const std::filesystem::path& mounts_file) {
    auto e = cell.borrow_mut();
    platform::desktop::VolumeSources sources;
    sources.home = home;
    sources.user = "";
    sources.mount_parents = {mount_folder.string() + "/"};
    sources.mounts_file = mounts_file;
    e->library->services().places = [sources] { return library::locations::places_from(sources); };
}

}  // namespace vantrel::tests
