#pragma once
// The due checks of the cloud-backup schedule: the repeating 6-hour timer asks the first, the
// single-shot 60-second timer the second, each with the time of the last cloud backup, if any.
#include <chrono>
#include <optional>

namespace vantrel::editor {

using BackupTime = std::optional<std::chrono::system_clock::time_point>;

// Always true.
bool cloud_backup_always_due(const BackupTime& last);
// True without a previous backup; false when it lies in the future (the clock moved back);
// otherwise whether at least 72,000 whole seconds (20 hours) have passed.
bool cloud_backup_due_after_20_hours(const BackupTime& last,
                                     std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace vantrel::editor
