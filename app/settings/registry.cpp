/*
 * Defines the table that ties settings keys to the functions that read, write, explain and gate
 * them, plus the key lookup and the change routine. Values travel as SettingValue: an entry's get
 * turns the record's field into a switch state, a list index or a text, and its set turns one
 * back, falling to a fixed choice when the value is of an unexpected kind. Getters and setters
 * therefore have to agree on what an index means, because change_setting compares the new value
 * with get before it calls set. The context is only read here.
 */
#include "app/settings/registry.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::settings {
namespace {

using Ctx = SettingsContext;

// Rules shared by many entries.
std::string no_help(const Settings&, const Ctx&) { return {}; }
bool always_shown(const Settings&, const Ctx&) { return true; }
bool always_editable(const Ctx&) { return true; }

// The kind is tested first because std::get throws when the variant holds another alternative. An
// Index of 1 is not true here; setters that accept it also ask is_index.
bool is_true(const SettingValue& v) { return std::holds_alternative<bool>(v) && std::get<bool>(v); }
bool is_index(const SettingValue& v, std::int32_t i) {
    return std::holds_alternative<std::int32_t>(v) && std::get<std::int32_t>(v) == i;
}
// The index of an Index, a Bool as 0 or 1, anything else 0; clamped to [0, last].
std::int32_t clamped_index(const SettingValue& v, std::int32_t last) {
    // With last = 6, Index 9 becomes 6, Index -3 becomes 0 and a Text stays at 0, so the result
    // can subscript a table of last + 1 elements.
    std::int32_t i = 0;
    if (const auto* index = std::get_if<std::int32_t>(&v)) i = *index;
    if (const auto* b = std::get_if<bool>(&v)) i = *b ? 1 : 0;
    return std::clamp(i, 0, last);
}
bool has_service(const Ctx& ctx, CloudService s) {
    return std::find(ctx.cloud_services.begin(), ctx.cloud_services.end(), s) != ctx.cloud_services.end();
}

template <bool Settings::*F>
SettingValue get_switch(const Settings& s) {
    return s.*F;
}
template <bool Settings::*F>
void set_switch(Settings& s, SettingValue v, const Ctx&) {
    // Anything but Bool true switches the field off, including Index 1 and a Text.
    s.*F = is_true(v);
}

// Entries with two choices store the second value for Bool true or Index 1, else the first.
template <class E, E Settings::*F>
SettingValue get_pair(const Settings& s) {
    // The enumerator's number is the list index, so an entry's labels must stand in the
    // enumerators' numeric order, numbered 0 and 1.
    return static_cast<std::int32_t>(s.*F);
}
template <class E, E Settings::*F>
void set_pair(Settings& s, SettingValue v, const Ctx&) {
    // Index 2 or a negative one stores the first value, so the cast only ever sees 0 or 1.
    s.*F = static_cast<E>(is_true(v) || is_index(v, 1) ? 1 : 0);
}

// display.space
std::string display_space_help(const Settings&, const Ctx& ctx) {
    // The explanation appears only while the row is locked for this reason; a selectable display
    // gets no help text.
    if (ctx.display_srgb_only && !ctx.display_space_selectable) return "This display only supports sRGB.";
    return {};
}
bool display_space_editable(const Ctx& ctx) { return ctx.display_space_selectable; }

// raw.engine
std::string_view engine_name(RawEngine e) {
    return e == RawEngine::Brisco ? "VANTReL, from the sensor's data" : "the system's (Apple)";
}
std::string raw_engine_help(const Settings& s, const Ctx& ctx) {
    const auto& engines = ctx.raw_engines;
    RawEngine current = s.raw_engine;
    // A stored engine that isn't offered on this machine is described as the first one offered.
    // Only the local copy changes, so the user's stored choice stays in the record.
    if (!engines.empty() && std::find(engines.begin(), engines.end(), current) == engines.end()) current = engines.front();
    // With one engine there is nothing to choose, and raw_engine_editable locks the row under the
    // same condition. With an empty list the stored engine is the one named.
    if (engines.size() < 2) return fmt::format("The only one here: {}.", engine_name(current));
    if (current == RawEngine::Brisco) return "Recommended on the desktop. Not available on mobile devices.";
    return "Apple's own RAW engine, only on Apple devices, including iPad and iPhone.";
}
bool raw_engine_editable(const Ctx& ctx) { return ctx.raw_engines.size() >= 2; }

// raw.default_look
SettingValue get_look(const Settings& s) {
    switch (s.default_look.kind) {
    case DefaultLook::Kind::None: return std::int32_t{0};
    case DefaultLook::Kind::Camera: return std::int32_t{1};
    case DefaultLook::Kind::Preset: break;
    }
    // Standing after the switch, this serves Preset and also gives a result for a kind outside the
    // enumeration.
    return std::int32_t{2};
}
void set_look(Settings& s, SettingValue v, const Ctx& ctx) {
    // The indexes mirror get_look: 0 none, 1 camera, 2 a user preset. A Text, Bool false or a
    // negative index ends up as none.
    if (is_true(v) || is_index(v, 1)) {
        s.default_look = DefaultLook::camera();
    } else if (std::holds_alternative<std::int32_t>(v) && std::get<std::int32_t>(v) >= 2) {
        std::string name;
        // A preset already chosen keeps its name. Through change_setting, Index 2 never gets this
        // far in that state, since get_look already returns 2, but Index 3 does.
        if (s.default_look.kind == DefaultLook::Kind::Preset) {
            name = s.default_look.preset;
        } else if (!ctx.user_presets.empty()) {
            // Switching to a custom preset starts with the first one in the list; with no presets
            // the name stays empty.
            name = ctx.user_presets.front();
        }
        s.default_look = DefaultLook::named(std::move(name));
    } else {
        s.default_look = DefaultLook::none();
    }
}

// raw.default_preset
SettingValue get_preset(const Settings& s) {
    // The empty text stands for "no preset chosen", so the other kinds of look read the same as a
    // preset with an empty name.
    if (s.default_look.kind == DefaultLook::Kind::Preset) return s.default_look.preset;
    return std::string();
}
void set_preset(Settings& s, SettingValue v, const Ctx&) {
    auto* text = std::get_if<std::string>(&v);
    // change_setting has turned an Index into its label before this runs. A Bool, or an Index
    // passed directly, gives an empty name. Either way the look's kind becomes Preset.
    s.default_look = DefaultLook::named(text ? std::move(*text) : std::string());
}
std::string preset_help(const Settings&, const Ctx& ctx) {
    if (ctx.user_presets.empty()) return "Save a preset in the editor to choose it here.";
    return {};
}
// The row follows the choice made in raw.default_look, whose third option sets this kind.
bool preset_shown(const Settings& s, const Ctx&) { return s.default_look.kind == DefaultLook::Kind::Preset; }
bool preset_editable(const Ctx& ctx) { return !ctx.user_presets.empty(); }

// library.thumbnail_cache
constexpr std::uint32_t cache_sizes[] = {25, 250, 500, 1000, 2000, 5000, 10000};
// The record may hold a size that isn't in the list, so it is shown as the next larger choice: 300
// MB gives index 2 (500 MB), and 26 MB gives index 1 (250 MB).
SettingValue get_cache(const Settings& s) {
    const std::uint32_t mb = s.thumbnail_cache_mb;
    if (mb < 26) return std::int32_t{0};
    for (std::int32_t i = 1; i < 6; ++i)
        if (mb <= cache_sizes[i]) return i;
    // Sizes above 5000 share the last index, so 6000 and 20000 both read as 10 GB. Reading leaves
    // the stored number alone.
    return std::int32_t{6};
}
// The bound 6 is the last index of cache_sizes; adding a size means changing it here, in get_cache
// and in cache_choices together.
void set_cache(Settings& s, SettingValue v, const Ctx&) { s.thumbnail_cache_mb = cache_sizes[clamped_index(v, 6)]; }
std::string cache_help(const Settings&, const Ctx& ctx) {
    if (!ctx.thumbnail_cache_bytes) return {};
    // Decimal units: 250,000,000 bytes give "250 MB used" and 1,500,000,000 give "1.5 GB used". An
    // unknown size gives no text, while a known size of zero gives "0 MB used".
    const double x = static_cast<double>(*ctx.thumbnail_cache_bytes) / 1'000'000.0;
    if (x < 1000.0) return fmt::format("{:.0f} MB used", x);
    return fmt::format("{:.1f} GB used", x / 1000.0);
}
// Both an unknown and an empty cache hide the button; the optional is tested before it is
// dereferenced.
bool cache_action_shown(const Ctx& ctx) { return ctx.thumbnail_cache_bytes && *ctx.thumbnail_cache_bytes != 0; }

// cloud.onedrive and cloud.icloud: on means the service isn't hidden.
template <CloudService S>
SettingValue get_cloud_shown(const Settings& s) {
    // The record lists hidden services while the switch says "show", so the sense is inverted:
    // absent from the list means on.
    return std::find(s.cloud_hidden.begin(), s.cloud_hidden.end(), S) == s.cloud_hidden.end();
}
template <CloudService S>
void set_cloud_shown(Settings& s, SettingValue v, const Ctx&) {
    // Erasing first removes every earlier mention, so hiding a service twice still leaves it in
    // the list once.
    std::erase(s.cloud_hidden, S);
    if (!is_true(v)) s.cloud_hidden.push_back(S);
}
template <CloudService S>
bool cloud_service_shown(const Settings&, const Ctx& ctx) {
    // The row depends on the service being present on this machine, not on whether the user has
    // hidden it.
    return has_service(ctx, S);
}
std::string cloud_place_help(const Settings&, const Ctx&) {
    return "Under Cloud; photos only in the cloud download when opened.";
}

// cloud.backup_edits
std::string_view service_name(CloudService s) { return s == CloudService::OneDrive ? "OneDrive" : "iCloud Drive"; }
std::string backup_help(const Settings& s, const Ctx& ctx) {
    std::string_view destination = "the cloud";
    // The chosen service is named only while it is available; otherwise the first available one
    // is, and without any the general wording remains.
    if (s.cloud_backup_to && has_service(ctx, *s.cloud_backup_to)) {
        destination = service_name(*s.cloud_backup_to);
    } else if (!ctx.cloud_services.empty()) {
        destination = service_name(ctx.cloud_services.front());
    }
    return fmt::format("Daily and on quit, to {} \u203a VANTReL \u203a Edit backups.", destination);
}
bool any_cloud(const Settings&, const Ctx& ctx) { return !ctx.cloud_services.empty(); }

// cloud.backup_to
SettingValue get_backup_to(const Settings& s) {
    // An unset destination compares unequal to iCloud and so reads as index 0, the same as
    // OneDrive.
    return std::int32_t{s.cloud_backup_to == CloudService::ICloud ? 1 : 0};
}
void set_backup_to(Settings& s, SettingValue v, const Ctx&) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        // An index past the two services clears the choice, while a negative one falls to
        // OneDrive.
        if (*i >= 2) {
            s.cloud_backup_to.reset();
        } else {
            s.cloud_backup_to = *i == 1 ? CloudService::ICloud : CloudService::OneDrive;
        }
    } else {
        s.cloud_backup_to = is_true(v) ? CloudService::ICloud : CloudService::OneDrive;
    }
}
bool backup_to_shown(const Settings& s, const Ctx& ctx) {
    // A destination is worth asking for only with two services to pick from and the backup
    // switched on.
    return ctx.cloud_services.size() >= 2 && s.cloud_backup_edits;
}

// cloud.backups_kept
constexpr std::uint32_t kept_counts[] = {5, 10, 30};
// A count between choices rounds up, so 7 reads as "10" and 20 as "30". Above 30 it reads as index
// 1, the choice "10", and the stored count stays as it is until set_kept runs.
SettingValue get_kept(const Settings& s) {
    const std::uint32_t n = s.cloud_backups_kept;
    if (n <= 5) return std::int32_t{0};
    if (n <= 10) return std::int32_t{1};
    if (n <= 30) return std::int32_t{2};
    return std::int32_t{1};
}
// The index is clamped to 0..2, so Index 8 stores 30 and a Text stores 5.
void set_kept(Settings& s, SettingValue v, const Ctx&) { s.cloud_backups_kept = kept_counts[clamped_index(v, 2)]; }
bool kept_shown(const Settings& s, const Ctx& ctx) { return !ctx.cloud_services.empty() && s.cloud_backup_edits; }

// about.*
bool updates_shown(const Settings&, const Ctx& ctx) { return ctx.can_update; }
bool reports_shown(const Settings&, const Ctx& ctx) { return ctx.crash_reports_configured; }

// Entries hold plain function pointers, so even a constant help text needs a function of its own;
// the macro writes one per text and is undefined after the last.
#define FIXED_HELP(name, text) \
    std::string name(const Settings&, const Ctx&) { return text; }
FIXED_HELP(embedded_help, "Show the camera's JPEG while a RAW file develops.")
FIXED_HELP(defects_help, "Correct stuck bright or dark sensor pixels.")
FIXED_HELP(in_folders_help, "Also store them in a .vantrel file next to the original photos.")
FIXED_HELP(updates_help, "Download new versions in the background; they install when you quit.")
FIXED_HELP(reports_help, "Errors and crashes with the version, system and GPU, used only to fix problems.")
#undef FIXED_HELP

constexpr std::string_view space_choices[] = {"sRGB", "Display P3"};
// Each label list is indexed by what the matching get returns; reordering one changes which stored
// value a label stands for.
constexpr std::string_view engine_choices[] = {"VANTReL", "Apple"};
constexpr std::string_view look_choices[] = {"None", "Camera defined", "Custom preset"};
constexpr std::string_view priority_choices[] = {"Speed", "Accuracy"};
// One label per element of cache_sizes, in the same order; the setter goes by position and never
// parses the label.
constexpr std::string_view cache_choices[] = {"25 MB", "250 MB", "500 MB", "1 GB", "2 GB", "5 GB", "10 GB"};
constexpr std::string_view service_choices[] = {"OneDrive", "iCloud Drive"};
constexpr std::string_view kept_choices[] = {"5", "10", "30"};

using O = SettingOptions;
using P = SettingPage;
using E = SettingEffect;

// Fills in what plain switches share: no action, no choices, always editable and not nested. The
// member pointer is a template argument because get and set are bare function pointers and
// couldn't carry it as data.
template <bool Settings::*F>
constexpr SettingEntry switch_entry(std::string_view key, std::string_view heading, std::string_view label,
                                    std::string (*help)(const Settings&, const Ctx&), P page, E effect,
                                    bool (*shown)(const Settings&, const Ctx&) = always_shown) {
    return SettingEntry{O::Switch, std::nullopt, key, heading, label, {}, help, get_switch<F>, set_switch<F>,
                        shown, always_editable, false, page, effect};
}

}  // namespace

// SettingsRowModel walks the table from the front, so the order here is the order of rows on a
// page. The array size must equal the number of entries: a surplus entry doesn't compile, but a
// missing one leaves an element whose function pointers are null.
const std::array<SettingEntry, 20> REGISTRY = {{
    {O::Choices, std::nullopt, "display.space", "", "Viewport colour space", space_choices, display_space_help,
     get_pair<OutputSpace, &Settings::display_space>, set_pair<OutputSpace, &Settings::display_space>,
     always_shown, display_space_editable, false, P::Display, E::DisplaySpace},
    switch_entry<&Settings::show_histogram>("display.histogram", "", "Display histogram", no_help, P::Display,
                                            E::Histogram),
    {O::Choices, std::nullopt, "raw.engine", "", "RAW engine", engine_choices, raw_engine_help,
     get_pair<RawEngine, &Settings::raw_engine>, set_pair<RawEngine, &Settings::raw_engine>, always_shown,
     raw_engine_editable, false, P::RawFiles, E::ReloadPhoto},
    {O::Choices, std::nullopt, "raw.default_look", "", "Default preset", look_choices, no_help, get_look, set_look,
     always_shown, always_editable, false, P::RawFiles, E::None},
    {O::UserPresets, std::nullopt, "raw.default_preset", "", "Custom preset", {}, preset_help, get_preset,
     set_preset, preset_shown, preset_editable, true, P::RawFiles, E::None},
    switch_entry<&Settings::show_embedded_raw_preview>("raw.embedded_preview", "", "Show the embedded preview",
                                                       embedded_help, P::RawFiles, E::None),
    switch_entry<&Settings::fix_pixel_defects>("raw.fix_pixel_defects", "", "Fix hot and dead pixels",
                                               defects_help, P::RawFiles, E::ReloadPhoto),
    switch_entry<&Settings::cards_as_collections>("library.cards_as_collections", "",
                                                  "Show memory cards as one collection", no_help, P::Library,
                                                  E::CardsAsCollections),
    {O::Choices, std::nullopt, "library.external_thumbnails", "", "Memory card thumbnail priority",
     priority_choices, no_help, get_pair<SpeedOrAccuracy, &Settings::external_thumbnails>,
     set_pair<SpeedOrAccuracy, &Settings::external_thumbnails>, always_shown, always_editable, false, P::Library,
     E::None},
    {O::Choices, std::nullopt, "library.local_thumbnails", "", "Local thumbnail priority", priority_choices,
     no_help, get_pair<SpeedOrAccuracy, &Settings::local_thumbnails>,
     set_pair<SpeedOrAccuracy, &Settings::local_thumbnails>, always_shown, always_editable, false, P::Library,
     E::None},
    {O::ChoicesWithAction, SettingAction{"Clear cache", cache_action_shown, SettingActionKind::ClearThumbnailCache},
     "library.thumbnail_cache", "", "Cache", cache_choices, cache_help, get_cache, set_cache, always_shown,
     always_editable, false, P::Library, E::ThumbnailCacheSize},
    switch_entry<&Settings::auto_download_luts>("optional.auto_download", "", "Download automatically", no_help,
                                                P::OptionalData, E::None),
    switch_entry<&Settings::keep_edits_in_folders>("edits.in_folders", "", "Keep edits with the photos",
                                                   in_folders_help, P::Edits, E::EditsInFolders),
    {O::Switch, std::nullopt, "cloud.onedrive", "LIBRARY", "Show OneDrive", {}, cloud_place_help,
     get_cloud_shown<CloudService::OneDrive>, set_cloud_shown<CloudService::OneDrive>,
     cloud_service_shown<CloudService::OneDrive>, always_editable, false, P::Cloud, E::CloudFolders},
    {O::Switch, std::nullopt, "cloud.icloud", "", "Show iCloud Drive", {}, cloud_place_help,
     get_cloud_shown<CloudService::ICloud>, set_cloud_shown<CloudService::ICloud>,
     cloud_service_shown<CloudService::ICloud>, always_editable, false, P::Cloud, E::CloudFolders},
    switch_entry<&Settings::cloud_backup_edits>("cloud.backup_edits", "EDITS", "Back up edits to the cloud",
                                                backup_help, P::Cloud, E::CloudBackup, any_cloud),
    {O::Choices, std::nullopt, "cloud.backup_to", "", "Back up to", service_choices, no_help, get_backup_to,
     set_backup_to, backup_to_shown, always_editable, true, P::Cloud, E::CloudBackup},
    {O::Choices, std::nullopt, "cloud.backups_kept", "", "Backups kept", kept_choices, no_help, get_kept, set_kept,
     kept_shown, always_editable, true, P::Cloud, E::None},
    switch_entry<&Settings::check_for_updates>("about.check_for_updates", "", "Check for updates automatically",
                                               updates_help, P::About, E::UpdateChecks, updates_shown),
    switch_entry<&Settings::crash_reports>("about.crash_reports", "PRIVACY", "Send crash reports", reports_help,
                                           P::About, E::CrashReports, reports_shown),
}};

const SettingEntry* find_entry(std::string_view key) {
    // A linear scan that returns the first match. The pointer refers into the static table, so it
    // stays valid and must not be freed.
    for (const auto& entry : REGISTRY)
        if (entry.key == key) return &entry;
    return nullptr;
}

bool change_setting(Settings& settings, const SettingEntry& entry, SettingValue value, const SettingsContext& context) {
    if (entry.options == SettingOptions::UserPresets) {
        if (const auto* index = std::get_if<std::int32_t>(&value)) {
            // Negative indexes are raised to 0 before the cast, which would otherwise turn -1 into
            // a huge unsigned number.
            const std::size_t i = static_cast<std::size_t>(std::max(*index, 0));
            value = i < context.user_presets.size() ? context.user_presets[i] : std::string();
        }
    }
    // Variants are equal only if they hold the same kind. For an entry that reads as Index 1, Bool
    // true counts as different, so set runs and the result is true although the field ends up
    // unchanged.
    if (entry.get(settings) == value) return false;
    // The value is moved away here, so the comparison has to come first.
    entry.set(settings, std::move(value), context);
    return true;
}

}  // namespace vantrel::settings
