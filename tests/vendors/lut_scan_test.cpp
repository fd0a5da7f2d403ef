/*
 * Checks which file names count as LUTs, what grid is read from them, and how a folder tree
 * becomes a list of film and path pairs. The first test passes bare names to parse_lut_file_name.
 * The others build trees in temporary folders through touch and scan them from the root, comparing
 * the files found with the one kept per film. Positions in the result are compared too, so its
 * order is part of what is tested.
 */
#include "io/fixtures/bytes.hpp"
#include "vendors/fujifilm/lut_scan.hpp"

#include <gtest/gtest.h>

using namespace vantrel_vendors::fujifilm;
namespace fs = std::filesystem;

namespace {

void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    // The contents are the same whatever the name says, so a grid that differs between two files
    // comes from the name.
    fixtures::write_file(path, fixtures::text_bytes("LUT_3D_SIZE 2\n"));
}

}  // namespace

TEST(LutFileName, Rule) {
    struct Case {
        const char* name;
        // nullopt means the name is refused; 0 means it is accepted without a usable grid. The
        // number counts when "grid" is followed by an underscore: "65grid.cube" gives 0,
        // "33grid_65grid.cube" gives 33. 4294967295 still fits 32 bits, 99999999999 doesn't and
        // gives 0.
        std::optional<std::uint32_t> grid;
    } cases[] = {
        {"FLog2_to_PROVIA_65grid_V.1.00.cube", 65u},
        {"FLog2_to_PROVIA_33grid_65grid.cube", 33u},
        {"FLog2_to_PROVIA_+65grid_V.1.cube", 65u},
        {"FLog2_to_PROVIA_-65grid_17grid_V.1.cube", 17u},
        {"FLog2_to_PROVIA_+grid_V.1.cube", 0u},
        {"FLog2_to_PROVIA_grid.cube", 0u},
        {"FLog2_to_PROVIA_99999999999grid_V.1.cube", 0u},
        {"FLog2_to_PROVIA_4294967295grid_V.1.cube", 4294967295u},
        {"FLog2_to_PROVIA_65grid.cube", 0u},
        {"FLog2_to_Velvia.cube", 0u},
        {"FLog2_to_Velvia.CUBE", 0u},
        {"flog2_to_Velvia_33grid.cube", std::nullopt},
        {"FLog2_to_Velvia_33grid.cub", std::nullopt},
        {"FLog2_to_", std::nullopt},
        {"FLog2_to_.cube", 0u},
        {"FLog2_to_X_33GRID.cube", 0u},
        {"FLog2_to_X_33grid", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_lut_file_name(c.name), c.grid) << c.name;
}

TEST(LutScan, LargestGridPerFilm) {
    fixtures::TempFolder dir("fuji-luts");
    touch(dir / "a" / "FLog2_to_PROVIA_33grid_V.1.00.cube");
    touch(dir / "b" / "deep" / "FLog2_to_PROVIA_65grid_V.1.00.cube");
    // No underscore follows "33grid", so the name's grid is 0; a film's sole file is still listed.
    touch(dir / "FLog2_to_ETERNA-BB_33grid.cube");
    touch(dir / "FLog2_to_Velvia.cube");                 // no film part: no entry
    touch(dir / "FLog2_to_PRO-Neg.Hi_33grid.cube");      // Pro Neg. Hi never gets a LUT
    touch(dir / "FLog2_to_ACROS_17grid.CUBE");
    touch(dir / "flog2_to_ASTIA_65grid.cube");
    touch(dir / "notes.txt");
    const auto found = scan_lut_folder(dir.path());
    const std::vector<std::pair<FilmSimulation, fs::path>> expected = {
        {FilmSimulation::provia, dir / "b" / "deep" / "FLog2_to_PROVIA_65grid_V.1.00.cube"},
        {FilmSimulation::eterna_bleach_bypass, dir / "FLog2_to_ETERNA-BB_33grid.cube"},
        {FilmSimulation::acros, dir / "FLog2_to_ACROS_17grid.CUBE"},
    };
    EXPECT_EQ(found, expected);
}

TEST(LutScan, EqualGridsKeepTheFirstMet) {
    fixtures::TempFolder dir("fuji-luts");
    touch(dir / "FLog2_to_CLASSIC-CHROME_33grid_a.cube");
    touch(dir / "FLog2_to_CLASSIC-CHROME_33grid_b.cube");
    // Directory order isn't specified, so the first file met is taken from this listing and not
    // assumed to be the one ending in _a.
    const auto all = find_lut_files(dir.path());
    ASSERT_EQ(all.size(), 2u);
    const auto found = scan_lut_folder(dir.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].second, all[0].path);
}

TEST(LutScan, MissingFoldersAndLinkLoops) {
    EXPECT_TRUE(scan_lut_folder("/nonexistent/vantrel/luts").empty());
    fixtures::TempFolder dir("fuji-luts");
    EXPECT_TRUE(scan_lut_folder(dir.path()).empty());
    touch(dir / "FLog2_to_REALA-ACE_65grid.cube");
    EXPECT_TRUE(scan_lut_folder(dir / "FLog2_to_REALA-ACE_65grid.cube").empty());  // a file as root

    fs::create_directories(dir / "sub");
    fs::create_directory_symlink(dir.path(), dir / "sub" / "up");  // a link to an ancestor
    // With the link above, the root's files can be reached by several paths; the counts below hold
    // only if each file is reported once.
    fs::create_directory_symlink(dir / "sub", dir / "again");
    fs::create_symlink(dir / "nowhere", dir / "FLog2_to_ASTIA_33grid.cube");  // dangling: still a name
    const auto found = scan_lut_folder(dir.path());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, FilmSimulation::astia);
    EXPECT_EQ(found[1].first, FilmSimulation::reala_ace);
    EXPECT_EQ(find_lut_files(dir.path()).size(), 2u);
}
