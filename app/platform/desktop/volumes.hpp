#pragma once
// The places the library offers as locations: the home folder, volumes the desktop mounted for
// the user, network file systems and the root, each with its kind.
#include "app/platform/platform.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::platform::desktop {

// Where the listing looks; the real places by default, temporary folders in tests.
struct VolumeSources {
    std::optional<std::filesystem::path> home;
    std::string user;  // empty when unknown: then every folder inside the mount folders is listed
    std::vector<std::string> mount_parents{"/media/", "/run/media/"};  // the user name is appended
    std::filesystem::path root{"/"};
    std::filesystem::path mounts_file{"/proc/self/mounts"};
};

// The user name the desktop mounts volumes under: USER when it is one path component, else the
// account's name from the system (empty when neither is).
std::string mount_user(const char* user_variable);

// HOME (else USERPROFILE) and the mount user, with the real places.
VolumeSources volume_sources();

// Never fails: places that can't be read are left out.
std::vector<Volume> list_volumes(const VolumeSources& sources);

}  // namespace vantrel::platform::desktop
