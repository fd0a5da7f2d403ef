#pragma once
// The user's consent to crash reports: decided at start-up, changed by the settings page, read
// by the hooks on any thread.
namespace vantrel::reports {

// "1", "on", "yes" or "true" in VANTREL_CRASH_REPORTS switches reports on; otherwise only the
// member "crash_reports" of "settings.json" holding the JSON boolean true does. Reads the file
// on every call.
bool consent();

// The process's consent flag (relaxed atomic: nothing else is ordered by it).
bool consent_flag();
void set_consent_flag(bool on);

// A change of the setting: stores it in the flag and logs "Crash reports: on|off".
void apply_consent_setting(bool on);

}  // namespace vantrel::reports
