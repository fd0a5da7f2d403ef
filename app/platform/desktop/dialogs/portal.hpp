#pragma once
// The desktop portal's file chooser over D-Bus; where there is no portal or it has no file
// chooser, zenity, and where zenity can't either, Qt's own dialog.
#include "app/platform/desktop/dialogs/request.hpp"
#include "app/platform/desktop/dialogs/show.hpp"

#include <QString>

#include <optional>
#include <string_view>

namespace vantrel::platform::desktop::dialogs {

// Runs on the UI thread; `finish` runs exactly once, on the UI thread, with the answer.
void ask_chooser(const DialogRequest& request, Finish finish);

// A "file://" URI as raw path bytes; none for other URIs.
std::optional<std::filesystem::path> path_from_uri(std::string_view uri);

}  // namespace vantrel::platform::desktop::dialogs
