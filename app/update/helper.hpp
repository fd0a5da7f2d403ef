#pragma once
// The install helper: this program started again with "--apply-update <pid> [--restart]". It
// waits for the quitting program to end, checks the package once more, replaces the AppImage by
// a rename in its own folder and, when asked, starts the new one.
#include "app/update/manager.hpp"
#include "base/error.hpp"

#include <sys/types.h>

#include <optional>

namespace vantrel::update {

struct HelperRequest {
    pid_t parent = 0;
    bool restart = false;
};

// The request on this process's own command line, if it is the helper.
std::optional<HelperRequest> helper_request();

// Starts the helper for this process, detached; it waits for us to exit.
base::Result<void> start_helper(bool restart);

// The helper's work; answers the exit status.
int run_helper(const Manager& manager, const HelperRequest& request);

}  // namespace vantrel::update
