#pragma once
// Installing a downloaded update as the program quits.
#include "app/update/updater.hpp"

namespace vantrel::update {

// Set by the editor's restart action: the update installed at exit starts the program again.
void set_restart(bool restart);
bool restart_requested();

// With a manager and a ready release: logs the install line and hands over to the helper.
// Failures are logged; the exit goes on.
void apply_pending(Updater& updater);

}  // namespace vantrel::update
