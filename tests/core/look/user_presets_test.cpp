/*
 * Checks the user's presets on disk: saving, loading, importing and deleting files in a folder
 * while an in-memory list is kept in step with them. The list starts as the built-in presets and
 * user presets follow them; save and import return an index into it. Names are matched without
 * regard to case, and those of built-in presets stay reserved. The last test leaves the disk alone
 * and rebuilds an edit's look from the copy it carries when its preset is gone.
 */
#include "core/look/presets.hpp"

#include "base/files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
namespace look = vantrel_core::look;
namespace presets = vantrel_core::look::presets;

namespace user_presets_test {

// A preset file as the program writes it.
std::string preset_text(std::string_view name, std::optional<look::FilmSimulation> film = std::nullopt) {
    return presets::to_file_json(look::Preset::make(name, film, {}));
}

presets::PresetList builtins() { return presets::builtin_presets(); }

struct Folder {
    fs::path path;
    Folder() {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/vantrel-presets-XXXXXX";
        // Presets itself isn't created here, so the first save in a test also checks that saving
        // creates the folder.
        path = fs::path(::mkdtemp(pattern)) / "Presets";
    }
    // Removes the temporary parent, which also takes away what a test put beside Presets.
    ~Folder() { fs::remove_all(path.parent_path()); }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories(path);
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // the caller goes on.
        std::ofstream(path / name) << text;
    }
};

TEST(UserPresets, FileNamesStayInTheFolder) {
    struct Case {
        std::string name;
        std::string file;
    };
    const std::string letters(200, 'x');
    // Separators, colons, bars and control characters become dashes, and dots and spaces at the
    // ends go: "../../etc/passwd" ends up as "-..-etc-passwd". A name with nothing left becomes
    // "Preset", and a long one is cut to 80 characters before the extension.
    for (const Case& c : {Case{"a/b:c", "a-b-c.vpr"}, Case{"...", "Preset.vpr"}, Case{"..", "Preset.vpr"},
                          Case{"../../etc/passwd", "-..-etc-passwd.vpr"}, Case{letters, std::string(80, 'x') + ".vpr"},
                          Case{" . Warm . ", "Warm.vpr"}, Case{". Warm\t.", "Warm-.vpr"}, Case{"a\\b|c\x01", "a-b-c-.vpr"}}) {
        // A new folder for each case keeps the names free of numbers, as several cases give the
        // same file name.
        Folder f;
        auto list = builtins();
        auto i = presets::save_user_preset(list, f.path, look::Preset::make(c.name, std::nullopt, {}));
        ASSERT_TRUE(i) << c.name;
        EXPECT_EQ(*list[*i].file, f.path / c.file) << c.name;
        EXPECT_TRUE(fs::exists(f.path / c.file)) << c.name;
    }
}

TEST(UserPresets, SaveReplaceAndNumbering) {
    Folder f;
    // This file is on disk but not in the list, so saving Warm must not overwrite it and takes the
    // next free number.
    f.write("Warm.vpr", preset_text("Someone else's"));
    auto list = builtins();
    ASSERT_TRUE(presets::save_user_preset(list, f.path, look::Preset::make("Warm", std::nullopt, {})));
    EXPECT_EQ(list.back().file, f.path / "Warm 2.vpr");
    // The same name in other case replaces the preset and its file.
    auto i = presets::save_user_preset(list, f.path, look::Preset::make("warm", std::nullopt, {}));
    ASSERT_TRUE(i);
    // The 15 built-in presets and one user preset: the second save replaced the entry and added
    // none.
    EXPECT_EQ(list.size(), 16u);
    EXPECT_EQ(list[*i].name, "warm");
    EXPECT_EQ(list[*i].file, f.path / "Warm 2.vpr");
    EXPECT_EQ(presets::save_user_preset(list, f.path, look::Preset::make("acros", std::nullopt, {})).error().message(),
              "A built-in preset has this name");
    EXPECT_EQ(presets::save_user_preset(list, f.path, look::Preset::make("   ", std::nullopt, {})).error().message(),
              "Enter a name");
}

TEST(UserPresets, LoadSortsSkipsAndRenames) {
    Folder f;
    f.write("b.vpr", preset_text("zeta"));
    f.write("a.json", preset_text("Alpha"));
    f.write("c.VPR", preset_text("beta"));
    f.write(".vpr", preset_text("hidden"));
    f.write("notes.txt", preset_text("notes"));
    f.write("d.vpr", "{\"vantrel_preset\": 1}");
    f.write("e.vpr", preset_text("none"));
    f.write("big.vpr", std::string(presets::preset_file_limit + 1, 'x'));
    auto list = builtins();
    // Loading replaces the user presets in the list, so an entry with no file behind it has to
    // disappear.
    list.push_back(look::Preset::make("stale", std::nullopt, {}));
    const auto skipped = presets::load_user_presets(list, f.path);
    // Sorted by preset name; the order of the files would put zeta before beta.
    EXPECT_EQ(presets::user_preset_names(list), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(list[15].file, f.path / "a.vpr");
    EXPECT_TRUE(fs::exists(f.path / "a.vpr"));
    // Reported, in path order, are the file over the size limit, the one without a name and the
    // one with a built-in's name. The hidden file and notes.txt are passed over silently.
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].first, f.path / "big.vpr");
    EXPECT_EQ(skipped[1].second, "not a VANTReL preset: missing field `name` at line 1 column 22");
    EXPECT_EQ(skipped[2].second, "a preset called \"none\" exists already");
}

TEST(UserPresets, ImportAndDelete) {
    Folder f;
    fs::create_directories(f.path.parent_path() / "elsewhere");
    const auto chosen = f.path.parent_path() / "elsewhere" / "x.vpr";
    std::ofstream(chosen) << preset_text("Sepia");
    auto list = builtins();
    auto i = presets::import_preset_file(list, f.path, chosen);
    ASSERT_TRUE(i);
    // Importing a name that is taken adds a number, where saving under a built-in's name is
    // refused.
    EXPECT_EQ(list[*i].name, "Sepia 2");
    std::ofstream(chosen, std::ios::trunc) << preset_text("Warm");
    ASSERT_TRUE(presets::import_preset_file(list, f.path, chosen));
    ASSERT_TRUE(presets::import_preset_file(list, f.path, chosen));
    EXPECT_EQ(presets::user_preset_names(list), (std::vector<std::string>{"Sepia 2", "Warm", "Warm 2"}));

    ASSERT_TRUE(presets::delete_user_preset(list, "WARM"));
    EXPECT_FALSE(fs::exists(f.path / "Warm.vpr"));
    EXPECT_EQ(presets::delete_user_preset(list, "Velvia / Vivid").error().message(),
              "there's no preset of yours called \"Velvia / Vivid\"");
}

TEST(UserPresets, PresetCopies) {
    auto list = builtins();
    vantrel_core::edit::Edit e;
    e.preset = "Velvia / Vivid";
    e.preset_copy = vantrel_core::edit::PresetCopy{};
    look::refresh_preset_copy(e, list);
    EXPECT_FALSE(e.preset_copy);

    e.preset = "Gone";
    vantrel_core::edit::DevelopParameters adjustments;
    adjustments.exposure = 0.5f;
    e.preset_copy = vantrel_core::edit::PresetCopy{"Acros", adjustments};
    look::refresh_preset_copy(e, list);
    // The list has no preset called Gone, so the copy is the one record of that look and must
    // stay.
    EXPECT_TRUE(e.preset_copy);
    auto rebuilt = look::preset_from_copy(e, list);
    ASSERT_TRUE(rebuilt);
    // The rebuilt edit rests on the built-in preset of the copy's film, with the copy's
    // adjustments moved into its own and the copy dropped.
    EXPECT_EQ(rebuilt->preset, "Acros");
    EXPECT_FALSE(rebuilt->preset_copy);
    EXPECT_EQ(rebuilt->develop.exposure, 0.5f);
    e.preset_copy->film.reset();
    EXPECT_EQ(look::preset_from_copy(e, list)->preset, "None");
}

}  // namespace user_presets_test
