/*
 * Starts a waiting eject once the editor holds neither an import job nor a batch export.
 */
#include "app/editor/batch_export/eject_seam.hpp"

#include "app/editor/eject/eject.hpp"

namespace vantrel::editor::batch_export {

bool eject_may_start(const Editor& editor) {
    return !editor.import_job && !editor.batch_export && editor.eject_after_stop.has_value();
}

void start_waiting_eject(Editor& editor, ui::MainWindowRoot& window) {
    // Precedes the check, so it runs even while an import still holds the eject back.
    eject::follow_users(editor, window);
    if (!eject_may_start(editor)) return;
    eject::start_waiting_eject(editor, window);
}

}  // namespace vantrel::editor::batch_export
