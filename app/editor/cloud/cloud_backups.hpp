#pragma once
// The schedule of the cloud backups and the cloud section's callbacks. This desktop finds no
// cloud folder, so a due backup writes nothing: the tick only asks whether one is due.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/cloud_backup_due.hpp"
#include "app/editor/editor.hpp"

namespace vantrel::editor::cloud_backups {

inline constexpr Millis kPeriod{21'600'000};
inline constexpr Millis kFirstRun{60'000};

using DueTest = bool (*)(const BackupTime& last);

// Off, or no edit store: the 6-hour timer stops. Otherwise it runs (made on first use, restarted
// after) and one 60-second single shot is armed.
void schedule_backups(Editor& editor);

// A timer's tick, through the UI thread's editor slot: with backups on, the due test alone.
// Whether it was evaluated (tests).
bool on_backup_timer(DueTest due);

void install_save_open_edit(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::cloud_backups
