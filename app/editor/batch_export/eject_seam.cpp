#include "app/editor/batch_export/eject_seam.hpp"

namespace vantrel::editor::batch_export {

bool eject_may_start(const Editor& editor) {
    return !editor.import_job && !editor.batch_export && editor.eject_after_stop.has_value();
}

void start_waiting_eject(Editor& editor, ui::MainWindowRoot&) {
    if (!eject_may_start(editor)) return;
    // The card wiring takes `eject_after_stop` here and starts its eject.
}

}  // namespace vantrel::editor::batch_export
