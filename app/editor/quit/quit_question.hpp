#pragma once
// The window's close asks first while something would be lost or cut short by quitting: a batch
// export still running, or edits that couldn't be written into the catalog. A quit that doesn't
// come from the window (a signal, an update's restart) asks nothing: the quit sequence stops
// the export after the photo in hand and keeps unsaved edits in a rescue file.
#include "app/editor/cell.hpp"
#include "app/editor/editor.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "store/thread/edit_store.hpp"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::editor::quit {

struct Question {
    QString title;
    QString message;
    QString cancel_label;
    QString confirm_label;
};

// A batch of `total` photos of which `done` are handled; `failed` names those of them that
// couldn't be exported.
Question export_question(std::size_t total, std::size_t done, const std::vector<std::string>& failed = {});
// Edits the catalog couldn't take, why the first one failed, the photos whose edits no disk has
// room to keep at quit, and the saves lost before.
Question edits_question(const vantrel_store::FlushAck& ack);

// The window's close: true when it may close now; else the question is asked (or the store's
// answer awaited) and the window is closed once the answer allows it.
bool may_close(Editor& editor, ui::MainWindowRoot& window);
// The question's answer: true quits (stopping the export, or keeping the edits in a rescue
// file); false keeps exporting, or tries to save the edits again (and quits if they are saved).
void answer(Editor& editor, ui::MainWindowRoot& window, bool quit);

// Installs both on the window and its dialogs.
void install(ui::MainWindowRoot& window, const std::shared_ptr<EditorCell>& cell);

}  // namespace vantrel::editor::quit
