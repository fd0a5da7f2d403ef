/*
 * Checks the JSON form of Settings in memory, through to_json and from_json, without the handling
 * of settings files. Golden files pin the exact text, a table pins the kind, position and wording
 * of read errors, and single inputs show what the reader tolerates. Last, records filled from a
 * seeded generator are written and read back, and must compare equal. A new field therefore
 * touches several places: the golden files, and random_settings if the round trip is to cover it
 * with values other than its default.
 */
#include "app/settings/settings.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace settings_json_test {

using namespace vantrel::settings;
namespace json = vantrel_core::json;

// The expected text of a golden file; VANTREL_UPDATE_GOLDEN=1 rewrites it from `actual`.
std::string golden(std::string_view name, const std::string& actual) {
    // Without the variable the golden files are looked for in the current directory.
    const char* dir = std::getenv("VANTREL_TEST_DATA");
    const auto path = std::filesystem::path(dir ? dir : ".") / name;
    // The temporary stream is closed at the end of this statement, so the read below sees the new
    // text. In an update run the comparison with the golden file therefore passes.
    if (const char* update = std::getenv("VANTREL_UPDATE_GOLDEN"); update && std::string_view(update) == "1")
        std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
    // A file that can't be opened reads as an empty string, so a missing golden file shows up as a
    // failed comparison and not as a crash.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SettingsJson, DefaultsMatchTheGoldenFile) {
    auto text = Settings::defaults().to_json();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, golden("default_settings.json", *text));
    // These two checks don't depend on the golden file and hold in an update run too: two spaces
    // of indent, show_embedded_raw_preview first, and no newline after the closing brace.
    EXPECT_TRUE(text->starts_with("{\n  \"show_embedded_raw_preview\": false,"));
    EXPECT_TRUE(text->ends_with("\n}"));
    auto back = Settings::from_json(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Settings::defaults());
}

TEST(SettingsJson, FilledRecordMatchesTheGoldenFile) {
    Settings s;
    s.fuji_lut_dir = "/home/ana/LUTs";
    s.export_options.size = ExportSize::exact(1080, 1350);
    // The quotes in the name have to be escaped in JSON, and the é must survive as UTF-8.
    s.export_options.watermark.graphic = "/home/ana/.config/vantrel/Watermarks/sign \"é\".svg";
    s.export_options.watermark.placement.opacity = 1.0f;
    s.import_options.folder = "/home/ana/Pictures";
    // A tab may not stand unescaped in a JSON string.
    s.default_look = DefaultLook::named("Warm\tfilm");
    s.favourite_presets = {"Warm", "B&W"};
    // An empty list has to come back empty; it doesn't mean that the field is unset.
    s.copy_groups = {};
    s.cloud_hidden = {CloudService::ICloud};
    s.cloud_backup_to = CloudService::OneDrive;
    s.device_id = "00ff00ff00ff00ff";
    s.last_session = LastSession{"/home/ana/Pictures/2024", std::nullopt, false};
    s.hidden_warnings = {"raw-engine"};
    auto text = s.to_json();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, golden("filled_settings.json", *text));
    auto back = Settings::from_json(*text);
    // The streamed text is evaluated only when the check fails, so error() isn't called on a
    // result that holds a value.
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, s);
}

// One row of the table below. The views point at string literals, which live as long as the
// program.
struct ErrorCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores; it must also be unique in the table.
    std::string_view name;
    std::string_view json;
    json::ErrorKind kind;
    std::size_t line;
    // Counted from 1, like the line. It isn't always the start of the bad value: in capital_engine
    // the string "Brisco" fills columns 16 to 23 and the error is at 24, just past it, while in
    // wrong_type it is at 20, the opening quote of "yes".
    std::size_t column;
    std::string_view message;  // the error's text without its position
};

// Adds nothing to the base; it gives the parameterised tests their suite name.
class SettingsReadError : public testing::TestWithParam<ErrorCase> {};

TEST_P(SettingsReadError, NamesTheFirstProblemWithItsPosition) {
    const auto& c = GetParam();
    auto settings = Settings::from_json(c.json);
    // Stops here if the input was accepted, because error() may be called only on a failed result.
    ASSERT_FALSE(settings);
    const auto& e = settings.error();
    EXPECT_EQ(e.kind(), c.kind) << e.message();
    EXPECT_EQ(e.what(), c.message);
    EXPECT_EQ(e.line(), c.line) << e.message();
    EXPECT_EQ(e.column(), c.column) << e.message();
}

using K = json::ErrorKind;
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsReadError,
    testing::Values(
        ErrorCase{"empty", "", K::UnexpectedEnd, 1, 1, "unexpected end of input"},
        ErrorCase{"null", "null", K::InvalidType, 1, 1, "invalid type: null, expected struct Settings"},
        ErrorCase{"string", "\"x\"", K::InvalidType, 1, 1, "invalid type: string \"x\", expected struct Settings"},
        ErrorCase{"number", "  7", K::InvalidType, 1, 3, "invalid type: integer `7`, expected struct Settings"},
        ErrorCase{"two_objects", "{}\n{}", K::TrailingCharacters, 2, 1, "trailing characters"},
        ErrorCase{"duplicate", "{\n  \"fuji_lut_dir\": null,\n  \"fuji_lut_dir\": null\n}", K::DuplicateField, 3,
                  18, "duplicate field `fuji_lut_dir`"},
        ErrorCase{"wrong_type", "{\n  \"crash_reports\": \"yes\"\n}", K::InvalidType, 2, 20,
                  "invalid type: string \"yes\", expected a boolean"},
        ErrorCase{"float_count", "{\"cloud_backups_kept\": 10.0}", K::InvalidType, 1, 28,
                  "invalid type: floating point `10.0`, expected u32"},
        ErrorCase{"negative_count", "{\"cloud_backups_kept\": -1}", K::InvalidValue, 1, 26,
                  "invalid value: integer `-1`, expected u32"},
        ErrorCase{"out_of_range", "{\"thumbnail_cache_mb\": 4294967296}", K::InvalidValue, 1, 34,
                  "invalid value: integer `4294967296`, expected u32"},
        ErrorCase{"capital_engine", "{\"raw_engine\": \"Brisco\"}", K::UnknownVariant, 1, 24,
                  "unknown variant `Brisco`, expected `brisco` or `apple`"},
        ErrorCase{"display_space", "{\"display_space\": \"adobe\"}", K::UnknownVariant, 1, 26,
                  "unknown variant `adobe`, expected `srgb` or `display-p3`"},
        ErrorCase{"bare_preset", "{\"default_look\": \"preset\"}", K::InvalidType, 1, 26,
                  "invalid type: unit variant, expected newtype variant"},
        ErrorCase{"copy_group", "{\"copy_groups\": [\"light\", \"colour\"]}", K::UnknownVariant, 1, 35,
                  "unknown variant `colour`, expected one of `preset`, `light`, `curve`, `color`, `color-shift`, "
                  "`color-mixer`, `detail`, `lens`, `effects`"},
        ErrorCase{"session_without_editing", "{\"last_session\": {\"folder\": \"/p\"}}", K::MissingField, 1, 34,
                  "missing field `editing`"},
        ErrorCase{"session_without_folder", "{\"last_session\": {\"editing\": true}}", K::MissingField, 1, 35,
                  "missing field `folder`"},
        ErrorCase{"inside_export", "{\"export\": {\n  \"format\": \"gif\"\n}}", K::UnknownVariant, 2, 18,
                  "unknown variant `gif`, expected one of `jpeg`, `png`, `tiff`"},
        ErrorCase{"syntax", "{\"show_histogram\" true}", K::ExpectedColon, 1, 19, "expected `:`"},
        ErrorCase{"trailing_comma", "{\"show_histogram\": true,}", K::TrailingComma, 1, 25, "trailing comma"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsJson, EdgeCasesOfTheReader) {
    // Whitespace around and inside the object is allowed, and with no keys at all the fields keep
    // their defaults.
    auto empty = Settings::from_json(" {\n} \n");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, Settings::defaults());

    // The value of an unknown key is skipped whole, however deeply it is nested, and the known key
    // before it still counts.
    auto unknown = Settings::from_json(R"({"show_histogram": false, "future": {"a": [1, {"b": null}]}})");
    ASSERT_TRUE(unknown);
    Settings expected;
    expected.show_histogram = false;
    EXPECT_EQ(*unknown, expected);

    // 4294967295 is 2^32 - 1, the largest u32; one more is the out_of_range case of the table.
    auto max = Settings::from_json(R"({"thumbnail_cache_mb": 4294967295})");
    ASSERT_TRUE(max);
    EXPECT_EQ(max->thumbnail_cache_mb, 4294967295u);

    // A named look is an object holding its name, and the bare string "preset" is refused in the
    // table. The looks without a name are read here as an object with null and as a bare string.
    auto preset = Settings::from_json(R"({"default_look": {"preset": "Warm"}})");
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->default_look, DefaultLook::named("Warm"));
    auto camera = Settings::from_json(R"({"default_look": {"camera": null}})");
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->default_look, DefaultLook::camera());
    auto none = Settings::from_json(R"({"default_look": "none"})");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->default_look, DefaultLook::none());

    auto no_session = Settings::from_json(R"({"last_session": null})");
    ASSERT_TRUE(no_session);
    EXPECT_FALSE(no_session->last_session);
    // The keys may come in another order, and the unknown "x" is skipped. The middle field is
    // absent and reads as nullopt, whereas a missing folder or editing is an error.
    auto session = Settings::from_json(R"({"last_session": {"editing": true, "folder": "/p", "x": 1}})");
    ASSERT_TRUE(session);
    EXPECT_EQ(session->last_session, (LastSession{"/p", std::nullopt, true}));

    // The two flags that are missing take their defaults, true and false.
    auto import = Settings::from_json(R"({"import": {"folder": "/in"}})");
    ASSERT_TRUE(import);
    EXPECT_EQ(import->import_options, (ImportOptions{"/in", true, false}));

    // The record doesn't enforce the order of the groups.
    auto groups = Settings::from_json(R"({"preset_groups": ["lens", "lens"], "cloud_hidden": []})");
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->preset_groups, (std::vector{CopyGroup::Lens, CopyGroup::Lens}));
}

// Random records: every field takes a random value of its type.
Settings random_settings(std::mt19937& rng) {
    auto coin = [&] { return (rng() & 1) != 0; };
    // Gives 0 to n - 1. The casts below rely on enum values that run from 0 without gaps; the n
    // passed for an enum has to grow with it, or the new value is never drawn.
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    auto text = [&] {
        // The pieces need different treatment in JSON: quote, backslash and control characters
        // must be escaped, and the others range from one to four bytes in UTF-8. Each is a whole
        // character or more, so any joined text is valid UTF-8.
        static constexpr std::string_view pieces[] = {"a", "Ω", "\"", "\\", "\n", "\x01", "日本", " ", "{name}", "😀"};
        std::string out;
        // Joins 0 to 5 pieces, so the empty string comes up too.
        for (std::uint32_t i = pick(6); i > 0; --i) out += pieces[pick(std::size(pieces))];
        return out;
    };
    auto path = [&]() -> std::optional<std::filesystem::path> {
        if (coin()) return std::nullopt;
        // No piece starts with a slash, so the text is appended to /home and can't replace it.
        return std::filesystem::path("/home") / text();
    };
    // Finite numbers only, because JSON has no form for infinity or NaN. The round trip compares
    // with ==, so a float must be written with enough digits to come back exactly.
    auto f32 = [&] { return std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng); };
    Settings s;
    s.show_embedded_raw_preview = coin();
    s.fuji_lut_dir = path();
    auto& e = s.export_options;
    e.space = static_cast<OutputSpace>(pick(2));
    // Covers 0 to 255, beyond the 1 to 100 that load_from enforces: from_json keeps the number as
    // it stands, so the round trip holds here.
    e.jpeg_quality = static_cast<std::uint8_t>(pick(256));
    switch (pick(3)) {
    case 0: e.size = ExportSize::full(); break;
    case 1: e.size = ExportSize::long_edge(static_cast<std::uint32_t>(rng())); break;
    default: e.size = ExportSize::exact(static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng()));
    }
    e.sharpening = static_cast<ExportSharpening>(pick(4));
    e.metadata = {static_cast<MetadataScope>(pick(3)), coin(), text(), text()};
    e.watermark.kind = static_cast<WatermarkKind>(pick(3));
    e.watermark.text = text();
    e.watermark.font = text();
    e.watermark.bold = coin();
    e.watermark.vertical = coin();
    e.watermark.letter_spacing = f32();
    e.watermark.color = static_cast<WatermarkColor>(pick(2));
    e.watermark.graphic = path();
    e.watermark.placement = {static_cast<WatermarkAnchor>(pick(9)), f32(), f32(), f32()};
    e.naming = text();
    e.format = static_cast<ExportFormat>(pick(3));
    s.import_options = {path(), coin(), coin()};
    s.display_space = static_cast<OutputSpace>(pick(2));
    s.show_histogram = coin();
    switch (pick(3)) {
    case 0: s.default_look = DefaultLook::none(); break;
    case 1: s.default_look = DefaultLook::camera(); break;
    default: s.default_look = DefaultLook::named(text());
    }
    s.fix_pixel_defects = coin();
    s.raw_engine = static_cast<RawEngine>(pick(2));
    s.auto_download_luts = coin();
    // Without clear(), entries that a new Settings already holds would stay in front of the random
    // ones.
    s.favourite_presets.clear();
    for (std::uint32_t i = pick(4); i > 0; --i) s.favourite_presets.push_back(text());
    s.copy_groups.clear();
    // Up to 11 entries from 9 groups, so repeated groups occur and have to survive in their order.
    for (std::uint32_t i = pick(12); i > 0; --i) s.copy_groups.push_back(static_cast<CopyGroup>(pick(9)));
    s.preset_groups.clear();
    for (std::uint32_t i = pick(12); i > 0; --i) s.preset_groups.push_back(static_cast<CopyGroup>(pick(9)));
    s.keep_edits_in_folders = coin();
    s.cards_as_collections = coin();
    s.external_thumbnails = static_cast<SpeedOrAccuracy>(pick(2));
    s.local_thumbnails = static_cast<SpeedOrAccuracy>(pick(2));
    for (std::uint32_t i = pick(4); i > 0; --i) s.cloud_hidden.push_back(static_cast<CloudService>(pick(2)));
    s.cloud_backup_edits = coin();
    if (coin()) s.cloud_backup_to = static_cast<CloudService>(pick(2));
    s.cloud_backups_kept = static_cast<std::uint32_t>(rng());
    s.thumbnail_cache_mb = static_cast<std::uint32_t>(rng());
    s.device_id = text();
    s.check_for_updates = coin();
    s.crash_reports = coin();
    s.crash_reports_asked = coin();
    // The session's folder isn't optional, so "/x" stands in when path() gives nothing.
    if (coin()) s.last_session = LastSession{path().value_or("/x"), path(), coin()};
    for (std::uint32_t i = pick(4); i > 0; --i) s.hidden_warnings.push_back(text());
    return s;
}

TEST(SettingsJson, RandomRecordsRoundTrip) {
    // The seed is fixed, so a record that fails turns up again in the next run of the same build.
    // The generator is passed on by reference; a copy would make all 300 records the same.
    std::mt19937 rng(20241217);
    for (int i = 0; i < 300; ++i) {
        const Settings s = random_settings(rng);
        auto text = s.to_json();
        ASSERT_TRUE(text);
        auto back = Settings::from_json(*text);
        ASSERT_TRUE(back) << back.error().message() << "\n" << *text;
        ASSERT_EQ(*back, s) << *text;
    }
}

}  // namespace settings_json_test
