#pragma once
// The last fallback chooser: Qt Quick's own file dialog (not the platform's), drawn inside the
// program's window, for a desktop where neither the portal nor zenity can show one.
#include "app/platform/desktop/dialogs/request.hpp"
#include "app/platform/desktop/dialogs/show.hpp"

#include <QString>
#include <QStringList>

namespace vantrel::platform::desktop::dialogs {

inline constexpr const char* kQtChooserName = "fallback_file_dialog";
// The question a save asks before it replaces an existing file.
inline constexpr const char* kReplaceQuestionName = "fallback_replace_question";

// Runs on the UI thread; `finish` runs exactly once, on the UI thread. Without a window to show
// the dialog in, or when it can't be made, the reason is logged as an error and the answer is
// nothing.
void ask_qt(const DialogRequest& request, Finish finish);

// The name filters as Qt's dialog takes them, "Images (*.png *.PNG …)": its file list tells
// upper from lower case, and camera files are often named in capitals.
QStringList qt_name_filters(const DialogRequest& request);

}  // namespace vantrel::platform::desktop::dialogs
