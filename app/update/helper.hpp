#pragma once
// The install helper: this program started again, from a copy of the AppImage outside its
// mount, with "--apply-update <pid> <image> [--restart]". It waits for the quitting program to
// end, checks the package once more, replaces the image by a rename in its own folder and, when
// asked, starts the new one. Run from the image itself, it would lose its own files when the
// quitting program's mount goes away.
#include "app/update/manager.hpp"
#include "base/error.hpp"

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace vantrel::update {

struct HelperRequest {
    pid_t parent = 0;
    std::filesystem::path image;  // the AppImage to replace
    bool restart = false;
};

// Where the helper's copy of the AppImage is started from.
std::filesystem::path helper_copy(const Manager& manager);

// The request on this process's own command line, if it is the helper.
std::optional<HelperRequest> helper_request();

// Copies the AppImage to helper_copy and starts the copy as the helper for this process,
// detached; it waits for us to exit.
base::Result<void> start_helper(const Manager& manager, bool restart);

// The helper's work; answers the exit status.
int run_helper(const Manager& manager, const HelperRequest& request);

}  // namespace vantrel::update
