/*
 * Checks the rules for picking a package link from a page, LUT entries from a pack and vendors
 * from folders. The first two are tables of inputs with their expected results, where nullopt
 * means refused; the third builds up a folder step by step and asks again after each change.
 */
#include "app/luts/film_lut_files.hpp"
#include "app/luts/flog2_luts.hpp"
#include "app/luts/package_link.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace vantrel::luts {
namespace {

constexpr std::string_view kPrefix = "https://dl.example/support/lut/gfx-eterna-55-3d-lut-v";

std::string link(std::string_view version) { return std::string(kPrefix) + std::string(version) + ".zip"; }

TEST(LutPackageLink, ChoosesHighestValidVersion) {
    struct Case {
        const char* name;
        std::string page;
        std::optional<std::string> chosen;
    };
    // The version must be a whole number that runs right up to ".zip", so "1.10" and "120-final"
    // are refused. A leading plus is accepted and kept in the chosen link. 4294967295 is the
    // largest 32-bit value; one more is refused, not wrapped round to 0.
    const std::vector<Case> cases = {
        {"highest", "<a href=\"" + link("100") + "\"> <a href=\"" + link("110") + "\"> " + link("105"), link("110")},
        {"first_on_ties", link("110") + " x " + link("110") + "?second", link("110")},
        {"plus_sign", link("+120") + " " + link("115"), link("+120")},
        {"dotted_version", link("1.10"), std::nullopt},
        {"empty_version", link(""), std::nullopt},
        {"lone_sign", link("+"), std::nullopt},
        {"digits_then_text", std::string(kPrefix) + "120-final.zip", std::nullopt},
        {"too_large", link("4294967296"), std::nullopt},
        {"largest_u32", link("4294967295") + link("5"), link("4294967295")},
        {"no_zip", std::string(kPrefix) + "120", std::nullopt},
        {"no_link", "<html>nothing</html>", std::nullopt},
        {"invalid_then_valid", link("x") + " " + link("90"), link("90")},
    };
    for (const Case& c : cases) EXPECT_EQ(choose_package_link(c.page, kPrefix), c.chosen) << c.name;
}

TEST(LutPackEntries, TakesFLog2FilmLutsInAFolder) {
    struct Case {
        const char* name;
        std::optional<PackLut> lut;
    };
    // The 7 is the index given to flog2_lut, and has to come back unchanged beside the name and
    // grid size. F-Log2 needs a folder above it, and backslashes separate like slashes. Case is
    // ignored in the extension but not in the folder or the file's prefix.
    const std::vector<Case> cases = {
        {"F-Log2/FLog2_to_PROVIA_33grid_V.1.00.cube", std::nullopt},
        {"Pack\\F-Log2\\FLog2_to_PROVIA_33grid_V.1.00.cube", PackLut{"FLog2_to_PROVIA_33grid_V.1.00.cube", 7, 33}},
        {"Pack/F-Log2/FLog2_to_PROVIA_65grid_V.1.00.cube", PackLut{"FLog2_to_PROVIA_65grid_V.1.00.cube", 7, 65}},
        {"Pack/F-Log2/FLog2_to_PROVIA_33grid_V.1.00.CUBE", PackLut{"FLog2_to_PROVIA_33grid_V.1.00.CUBE", 7, 33}},
        {"Pack/F-Log2/flog2_to_PROVIA_33grid_V.1.00.cube", std::nullopt},
        {"Pack/F-Log2/FLog2_to_PROVIA_V.1.00.cube", std::nullopt},
        {"Pack/F-Log2/FLog2_to_PROVIA_33grid.cube", std::nullopt},
        {"Pack/f-log2/FLog2_to_PROVIA_33grid_V.1.00.cube", std::nullopt},
        {"Pack/F-Log/FLog2_to_PROVIA_33grid_V.1.00.cube", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(flog2_lut(c.name, 7), c.lut) << c.name;
}

TEST(FilmLutFiles, NamesVendorsWithCubeFiles) {
    test_support::TempFolder temp;
    const auto folder = temp.path() / "LUTs" / "fujifilm";
    // Gives a path whether or not the folder exists, so film_lut_files has to cope with a missing
    // one.
    const LutDir lut_dir = [&](std::string_view name) -> std::optional<std::filesystem::path> {
        return temp.path() / "LUTs" / std::string(name);
    };
    EXPECT_TRUE(film_lut_files(lut_dir).empty()) << "missing folder";
    std::filesystem::create_directories(folder);
    // A name that is nothing but ".cube" has no extension in std::filesystem terms.
    test_support::write_bytes(folder / ".cube", "x");
    test_support::write_bytes(folder / "notes.txt", "x");
    EXPECT_TRUE(film_lut_files(lut_dir).empty()) << "only a hidden .cube";
    test_support::write_bytes(folder / "x.CUBE", "x");
    // The folder is "fujifilm", while the result carries the vendor's display name.
    EXPECT_EQ(film_lut_files(lut_dir), std::vector<std::string>{"Fujifilm"});
    EXPECT_TRUE(film_lut_files([](std::string_view) { return std::nullopt; }).empty()) << "no configuration folder";
}

}  // namespace
}  // namespace vantrel::luts
