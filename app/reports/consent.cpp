/*
 * Decides whether crash reports are wanted and holds the current answer in a process-wide flag.
 * `consent` asks the environment and then the settings file, but doesn't touch the flag. The flag
 * starts as false and changes only through its setters.
 */
#include "app/reports/consent.hpp"

#include <atomic>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/settings/settings_path.hpp"
#include "base/log.hpp"
#include "base/own_files.hpp"
#include "core/os/config_dir.hpp"

namespace vantrel::reports {
namespace {

std::atomic<bool> consent_given{false};

bool switched_on_by_environment() {
    const char* value = std::getenv("VANTREL_CRASH_REPORTS");
    if (!value) return false;
    // The match is exact: "ON" or "True" doesn't count.
    const std::string_view v = value;
    return v == "1" || v == "on" || v == "yes" || v == "true";
}

bool switched_on_in_settings() {
    const auto dir = vantrel_core::os::config_dir();
    if (!dir) return false;
    // Read as the settings' own load reads it, which says what is wrong with the file: no consent
    // from a file that can't be read.
    const auto file = base::read_own_file(*dir / settings::settings_file_name, settings::max_settings_bytes);
    if (!file || !*file) return false;
    // With exceptions switched off, broken JSON comes back as a discarded value.
    const auto json = nlohmann::json::parse((*file)->bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return false;
    const auto member = json.find("crash_reports");
    // The type is tested first because `get<bool>` throws on other types; the string "true" or the
    // number 1 is no consent.
    return member != json.end() && member->is_boolean() && member->get<bool>();
}

}  // namespace

// The environment can only switch reports on: with "0" the settings still decide.
bool consent() { return switched_on_by_environment() || switched_on_in_settings(); }

bool consent_flag() { return consent_given.load(std::memory_order_relaxed); }

void set_consent_flag(bool on) { consent_given.store(on, std::memory_order_relaxed); }

void apply_consent_setting(bool on) {
    set_consent_flag(on);
    base::log::info("vantrel::reports", "Crash reports: {}", on ? "on" : "off");
}

}  // namespace vantrel::reports
