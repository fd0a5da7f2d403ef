#pragma once
// Every choice the desktop program keeps between runs, and its file "settings.json" in the
// configuration folder. Loaded once at start-up, owned by the editor on the UI thread, saved
// after every change.
#include "app/settings/export_options_names.hpp"
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "records/json/error.hpp"
#include "core/look/default_look.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::settings {

namespace json = vantrel_core::json;
using RawEngine = vantrel_core::edit::RawEngine;

using DefaultLook = vantrel_core::look::DefaultLook;

enum class CopyGroup : std::uint8_t { Preset, Light, Curve, Color, ColorShift, ColorMixer, Detail, Lens, Effects };
enum class CloudService : std::uint8_t { OneDrive, ICloud };
enum class SpeedOrAccuracy : std::uint8_t { Speed, Accuracy };

struct ImportOptions {
    std::optional<std::filesystem::path> folder;
    bool by_date = true;
    bool videos = false;
    bool operator==(const ImportOptions&) const = default;
};

// Where the previous run ended.
struct LastSession {
    std::filesystem::path folder;
    std::optional<std::filesystem::path> photo;
    bool editing = false;
    bool operator==(const LastSession&) const = default;
};

struct Settings {
    bool show_embedded_raw_preview = false;
    std::optional<std::filesystem::path> fuji_lut_dir;
    ExportOptions export_options;  // key "export"
    ImportOptions import_options;  // key "import"
    OutputSpace display_space = OutputSpace::Srgb;
    bool show_histogram = true;
    DefaultLook default_look = DefaultLook::camera();
    bool fix_pixel_defects = true;
    RawEngine raw_engine = RawEngine::Brisco;
    bool auto_download_luts = false;
    std::vector<std::string> favourite_presets;
    std::vector<CopyGroup> copy_groups = {CopyGroup::Preset, CopyGroup::Light, CopyGroup::Curve,
                                          CopyGroup::Color, CopyGroup::ColorShift, CopyGroup::ColorMixer,
                                          CopyGroup::Detail, CopyGroup::Lens, CopyGroup::Effects};
    std::vector<CopyGroup> preset_groups = {CopyGroup::Preset, CopyGroup::Light, CopyGroup::Curve,
                                            CopyGroup::Color, CopyGroup::ColorShift, CopyGroup::ColorMixer,
                                            CopyGroup::Effects};
    bool keep_edits_in_folders = false;
    bool cards_as_collections = true;
    SpeedOrAccuracy external_thumbnails = SpeedOrAccuracy::Speed;
    SpeedOrAccuracy local_thumbnails = SpeedOrAccuracy::Speed;
    std::vector<CloudService> cloud_hidden;
    bool cloud_backup_edits = false;
    std::optional<CloudService> cloud_backup_to;
    std::uint32_t cloud_backups_kept = 10;
    std::uint32_t thumbnail_cache_mb = 1000;
    std::string device_id;
    bool check_for_updates = true;
    bool crash_reports = false;
    bool crash_reports_asked = false;
    std::optional<LastSession> last_session;
    std::vector<std::string> hidden_warnings;
    // Whether the viewport's switch to Display P3 is still to be offered; never written to the
    // file (a run starts settled unless start-up decides otherwise).
    bool display_space_offer_pending = false;

    static Settings defaults() { return {}; }

    // Reads the file's text; the error names the first problem with its line and column.
    static json::Result<Settings> from_json(std::string_view text);
    // The file's text, pretty-printed, every key in declaration order. Fails only for a path
    // that is not valid UTF-8 ("path contains invalid UTF-8 characters").
    base::Result<std::string> to_json() const;
    // A copy that to_json always writes: paths that are not UTF-8 left out (none; a last
    // session whose folder isn't UTF-8 dropped), texts that are not UTF-8 repaired. Names the
    // fields it changed in `changed` when given.
    Settings storable(std::vector<std::string>* changed = nullptr) const;

    // The record for this run, from "settings.json" in the configuration folder; never fails.
    // A file that is there and can't be read is never written over: its bytes are kept as
    // "settings.json.bad" (or the file renamed so); a folder, FIFO or device in its place is left
    // as it is (no save replaces it), and so is a file that can't be kept aside, with saving off
    // for the run. `problem`, when given, gets what to tell the user then.
    static Settings load(std::optional<std::string>* problem = nullptr);
    static Settings load_from(const std::optional<std::filesystem::path>& config_folder,
                              std::optional<std::string>* problem = nullptr);
    // Replaces "settings.json" (never anything there but a file); a failure is only logged.
    // Saves land in the order they were asked for, whatever thread writes them.
    void save() const;
    void save_to(const std::optional<std::filesystem::path>& config_folder) const;
    // This save, written when the call is run (on a job thread, where a slow disk holds nobody
    // up): ordered as if written now, so a save asked for after it and written first is never
    // replaced by it.
    std::function<void()> save_later() const;

    bool operator==(const Settings&) const = default;

private:
    // The file written for the `ticket`-th save asked for, unless a later one was written.
    void write_to(const std::optional<std::filesystem::path>& config_folder, std::uint64_t ticket) const;
};

// Once switched on (the display-check mode, or a settings file that couldn't be kept aside),
// saving does nothing for the rest of the run.
void disable_saving();
bool saving_disabled();

}  // namespace vantrel::settings

namespace vantrel::settings {

// Ticks or unticks a group: every copy is removed, and for on the group is added once and the
// list sorted into enumeration order. Used for copy_groups and preset_groups.
void toggle_group(std::vector<CopyGroup>& groups, CopyGroup group, bool on);

}  // namespace vantrel::settings
