#pragma once
// The first fallback chooser: zenity as a child process, waited for on a worker thread; its
// answer reaches the UI thread through hand_to_ui. Where zenity can't show a chooser (missing,
// no display), Qt's own dialog asks instead.
#include "app/platform/desktop/dialogs/request.hpp"
#include "app/platform/desktop/dialogs/show.hpp"

#include <string>
#include <vector>

namespace vantrel::platform::desktop::dialogs {

std::vector<std::string> zenity_arguments(const DialogRequest& request);

void ask_zenity(const DialogRequest& request, Finish finish);

}  // namespace vantrel::platform::desktop::dialogs
