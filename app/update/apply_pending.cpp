/*
 * Hands a downloaded release to the updater at exit and keeps the process-wide restart wish, which
 * has to be set before `apply_pending` reads it.
 */
#include "app/update/apply_pending.hpp"

#include "base/log.hpp"

#include <atomic>

namespace vantrel::update {
namespace {

constexpr std::string_view kApplyTarget = "vantrel::update";

std::atomic<bool>& restart_flag() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace

void set_restart(bool restart) { restart_flag() = restart; }
bool restart_requested() { return restart_flag(); }

void apply_pending(Updater& updater) {
    if (!updater.can_update_itself()) return;
    const auto ready = updater.ready_release();
    if (!ready) return;
    // Read once, so that the log line and the hand-over agree even if the flag changes in between.
    const bool restart = restart_requested();
    base::log::info(kApplyTarget, "Installing VANTReL {} as the app quits{}", ready->version,
                    restart ? ", then restarting" : "");
    if (auto ok = updater.apply_and_restart(restart); !ok)
        base::log::warn(kApplyTarget, "Could not install VANTReL {}: {}", ready->version, ok.error().message);
}

}  // namespace vantrel::update
