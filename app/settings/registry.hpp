#pragma once
// The table behind the settings pages: each entry ties a dotted key to one field of the
// settings record and says how its row is drawn, when it is shown and changed, and which
// follow-up the editor runs after a change.
#include "app/settings/settings.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel::settings {

// Bool: a switch; Index: a position in the choice list; Text: a choice given by its label.
using SettingValue = std::variant<bool, std::int32_t, std::string>;

enum class SettingOptions : std::uint8_t { Switch = 0, Choices = 1, UserPresets = 2, ChoicesWithAction = 3 };
enum class SettingActionKind : std::uint8_t { ClearThumbnailCache = 0, ResetHiddenWarnings = 1 };

enum class SettingEffect : std::uint8_t {
    None = 0,
    DisplaySpace = 1,
    Histogram = 2,
    ReloadPhoto = 3,
    CardsAsCollections = 4,
    EditsInFolders = 5,
    UpdateChecks = 6,
    CrashReports = 7,
    CloudFolders = 8,
    CloudBackup = 9,
    ThumbnailCacheSize = 10,
};

enum class SettingPage : std::uint8_t {
    Display = 0, RawFiles = 1, Library = 2, Cloud = 3, OptionalData = 4, Presets = 5, Edits = 6, Keyboard = 7, About = 8
};

// Facts outside the settings record that the entries read; built fresh for each use.
struct SettingsContext {
    std::optional<std::uint64_t> thumbnail_cache_bytes;
    std::vector<std::string> user_presets;
    std::vector<RawEngine> raw_engines;
    std::vector<CloudService> cloud_services;
    bool display_srgb_only = false;
    bool display_space_selectable = false;
    bool can_update = false;
    bool crash_reports_configured = false;
};

struct SettingAction {
    std::string_view label;
    bool (*shown)(const SettingsContext&);
    SettingActionKind kind;
};

struct SettingEntry {
    SettingOptions options;
    std::optional<SettingAction> action;
    std::string_view key;
    std::string_view heading;
    std::string_view label;
    std::span<const std::string_view> choices;  // the fixed labels of Choices entries
    std::string (*help)(const Settings&, const SettingsContext&);
    SettingValue (*get)(const Settings&);
    void (*set)(Settings&, SettingValue, const SettingsContext&);
    bool (*shown)(const Settings&, const SettingsContext&);
    bool (*editable)(const SettingsContext&);
    bool nested;
    SettingPage page;
    SettingEffect effect;
};

extern const std::array<SettingEntry, 20> REGISTRY;

// The entry with exactly this key, or null.
const SettingEntry* find_entry(std::string_view key);

// The change handler's part that touches the record: an Index for the user-presets entry
// becomes the label at that index (below 0 read as 0, past the end the empty text); the
// entry's set runs only when the value differs from what its get returns. True when it ran.
bool change_setting(Settings& settings, const SettingEntry& entry, SettingValue value, const SettingsContext& context);

}  // namespace vantrel::settings
