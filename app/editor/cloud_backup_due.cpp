#include "app/editor/cloud_backup_due.hpp"

namespace vantrel::editor {

namespace {
constexpr std::chrono::seconds backup_interval{72'000};
}

bool cloud_backup_always_due(const BackupTime&) { return true; }

bool cloud_backup_due_after_20_hours(const BackupTime& last, std::chrono::system_clock::time_point now) {
    if (!last) return true;
    if (*last > now) return false;
    return std::chrono::duration_cast<std::chrono::seconds>(now - *last) >= backup_interval;
}

}  // namespace vantrel::editor
