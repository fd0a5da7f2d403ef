/*
 * Checks the table of settings and the rows that the settings pages show from it. An entry of
 * REGISTRY is found by its key and reads or writes a Settings value through get and set.
 * settings_rows combines a page's entries with the settings and a SettingsContext, which tells
 * what the device offers, and so decides which rows appear and what they say. change_setting works
 * on top of an entry and reports whether anything changed. Much of the file pins what set does
 * with a value of the wrong type or out of range, since it has no way to refuse one.
 */
#include "app/settings/registry.hpp"
#include "app/settings/row_model.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace vantrel::settings;
using vantrel::editor::settings_rows;

// The common starting point: one RAW engine, and the rest of the context as constructed. Tests
// that need cloud services, presets or a cache size add them to their own copy, so no test affects
// another.
SettingsContext desktop() {
    SettingsContext ctx;
    ctx.raw_engines = {RawEngine::Brisco};
    return ctx;
}

// Expects a key that is in the table. The result refers to the table's own entry, not to a copy.
const SettingEntry& entry(std::string_view key) {
    const SettingEntry* e = find_entry(key);
    EXPECT_NE(e, nullptr) << key;
    return *e;
}

// Keeps the order of the rows, so that comparing the keys checks the order on the page as well as
// which rows are there.
std::vector<std::string> keys(const std::vector<SettingRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.key);
    return out;
}

TEST(Registry, KeysAreUniqueAndFoundExactly) {
    std::set<std::string_view> seen;
    // insert reports false in second when the key was already there, and the message then names
    // the duplicate.
    for (const auto& e : REGISTRY) EXPECT_TRUE(seen.insert(e.key).second) << e.key;
    // Adding an entry means changing this number, and also the map in EverySetWritesOnlyItsField.
    EXPECT_EQ(seen.size(), 20u);
    // The search matches whole keys: a different case, a mere prefix or a trailing space finds
    // nothing.
    EXPECT_EQ(find_entry("raw.Engine"), nullptr);
    EXPECT_EQ(find_entry("raw"), nullptr);
    EXPECT_EQ(find_entry("raw.engine "), nullptr);
    // Compares addresses, so find_entry must return a pointer into the table. It also fixes this
    // entry as the third.
    EXPECT_EQ(find_entry("raw.engine"), &REGISTRY[2]);
}

// Rows appear in a fixed order, and those that don't apply are left out, not shown disabled. The
// preset row is missing under RAW files because the default look isn't a preset, and the Cloud
// page is empty because the context has no services.
TEST(Registry, PagesOnThisPlatform) {
    const Settings s;
    const SettingsContext ctx = desktop();
    EXPECT_EQ(keys(settings_rows(SettingPage::Display, s, ctx)),
              (std::vector<std::string>{"display.space", "display.histogram"}));
    EXPECT_EQ(keys(settings_rows(SettingPage::RawFiles, s, ctx)),
              (std::vector<std::string>{"raw.engine", "raw.default_look", "raw.embedded_preview",
                                        "raw.fix_pixel_defects"}));
    EXPECT_EQ(keys(settings_rows(SettingPage::Library, s, ctx)),
              (std::vector<std::string>{"library.cards_as_collections", "library.external_thumbnails",
                                        "library.local_thumbnails", "library.thumbnail_cache"}));
    EXPECT_TRUE(settings_rows(SettingPage::Cloud, s, ctx).empty());
    EXPECT_TRUE(settings_rows(SettingPage::Presets, s, ctx).empty());
    EXPECT_EQ(keys(settings_rows(SettingPage::Edits, s, ctx)), (std::vector<std::string>{"edits.in_folders"}));
    EXPECT_TRUE(settings_rows(SettingPage::About, s, ctx).empty());

    // The About page was empty before. Both flags are set together, so this doesn't tell which
    // flag brings which row.
    SettingsContext full = ctx;
    full.can_update = true;
    full.crash_reports_configured = true;
    const auto about = settings_rows(SettingPage::About, s, full);
    EXPECT_EQ(keys(about), (std::vector<std::string>{"about.check_for_updates", "about.crash_reports"}));
    EXPECT_EQ(about[1].heading, "PRIVACY");
}

// With a single engine there is nothing to choose, so the row turns read-only, yet its options
// still list both names.
TEST(Registry, RawEngineRowIsReadOnlyWithOneEngine) {
    const auto rows = settings_rows(SettingPage::RawFiles, Settings{}, desktop());
    const SettingRow& engine = rows[0];
    EXPECT_EQ(engine.kind, SettingRowKind::ReadOnly);
    EXPECT_EQ(engine.value, "VANTReL");
    EXPECT_EQ(engine.selected, 0);
    EXPECT_EQ(engine.help, "The only one here: VANTReL, from the sensor's data.");
    EXPECT_EQ(engine.options, (std::vector<std::string>{"VANTReL", "Apple"}));

    // A second engine is enough to turn the same row into a choice, and the help then describes
    // the engine that is chosen.
    SettingsContext two = desktop();
    two.raw_engines.push_back(RawEngine::Apple);
    Settings apple;
    apple.raw_engine = RawEngine::Apple;
    EXPECT_EQ(settings_rows(SettingPage::RawFiles, apple, two)[0].kind, SettingRowKind::Choices);
    EXPECT_EQ(settings_rows(SettingPage::RawFiles, apple, two)[0].help,
              "Apple's own RAW engine, only on Apple devices, including iPad and iPhone.");
    // An engine that isn't here: the help speaks of the first available one.
    EXPECT_EQ(settings_rows(SettingPage::RawFiles, apple, desktop())[0].help,
              "The only one here: VANTReL, from the sensor's data.");
    // A context as constructed, without the engine that desktop() adds, gives the text about the
    // system's engine.
    EXPECT_EQ(settings_rows(SettingPage::RawFiles, apple, SettingsContext{})[0].help,
              "The only one here: the system's (Apple).");
}

// A switch row says the same thing three ways, which must agree: the text Off or On, the index 0
// or 1, and the flag.
TEST(Registry, SwitchRowsShowOnOrOff) {
    Settings s;
    s.show_histogram = false;
    const auto rows = settings_rows(SettingPage::Display, s, desktop());
    EXPECT_EQ(rows[1].value, "Off");
    EXPECT_EQ(rows[1].selected, 0);
    EXPECT_FALSE(rows[1].switched_on);
    EXPECT_EQ(rows[1].kind, SettingRowKind::Switch);
    s.show_histogram = true;
    const auto on = settings_rows(SettingPage::Display, s, desktop());
    EXPECT_EQ(on[1].value, "On");
    EXPECT_EQ(on[1].selected, 1);
    EXPECT_TRUE(on[1].switched_on);
    // The viewport colour space may only be chosen once the editor allows it.
    EXPECT_EQ(on[0].kind, SettingRowKind::ReadOnly);
    SettingsContext ctx = desktop();
    ctx.display_srgb_only = true;
    EXPECT_EQ(settings_rows(SettingPage::Display, s, ctx)[0].help, "This display only supports sRGB.");
    // The flag for an sRGB-only display is still set here, so being selectable wins: the help
    // disappears and the row becomes a choice.
    ctx.display_space_selectable = true;
    EXPECT_EQ(settings_rows(SettingPage::Display, s, ctx)[0].help, "");
    EXPECT_EQ(settings_rows(SettingPage::Display, s, ctx)[0].kind, SettingRowKind::Choices);
}

// Every switch entry: get reads the field, set stores Bool b and false for anything else.
TEST(Registry, GetAndSetOfEverySwitch) {
    // Each key is paired with a pointer to its bool member, so one loop can read and write the
    // field behind any of these entries through s.*field.
    const std::pair<std::string_view, bool Settings::*> switches[] = {
        {"display.histogram", &Settings::show_histogram},
        {"raw.embedded_preview", &Settings::show_embedded_raw_preview},
        {"raw.fix_pixel_defects", &Settings::fix_pixel_defects},
        {"library.cards_as_collections", &Settings::cards_as_collections},
        {"optional.auto_download", &Settings::auto_download_luts},
        {"edits.in_folders", &Settings::keep_edits_in_folders},
        {"cloud.backup_edits", &Settings::cloud_backup_edits},
        {"about.check_for_updates", &Settings::check_for_updates},
        {"about.crash_reports", &Settings::crash_reports},
    };
    const SettingsContext ctx = desktop();
    for (const auto& [key, field] : switches) {
        SCOPED_TRACE(key);
        const SettingEntry& e = entry(key);
        EXPECT_EQ(e.options, SettingOptions::Switch);
        Settings s;
        e.set(s, true, ctx);
        EXPECT_TRUE(s.*field);
        EXPECT_EQ(e.get(s), SettingValue(true));
        // The whole Settings value is compared with one where just this field was set, so a write
        // to a neighbouring field fails too.
        Settings expected;
        expected.*field = true;
        EXPECT_EQ(s, expected) << "set touched another field";
        // The integer 1 isn't converted to true. Anything but a bool switches the setting off.
        e.set(s, std::int32_t{1}, ctx);
        EXPECT_FALSE(s.*field);
        // Set back to true first. Otherwise the field would already be false, and a set that
        // ignored the string would pass.
        s.*field = true;
        e.set(s, std::string("On"), ctx);
        EXPECT_FALSE(s.*field);
        EXPECT_EQ(e.get(s), SettingValue(false));
    }
}

// These entries store an enum of two values and report it as the index 0 or 1.
TEST(Registry, GetAndSetOfTheTwoChoiceEntries) {
    const SettingsContext ctx = desktop();
    // The four fields have different enum types, so a function turns each into an int and lets one
    // loop compare them.
    struct Case {
        std::string_view key;
        std::function<int(const Settings&)> field;
    };
    const Case cases[] = {
        {"display.space", [](const Settings& s) { return static_cast<int>(s.display_space); }},
        {"raw.engine", [](const Settings& s) { return static_cast<int>(s.raw_engine); }},
        {"library.external_thumbnails", [](const Settings& s) { return static_cast<int>(s.external_thumbnails); }},
        {"library.local_thumbnails", [](const Settings& s) { return static_cast<int>(s.local_thumbnails); }},
    };
    // 1 and true choose the second value, and everything else here chooses the first. An index
    // that is too high isn't pulled back to the nearest choice: 2 stores 0, not 1. A label such as
    // "Display P3" isn't looked up either.
    const std::pair<SettingValue, int> sets[] = {
        {std::int32_t{1}, 1}, {true, 1}, {std::int32_t{0}, 0}, {false, 0},
        {std::int32_t{2}, 0}, {std::int32_t{-1}, 0}, {std::string("Display P3"), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const SettingEntry& e = entry(c.key);
        for (const auto& [value, stored] : sets) {
            Settings s;
            // Starts from the second choice, so that a row expecting 0 has something to overwrite
            // whatever the default is.
            e.set(s, std::int32_t{1}, ctx);
            e.set(s, value, ctx);
            EXPECT_EQ(c.field(s), stored);
            // get answers with an integer even when a bool was stored.
            EXPECT_EQ(e.get(s), SettingValue(std::int32_t{stored}));
        }
    }
}

// Two entries share one field: the look chooses between none, camera and a preset (0, 1 and 2),
// and the preset entry holds the name for the third case.
TEST(Registry, DefaultLookAndPreset) {
    SettingsContext ctx = desktop();
    const SettingEntry& look = entry("raw.default_look");
    const SettingEntry& preset = entry("raw.default_preset");
    Settings s;
    EXPECT_EQ(look.get(s), SettingValue(std::int32_t{1}));
    look.set(s, std::int32_t{0}, ctx);
    EXPECT_EQ(s.default_look, DefaultLook::none());
    EXPECT_EQ(look.get(s), SettingValue(std::int32_t{0}));
    // A bool counts as an index here too, so true means 1, the camera look.
    look.set(s, true, ctx);
    EXPECT_EQ(s.default_look, DefaultLook::camera());
    // The preset row isn't there unless a preset is the default look.
    EXPECT_EQ(keys(settings_rows(SettingPage::RawFiles, s, ctx)).size(), 4u);

    // "Custom preset" with no user presets: the empty name, and a read-only preset row.
    look.set(s, std::int32_t{2}, ctx);
    EXPECT_EQ(s.default_look, DefaultLook::named(""));
    auto rows = settings_rows(SettingPage::RawFiles, s, ctx);
    ASSERT_EQ(rows.size(), 5u);
    // The preset row comes directly below the look it belongs to and is marked as nested.
    EXPECT_EQ(rows[2].key, "raw.default_preset");
    EXPECT_EQ(rows[2].kind, SettingRowKind::ReadOnly);
    EXPECT_TRUE(rows[2].nested);
    EXPECT_EQ(rows[2].help, "Save a preset in the editor to choose it here.");
    // With no presets there is nothing to select, which is -1 and not 0.
    EXPECT_EQ(rows[2].selected, -1);
    EXPECT_EQ(rows[1].value, "Custom preset");

    ctx.user_presets = {"Warm", "Cold"};
    Settings t;
    // An index past the last choice counts as the preset choice. The look wasn't a preset before,
    // so the first user preset, Warm, is taken.
    look.set(t, std::int32_t{5}, ctx);
    EXPECT_EQ(t.default_look, DefaultLook::named("Warm"));
    t.default_look = DefaultLook::named("Cold");
    // Choosing the preset look again keeps the name already stored. Without that rule, Cold would
    // jump back to Warm.
    look.set(t, std::int32_t{2}, ctx);
    EXPECT_EQ(t.default_look, DefaultLook::named("Cold"));
    // Text isn't an index and gives no look at all, not even the one stored before.
    look.set(t, std::string("x"), ctx);
    EXPECT_EQ(t.default_look, DefaultLook::none());

    // This entry takes a name, not an index. Turning an index into a name is left to
    // change_setting.
    preset.set(t, std::string("Cold"), ctx);
    EXPECT_EQ(t.default_look, DefaultLook::named("Cold"));
    EXPECT_EQ(preset.get(t), SettingValue(std::string("Cold")));
    rows = settings_rows(SettingPage::RawFiles, t, ctx);
    EXPECT_EQ(rows[2].kind, SettingRowKind::UserPresets);
    // The selection is the position of the stored name in the context's list: Cold is second, so
    // 1.
    EXPECT_EQ(rows[2].selected, 1);
    EXPECT_EQ(rows[2].value, "Cold");
    EXPECT_EQ(rows[2].options, ctx.user_presets);
    // A value that isn't text still makes the look a preset, but one with an empty name.
    preset.set(t, true, ctx);
    EXPECT_EQ(t.default_look, DefaultLook::named(""));
    t.default_look = DefaultLook::camera();
    // When the look isn't a preset there is no name to report, so get gives an empty string.
    EXPECT_EQ(preset.get(t), SettingValue(std::string()));
}

// The cache size is stored in megabytes but offered as a short list of sizes, so reading has to
// map any number onto a choice.
TEST(Registry, ThumbnailCache) {
    const SettingsContext ctx = desktop();
    const SettingEntry& cache = entry("library.thumbnail_cache");
    // A stored size reads as the first choice that is large enough: 25 is choice 0, 26 already
    // needs the 250 MB of choice 1, and 5001 goes to choice 6. Sizes above the last choice also
    // read as the last one.
    const std::pair<std::uint32_t, std::int32_t> gets[] = {{0, 0},     {25, 0},    {26, 1},    {250, 1},   {251, 2},
                                                           {1000, 3},  {2000, 4},  {5000, 5},  {5001, 6},  {4294967295u, 6}};
    for (const auto& [mb, index] : gets) {
        Settings s;
        s.thumbnail_cache_mb = mb;
        EXPECT_EQ(cache.get(s), SettingValue(index)) << mb;
    }
    // An index out of range is pulled to the nearest end here, 9 to 10000 MB and -3 to 25 MB,
    // unlike the entries with two choices. true is index 1, and text gives the first choice
    // without being parsed.
    const std::pair<SettingValue, std::uint32_t> sets[] = {
        {std::int32_t{6}, 10000}, {std::int32_t{9}, 10000}, {std::int32_t{-3}, 25},
        {true, 250},              {false, 25},              {std::string("1 GB"), 25}};
    for (const auto& [value, mb] : sets) {
        Settings s;
        cache.set(s, value, ctx);
        EXPECT_EQ(s.thumbnail_cache_mb, mb);
    }
    Settings s;
    // 26 MB isn't on the list, so the row shows the size it is rounded up to, 250 MB.
    s.thumbnail_cache_mb = 26;
    auto row = settings_rows(SettingPage::Library, s, ctx)[3];
    EXPECT_EQ(row.value, "250 MB");
    EXPECT_EQ(row.kind, SettingRowKind::ChoicesWithAction);
    // The context doesn't give a cache size yet, so there is neither a help text nor an offer to
    // clear.
    EXPECT_EQ(row.action, "");
    EXPECT_EQ(row.help, "");

    SettingsContext used = ctx;
    // Megabytes are decimal and rounded: 999,999,999 bytes is 999.999999 MB and shows as 1000 MB.
    // The change to GB depends on the bytes, not on the rounded number, and comes one byte later.
    used.thumbnail_cache_bytes = 999'999'999;
    row = settings_rows(SettingPage::Library, s, used)[3];
    EXPECT_EQ(row.help, "1000 MB used");
    EXPECT_EQ(row.action, "Clear cache");
    used.thumbnail_cache_bytes = 1'000'000'000;
    EXPECT_EQ(settings_rows(SettingPage::Library, s, used)[3].help, "1.0 GB used");
    // A known size of zero differs from an unknown one: the help says 0 MB used, but there is
    // nothing to clear.
    used.thumbnail_cache_bytes = 0;
    row = settings_rows(SettingPage::Library, s, used)[3];
    EXPECT_EQ(row.help, "0 MB used");
    EXPECT_EQ(row.action, "");
    // The action belongs to the entry itself, even when a row leaves its label empty.
    EXPECT_EQ(cache.action->kind, SettingActionKind::ClearThumbnailCache);
}

TEST(Registry, CloudEntries) {
    SettingsContext ctx = desktop();
    // The order matters below: backup_to takes its index from this list, so 0 is OneDrive and 1 is
    // iCloud.
    ctx.cloud_services = {CloudService::OneDrive, CloudService::ICloud};
    const SettingEntry& onedrive = entry("cloud.onedrive");
    Settings s;
    // The switch shows a service, but the settings store the hidden ones, so false adds to the
    // list. Doing it twice, the second time with the integer 0, must not add it twice.
    onedrive.set(s, false, ctx);
    onedrive.set(s, std::int32_t{0}, ctx);
    EXPECT_EQ(s.cloud_hidden, std::vector{CloudService::OneDrive});
    EXPECT_EQ(onedrive.get(s), SettingValue(false));
    // A list that already holds a repeat: showing the service again must remove both copies, or it
    // would stay hidden. The other service is left alone.
    s.cloud_hidden = {CloudService::OneDrive, CloudService::ICloud, CloudService::OneDrive};
    onedrive.set(s, true, ctx);
    EXPECT_EQ(s.cloud_hidden, std::vector{CloudService::ICloud});
    EXPECT_EQ(onedrive.get(s), SettingValue(true));
    EXPECT_EQ(entry("cloud.icloud").get(s), SettingValue(false));

    const SettingEntry& to = entry("cloud.backup_to");
    // An index below the range gives the first service, but one past the end gives none, so the
    // two ends are treated differently. true is index 1, and a service's name as text isn't looked
    // up and gives the first.
    const std::pair<SettingValue, std::optional<CloudService>> sets[] = {
        {std::int32_t{0}, CloudService::OneDrive}, {std::int32_t{1}, CloudService::ICloud},
        {std::int32_t{2}, std::nullopt},           {std::int32_t{-1}, CloudService::OneDrive},
        {true, CloudService::ICloud},              {false, CloudService::OneDrive},
        {std::string("iCloud Drive"), CloudService::OneDrive}};
    for (const auto& [value, stored] : sets) {
        Settings t;
        // Starts from iCloud, so that the rows expecting OneDrive or nothing have to write
        // something.
        t.cloud_backup_to = CloudService::ICloud;
        to.set(t, value, ctx);
        EXPECT_EQ(t.cloud_backup_to, stored);
    }
    Settings t;
    // get receives no context, so its index can't depend on which services are present. No service
    // chosen reads as 0, the same as the first.
    EXPECT_EQ(to.get(t), SettingValue(std::int32_t{0}));
    t.cloud_backup_to = CloudService::ICloud;
    EXPECT_EQ(to.get(t), SettingValue(std::int32_t{1}));

    const SettingEntry& kept = entry("cloud.backups_kept");
    // Rounds up like the cache size as far as 30: 6 reads as the choice of 10, and 11 as the
    // choice of 30. Above 30 it falls back to the middle choice, 10, and not to the largest.
    const std::pair<std::uint32_t, std::int32_t> gets[] = {{0, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {30, 2}, {31, 1}, {50, 1}};
    for (const auto& [n, index] : gets) {
        Settings u;
        u.cloud_backups_kept = n;
        EXPECT_EQ(kept.get(u), SettingValue(index)) << n;
    }
    Settings u;
    // Writing does clamp: index 7 stores 30, the last choice. true is index 1 and stores 10, and
    // text stores the first choice, 5.
    kept.set(u, std::int32_t{7}, ctx);
    EXPECT_EQ(u.cloud_backups_kept, 30u);
    kept.set(u, true, ctx);
    EXPECT_EQ(u.cloud_backups_kept, 10u);
    kept.set(u, std::string("5"), ctx);
    EXPECT_EQ(u.cloud_backups_kept, 5u);

    // With cloud services the Cloud page fills in.
    Settings v;
    v.cloud_backup_edits = true;
    v.cloud_backup_to = CloudService::ICloud;
    const auto rows = settings_rows(SettingPage::Cloud, v, ctx);
    // The service rows come first, then the backup rows. Choosing a destination makes sense here
    // because there are two.
    EXPECT_EQ(keys(rows), (std::vector<std::string>{"cloud.onedrive", "cloud.icloud", "cloud.backup_edits",
                                                     "cloud.backup_to", "cloud.backups_kept"}));
    // A heading sits on the first row of its group.
    EXPECT_EQ(rows[0].heading, "LIBRARY");
    EXPECT_EQ(rows[2].heading, "EDITS");
    EXPECT_EQ(rows[2].help, "Daily and on quit, to iCloud Drive \u203a VANTReL \u203a Edit backups.");
    // The number was never set on this value, so the row shows the default.
    EXPECT_EQ(rows[4].value, "10");
    SettingsContext one = ctx;
    // With one service there is no destination to choose, and the row for it goes away.
    one.cloud_services = {CloudService::OneDrive};
    const auto fewer = settings_rows(SettingPage::Cloud, v, one);
    EXPECT_EQ(keys(fewer), (std::vector<std::string>{"cloud.onedrive", "cloud.backup_edits", "cloud.backups_kept"}));
    // The settings still name iCloud, but it isn't in this context, so the help names the service
    // that is.
    EXPECT_EQ(fewer[1].help, "Daily and on quit, to OneDrive \u203a VANTReL \u203a Edit backups.");
}

// The effect is read from the entry itself, while label and help are read from a finished row,
// because a help text can depend on the context.
TEST(Registry, EffectsAndHelpTextsOfTheTable) {
    EXPECT_EQ(entry("display.space").effect, SettingEffect::DisplaySpace);
    EXPECT_EQ(entry("raw.fix_pixel_defects").effect, SettingEffect::ReloadPhoto);
    EXPECT_EQ(entry("library.thumbnail_cache").effect, SettingEffect::ThumbnailCacheSize);
    EXPECT_EQ(entry("edits.in_folders").effect, SettingEffect::EditsInFolders);
    EXPECT_EQ(entry("cloud.backups_kept").effect, SettingEffect::None);
    const auto edits = settings_rows(SettingPage::Edits, Settings{}, desktop());
    EXPECT_EQ(edits[0].help, "Also store them in a .vantrel file next to the original photos.");
    EXPECT_EQ(edits[0].label, "Keep edits with the photos");
}

// For the preset entry an integer is a position in the user's list and is turned into the name
// before it is stored. The result tells whether the value differed from the one already there.
TEST(Registry, ChangeSettingTurnsAnIndexIntoAPresetName) {
    SettingsContext ctx = desktop();
    ctx.user_presets = {"Warm", "Cold"};
    const SettingEntry& preset = entry("raw.default_preset");
    Settings s;
    EXPECT_TRUE(change_setting(s, preset, std::int32_t{1}, ctx));
    EXPECT_EQ(s.default_look, DefaultLook::named("Cold"));
    // The same choice again changes nothing, so the result is false.
    EXPECT_FALSE(change_setting(s, preset, std::int32_t{1}, ctx));
    // An index below the range becomes 0 and so gives Warm, the first preset.
    EXPECT_TRUE(change_setting(s, preset, std::int32_t{-4}, ctx));
    EXPECT_EQ(s.default_look, DefaultLook::named("Warm"));
    // An index past the end gives the empty name, not the last preset.
    EXPECT_TRUE(change_setting(s, preset, std::int32_t{9}, ctx));
    EXPECT_EQ(s.default_look, DefaultLook::named(""));

    const SettingEntry& histogram = entry("display.histogram");
    // The histogram is on by default, so switching it on is no change.
    EXPECT_FALSE(change_setting(s, histogram, true, ctx));
    // A different variant counts as a change.
    EXPECT_TRUE(change_setting(s, histogram, std::int32_t{1}, ctx));
    // The integer counted as a change, but a switch stores false for anything that isn't a bool,
    // so even 1 turns it off.
    EXPECT_FALSE(s.show_histogram);
}

}  // namespace

namespace {

// This row is built from two finished texts by a function of its own, and its key isn't in
// REGISTRY. With no value behind it, the row is read-only, has no options and selects nothing, -1,
// but it still carries an action.
TEST(Registry, HiddenWarningsRow) {
    const SettingRow row = vantrel::editor::hidden_warnings_row("2 hidden", "Reset");
    EXPECT_EQ(row.key, "edits.hidden_warnings");
    EXPECT_EQ(row.label, "Hidden warnings");
    EXPECT_EQ(row.help, "2 hidden");
    EXPECT_EQ(row.action, "Reset");
    EXPECT_EQ(row.value, "");
    EXPECT_EQ(row.selected, -1);
    EXPECT_EQ(row.kind, SettingRowKind::ReadOnly);
    EXPECT_FALSE(row.switched_on);
    EXPECT_FALSE(row.nested);
    EXPECT_TRUE(row.options.empty());
}

// The list is kept in the order of the enumeration, not the order of the clicks.
TEST(Registry, ToggleGroupKeepsEnumerationOrderWithoutRepeats) {
    std::vector<CopyGroup> groups = {CopyGroup::Lens, CopyGroup::Light, CopyGroup::Lens};
    toggle_group(groups, CopyGroup::Preset, true);
    // Adding Preset sorts the rest as well, but a repeat that was already there stays: Lens is
    // still in the list twice.
    EXPECT_EQ(groups, (std::vector{CopyGroup::Preset, CopyGroup::Light, CopyGroup::Lens, CopyGroup::Lens}));
    // Switching on a group that is already listed leaves a single copy of it.
    toggle_group(groups, CopyGroup::Lens, true);
    EXPECT_EQ(groups, (std::vector{CopyGroup::Preset, CopyGroup::Light, CopyGroup::Lens}));
    toggle_group(groups, CopyGroup::Light, false);
    EXPECT_EQ(groups, (std::vector{CopyGroup::Preset, CopyGroup::Lens}));
}

}  // namespace

namespace {

// Each entry's set writes its own field and nothing else, whatever value arrives.
TEST(Registry, EverySetWritesOnlyItsField) {
    using Restore = void (*)(Settings&, const Settings&);
    // Pairs each key with a function that puts that entry's own field back to its default. If the
    // settings equal the defaults afterwards, set wrote nothing else. Two pairs of entries share a
    // field: the look and the preset, and the two cloud services.
    const std::map<std::string_view, Restore> own_field = {
        {"display.space", [](Settings& s, const Settings& d) { s.display_space = d.display_space; }},
        {"display.histogram", [](Settings& s, const Settings& d) { s.show_histogram = d.show_histogram; }},
        {"raw.engine", [](Settings& s, const Settings& d) { s.raw_engine = d.raw_engine; }},
        {"raw.default_look", [](Settings& s, const Settings& d) { s.default_look = d.default_look; }},
        {"raw.default_preset", [](Settings& s, const Settings& d) { s.default_look = d.default_look; }},
        {"raw.embedded_preview",
         [](Settings& s, const Settings& d) { s.show_embedded_raw_preview = d.show_embedded_raw_preview; }},
        {"raw.fix_pixel_defects", [](Settings& s, const Settings& d) { s.fix_pixel_defects = d.fix_pixel_defects; }},
        {"library.cards_as_collections",
         [](Settings& s, const Settings& d) { s.cards_as_collections = d.cards_as_collections; }},
        {"library.external_thumbnails",
         [](Settings& s, const Settings& d) { s.external_thumbnails = d.external_thumbnails; }},
        {"library.local_thumbnails", [](Settings& s, const Settings& d) { s.local_thumbnails = d.local_thumbnails; }},
        {"library.thumbnail_cache", [](Settings& s, const Settings& d) { s.thumbnail_cache_mb = d.thumbnail_cache_mb; }},
        {"optional.auto_download", [](Settings& s, const Settings& d) { s.auto_download_luts = d.auto_download_luts; }},
        {"edits.in_folders", [](Settings& s, const Settings& d) { s.keep_edits_in_folders = d.keep_edits_in_folders; }},
        {"cloud.onedrive", [](Settings& s, const Settings& d) { s.cloud_hidden = d.cloud_hidden; }},
        {"cloud.icloud", [](Settings& s, const Settings& d) { s.cloud_hidden = d.cloud_hidden; }},
        {"cloud.backup_edits", [](Settings& s, const Settings& d) { s.cloud_backup_edits = d.cloud_backup_edits; }},
        {"cloud.backup_to", [](Settings& s, const Settings& d) { s.cloud_backup_to = d.cloud_backup_to; }},
        {"cloud.backups_kept", [](Settings& s, const Settings& d) { s.cloud_backups_kept = d.cloud_backups_kept; }},
        {"about.check_for_updates", [](Settings& s, const Settings& d) { s.check_for_updates = d.check_for_updates; }},
        {"about.crash_reports", [](Settings& s, const Settings& d) { s.crash_reports = d.crash_reports; }},
    };
    // Stops the test if the counts differ, before the lookup below, where at throws for a key that
    // isn't in the map. A new entry needs a line in the map.
    ASSERT_EQ(own_field.size(), REGISTRY.size());
    SettingsContext ctx = desktop();
    ctx.user_presets = {"Warm"};
    // Covers the three types a value can hold, with indexes on both sides of the valid range and
    // text that is empty or names a preset.
    const SettingValue values[] = {true, false, std::int32_t{-1}, std::int32_t{0}, std::int32_t{1}, std::int32_t{2},
                                   std::int32_t{7}, std::string(), std::string("Warm")};
    const Settings defaults;
    for (const SettingEntry& e : REGISTRY) {
        SCOPED_TRACE(e.key);
        const auto restore = own_field.at(e.key);
        for (const SettingValue& v : values) {
            // Fresh settings for each value, so that a stray write by one can't be hidden or
            // caused by another.
            Settings s;
            e.set(s, v, ctx);
            restore(s, defaults);
            EXPECT_EQ(s, defaults) << "value index " << v.index();
        }
    }
    Settings s;
    // The loop restores the whole list of hidden services, so it can't notice an entry that hides
    // the wrong one. This checks that the iCloud entry hides iCloud and nothing else.
    entry("cloud.icloud").set(s, false, ctx);
    EXPECT_EQ(s.cloud_hidden, std::vector{CloudService::ICloud});
}

}  // namespace
