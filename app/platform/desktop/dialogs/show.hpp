#pragma once
// One file chooser at a time. A dialog operation returns at once; the chosen path reaches the
// callback later on the UI thread. While a chooser is open further requests are dropped.
#include "app/platform/desktop/dialogs/request.hpp"
#include "app/platform/platform.hpp"

#include <functional>
#include <optional>

namespace vantrel::platform::desktop::dialogs {

inline constexpr const char* kDialogsTarget = "vantrel::platform::desktop::dialogs";

// Call on the UI thread.
void show_dialog(DialogRequest request, DialogCallback done);

// Whether a chooser is open (UI thread).
bool dialog_open();

// The chooser's one answer: a path, or nothing for a cancel or any failure.
using Answer = std::optional<std::filesystem::path>;
using Finish = std::function<void(Answer)>;

}  // namespace vantrel::platform::desktop::dialogs
