// The presets picker's rows and selection, a preset's develop values, the default look and the
// film-simulation texts, on the real built-in preset list and a LUT folder made here.
#include "app/editor/presets/film_state.hpp"
#include "app/editor/presets/preset_details.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "core/look/preset_file.hpp"
#include "tests/support/case_name.hpp"
#include "vendors/fujifilm/lut_scan.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace editor_test {
namespace {

namespace fs = std::filesystem;
namespace picker = vantrel::image_develop::presets;
using vantrel::editor::look_index;
using vantrel::editor::preset_develop_values;
using vantrel_core::look::DefaultLook;
using vantrel_core::look::FilmSimulation;
using vantrel_core::look::Preset;
using vantrel_core::look::presets::PresetList;
using vantrel_core::look::film::FilmLuts;

// A LUT set holding the given films (the files are never read, only their names).
std::shared_ptr<FilmLuts> luts_with(const std::vector<FilmSimulation>& films) {
    // The folder name joins the process id and the number of films. Cases with equally many films
    // share a name, so leftovers are removed before the folder is made.
    auto luts = std::make_shared<FilmLuts>();
    const fs::path folder = fs::temp_directory_path() / fmt::format("b4_luts_{}_{}", ::getpid(), films.size());
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (FilmSimulation film : films)
        std::ofstream(folder / fmt::format("FLog2_to_{}_33grid.cube", vantrel_vendors::fujifilm::lut_name_part(film)))
            << "LUT_3D_SIZE 2\n";
    // The scan has to run while the files exist. The folder can go right after it, because the set
    // keeps what it learned from the file names.
    vantrel_core::look::film::reload(*luts, folder);
    fs::remove_all(folder);
    return luts;
}

// The built-in presets ("None" and the film looks), then user presets.
PresetList list_with(const std::vector<std::pair<std::string, std::optional<FilmSimulation>>>& user) {
    // The built-ins come first, so index 0 is None and user presets follow in the order given. The
    // row checks count on None being at 0.
    PresetList list = vantrel_core::look::presets::builtin_presets();
    for (const auto& [name, film] : user)
        list.push_back(Preset::make(name, film, vantrel_core::edit::DevelopParameters{}));
    return list;
}

// Gives the list's size when the name is absent. The callers index with the result directly, so
// they have to pass names that are in the list.
std::size_t position_of(const PresetList& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return i;
    return list.size();
}

// "name" for a preset row (with "[badge]" and "*" for a favourite), "#name" for a header,
// "~name" for a placeholder; "@g" when the group is not the row's own header's.
std::string describe(const picker::PickerRow& row) {
    // A preset row gets no prefix, so a plain name in an expected list also states the row's kind.
    std::string out = row.kind == picker::PickerRow::Header ? "#" : row.kind == picker::PickerRow::Placeholder ? "~" : "";
    out += row.name;
    if (!row.badge.empty()) out += "[" + row.badge + "]";
    if (row.favourite) out += "*";
    return out;
}

// One picker set-up. The user presets are added behind the built-ins, luts names the films that
// have a LUT, and expected is written in the form describe() gives.
struct RowsCase {
    std::string name;
    std::vector<std::pair<std::string, std::optional<FilmSimulation>>> user;
    std::vector<std::string> favourites;
    std::optional<std::string> make;
    std::optional<FilmSimulation> camera_film;
    std::vector<FilmSimulation> luts;
    std::vector<std::string> expected;
};

class PickerRows : public testing::TestWithParam<RowsCase> {};

TEST_P(PickerRows, ListTheGroupsInOrder) {
    const auto& c = GetParam();
    const PresetList list = list_with(c.user);
    const auto luts = luts_with(c.luts);
    // The LUT set is passed as a bare pointer, so the local shared pointer has to stay alive while
    // the rows are built.
    const picker::PickerContext context{list, c.favourites, c.make, c.camera_film, luts.get()};
    const auto built = picker::build_rows(context);
    std::vector<std::string> seen;
    for (const auto& row : built.rows) seen.push_back(describe(row));
    EXPECT_EQ(seen, c.expected);
    // The loop below uses one index for both lists, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(built.targets.size(), built.rows.size());

    // Every row belongs to the header above it (the "None" row to none); only preset rows select.
    int header = -1;
    // A header is noted before its own group is checked, so it belongs to itself. For None,
    // #FAVES, Warm*, #USER, Cool the groups are -1, 1, 1, 3, 3.
    for (std::size_t r = 0; r < built.rows.size(); ++r) {
        const auto& row = built.rows[r];
        if (row.kind == picker::PickerRow::Header) header = static_cast<int>(r);
        EXPECT_EQ(row.group, header) << r;
        // Headers and placeholders have no target, so choosing one applies nothing.
        EXPECT_EQ(built.targets[r].has_value(), row.kind == picker::PickerRow::Preset) << r;
        if (built.targets[r]) {
            EXPECT_EQ(list[*built.targets[r]].name, row.name) << r;
            // The target is an index into the preset list, and index 0 is None, the one preset row
            // that doesn't count as named.
            EXPECT_EQ(row.named, *built.targets[r] != 0) << r;
        }
    }
}

// Some results need working out. "Gone" names no preset and drops out, while Warm, listed twice as
// a favourite, leaves USER empty and brings its placeholder. The maker " fujifilm " matches
// despite its spaces and lower case. There, Mine stands under both USER and VENDOR, because it is
// a user preset and its film has a LUT. With a LUT for Provia alone, an Acros preset is left out
// of every group, even as a favourite. The Nikon photo gets no VENDOR group at all, and its film
// favourite is dropped too.
const RowsCase kRowsCases[] = {
    {"nothing of the user's, another maker", {}, {}, "Canon", std::nullopt, {}, {"None", "#USER", "~No presets"}},
    {"vendor camera without LUTs leaves a film favourite out",
     {},
     {"Classic Chrome"},
     "FUJIFILM",
     FilmSimulation::classic_chrome,
     {},
     {"None", "#USER", "~No presets", "#VENDOR", "~No film simulation LUTs"}},
    {"a favourite user preset is listed under FAVES only",
     {{"Warm", std::nullopt}, {"Cool", std::nullopt}},
     {"Warm"},
     std::nullopt,
     std::nullopt,
     {},
     {"None", "#FAVES", "Warm*", "#USER", "Cool"}},
    {"a favourite named twice gives two rows",
     {{"Warm", std::nullopt}},
     {"Warm", "Warm", "Gone"},
     std::nullopt,
     std::nullopt,
     {},
     {"None", "#FAVES", "Warm*", "Warm*", "#USER", "~No presets"}},
    {"the camera's film look carries the badge, a user preset of that film does not",
     {{"Mine", FilmSimulation::classic_chrome}},
     {},
     " fujifilm ",
     FilmSimulation::classic_chrome,
     {FilmSimulation::provia, FilmSimulation::classic_chrome},
     {"None", "#USER", "Mine", "#VENDOR", "Provia / Standard", "Classic Chrome[CAMERA]", "Mine"}},
    {"a user film preset without its LUT is not available",
     {{"Mine", FilmSimulation::acros}, {"Plain", std::nullopt}},
     {"Mine"},
     "FUJIFILM",
     std::nullopt,
     {FilmSimulation::provia},
     {"None", "#USER", "Plain", "#VENDOR", "Provia / Standard"}},
    {"film presets of another maker's photo are not available",
     {{"Mine", FilmSimulation::provia}},
     {"Provia / Standard"},
     "Nikon",
     std::nullopt,
     {FilmSimulation::provia},
     {"None", "#USER", "~No presets"}},
};

// Test names have to be unique and made of letters, digits and underscores, so the name is built
// from the case's index and its text.
INSTANTIATE_TEST_SUITE_P(Presets, PickerRows, testing::ValuesIn(kRowsCases),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(PickerSelection, FollowsTheCurrentPresetByExactName) {
    const PresetList list = list_with({{"Warm", std::nullopt}, {"Mine", FilmSimulation::acros}});
    const std::vector<std::string> faves{"Warm"};
    // With no maker and no LUT set, the film preset Mine gets no row, though it is in the preset
    // list.
    const picker::PickerContext context{list, faves, std::nullopt, std::nullopt, nullptr};
    const auto built = picker::build_rows(context);  // None, FAVES, Warm, USER, ~No presets
    struct Case {
        std::optional<std::string> current;
        int row;
    };
    // Warm is a favourite and sits at row 2, under the FAVES header at row 1. Row 0 is the
    // fallback for no preset, for another letter case, for an unknown name, and for Mine, which
    // exists but has no row.
    const Case cases[] = {
        {std::nullopt, 0}, {"Warm", 2}, {"warm", 0}, {"None", 0}, {"Mine", 0}, {"Unknown", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(picker::selected_row(built, list, c.current), c.row) << c.current.value_or("-");
}

TEST(PresetDevelopValues, AFilmLookOfAnotherMakerContributesNothing) {
    PresetList list = list_with({{"Bright", std::nullopt}});
    // Changes the test's own copy of the list, giving the film look a develop value that can be
    // told from the photo's own.
    list[position_of(list, "Velvia / Vivid")].adjustments.saturation = 1.4f;
    list[position_of(list, "Bright")].adjustments.exposure = 1.0f;
    vantrel_core::edit::DevelopParameters own;
    own.exposure = 0.5f;

    const auto foreign = preset_develop_values(list, std::string("Velvia / Vivid"), false, own);
    // The expected value is an empty preset layered on the photo's own values, so neither the
    // saturation of 1.4 nor the film may come through.
    EXPECT_EQ(foreign.develop, vantrel_core::edit::DevelopParameters::layered_on({}, own));
    EXPECT_FALSE(foreign.film);

    // The third argument says whether film looks fit the photo; this is the one thing changed from
    // the call before.
    const auto matching = preset_develop_values(list, std::string("Velvia / Vivid"), true, own);
    EXPECT_EQ(matching.film, FilmSimulation::velvia);
    EXPECT_FLOAT_EQ(matching.develop.saturation, 1.4f);

    const auto user = preset_develop_values(list, std::string("Bright"), false, own);
    // Exposures add up: 1.0 from the preset and 0.5 from the photo give 1.5. A preset without a
    // film applies although film looks don't fit.
    EXPECT_FLOAT_EQ(user.develop.exposure, 1.5f);
    EXPECT_FALSE(user.film);
    // Names match by exact case, so "bright" finds nothing and the photo's own 0.5 remains.
    EXPECT_EQ(preset_develop_values(list, std::string("bright"), false, own).develop.exposure, 0.5f);
}

// One default look setting with the photo it meets. looks_match says whether film looks fit that
// photo, and luts names the films that have a LUT.
struct LookCase {
    std::string name;
    DefaultLook look;
    std::optional<FilmSimulation> camera_film;
    bool looks_match;
    std::vector<FilmSimulation> luts;
    std::string expected;  // the preset's name
};

class DefaultLookIndex : public testing::TestWithParam<LookCase> {};

TEST_P(DefaultLookIndex, PicksThePreset) {
    const auto& c = GetParam();
    // One plain user preset and one tied to a film, so a look chosen by name can be tried with and
    // without a film.
    const PresetList list = list_with({{"Mine", std::nullopt}, {"Filmic", FilmSimulation::acros}});
    const auto luts = luts_with(c.luts);
    const std::size_t at = look_index(list, c.look, c.camera_film, c.looks_match, luts.get());
    // Stops the test before an index beyond the list is used below.
    ASSERT_LT(at, list.size());
    EXPECT_EQ(list[at].name, c.expected);
}

// The camera's film is taken when it is recorded, fits the photo and has its LUT; otherwise None
// is. A look chosen by name finds user presets, so "Classic Chrome" gives None even with its LUT
// present. Filmic is found with no LUT at all, as long as film looks fit. The name has to match in
// letter case.
const LookCase kLookCases[] = {
    {"camera film with its LUT", DefaultLook::camera(), FilmSimulation::classic_chrome, true,
     {FilmSimulation::classic_chrome}, "Classic Chrome"},
    {"camera film without its LUT", DefaultLook::camera(), FilmSimulation::classic_chrome, true,
     {FilmSimulation::provia}, "None"},
    {"camera film of a foreign LUT set", DefaultLook::camera(), FilmSimulation::classic_chrome, false,
     {FilmSimulation::classic_chrome}, "None"},
    {"camera without a recorded film", DefaultLook::camera(), std::nullopt, true, {FilmSimulation::provia}, "None"},
    {"none", DefaultLook::none(), FilmSimulation::provia, true, {FilmSimulation::provia}, "None"},
    {"a built in preset by name", DefaultLook::named("Classic Chrome"), std::nullopt, true,
     {FilmSimulation::classic_chrome}, "None"},
    {"a user preset by name", DefaultLook::named("Mine"), std::nullopt, false, {}, "Mine"},
    {"a user preset by name in other case", DefaultLook::named("mine"), std::nullopt, false, {}, "None"},
    {"a user film preset when looks match", DefaultLook::named("Filmic"), std::nullopt, true, {}, "Filmic"},
    {"a user film preset when they don't", DefaultLook::named("Filmic"), std::nullopt, false, {}, "None"},
};

INSTANTIATE_TEST_SUITE_P(Presets, DefaultLookIndex, testing::ValuesIn(kLookCases),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(FilmStateTexts, FollowTheCameraAndTheDownload) {
    using vantrel::editor::film_state_texts;
    using vantrel::editor::FilmStateTexts;
    // In these cases state 0 is idle, 1 a running download and 2 a failed one.
    struct Case {
        std::string name;
        std::optional<std::string> make;
        bool has_luts;
        std::uint32_t state;
        FilmStateTexts expected;
    };
    // A running download names the vendor even without a photo. Missing LUTs are reported for a
    // vendor camera when idle or after a failure, but not while the download runs.
    const Case cases[] = {
        {"another maker, idle", "Canon", false, 0, {"", false, std::nullopt, false, false}},
        {"no photo, idle", std::nullopt, false, 0, {"", false, std::nullopt, false, false}},
        {"vendor camera without LUTs", "FUJIFILM", false, 0, {"Fujifilm", false, std::nullopt, true, false}},
        {"vendor camera with LUTs", "FUJIFILM", true, 0, {"Fujifilm", false, std::nullopt, false, false}},
        {"download at 40 percent", "FUJIFILM", false, 1, {"Fujifilm", true, 0.4f, false, false}},
        {"download without a vendor camera", std::nullopt, false, 1, {"Fujifilm", true, 0.4f, false, false}},
        {"failed download", "FUJIFILM", false, 2, {"Fujifilm", false, std::nullopt, true, true}},
    };
    // The same progress of 0.4 is passed to each case, so the cases without a running download
    // also prove that it is left out there.
    for (const auto& c : cases) EXPECT_EQ(film_state_texts(c.make, c.has_luts, c.state, 0.4f), c.expected) << c.name;
}

}  // namespace
}  // namespace editor_test
