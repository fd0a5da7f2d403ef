/*
 * Checks how film simulation tables are found, matched to a camera make, loaded and cached. The
 * tests write small .cube files into a temporary folder, call reload to scan it and then ask
 * lut_for for tables by film. Log lines are captured where the message is part of the behaviour. A
 * FilmContext adds the open photo's camera make to the shared FilmLuts, and the background test
 * also watches that sharing to learn when the worker thread has finished.
 */
#include "core/look/film.hpp"

#include "base/log.hpp"
#include "engine/lut/lut.hpp"
#include "support/temp_folder.hpp"
#include "vendors/for_make.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;
namespace film = vantrel_core::look::film;
namespace look = vantrel_core::look;
using look::FilmSimulation;

namespace film_test {

// A tiny valid table: size 2, identity corners.
constexpr std::string_view tiny_lut =
    "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// Overwrites a file that is already there, which is how a test mends a broken table. Missing
// parent folders are created first.
void write_lut(const fs::path& path, std::string_view text = tiny_lut) {
    fs::create_directories(path.parent_path());
    test_support::write_bytes(path, text);
}

// The download folder's layout: LUTs/vendor/fujifilm with Provia and Acros.
fs::path default_folder(const test_support::TempFolder& root) {
    const fs::path folder = film::default_lut_folder(root.path());
    write_lut(folder / "FLog2_to_PROVIA_33grid_V.1.00.cube");
    write_lut(folder / "sub" / "FLog2_to_ACROS_33grid_V.1.00.cube");
    return folder;
}

// Counts only lines logged under the film module's target, so messages from other code can't
// change the result.
std::size_t count_lines(const base::log::Capture& capture, std::string_view text) {
    std::size_t n = 0;
    for (const auto& line : capture.lines())
        if (line.target == "vantrel_core::look::film" && line.message.find(text) != std::string::npos) ++n;
    return n;
}

// Display names are looked up exactly, with neither case folding nor trimming. Camera makes, in
// contrast, are matched loosely.
TEST(FilmSimulations, NamesAndOrder) {
    ASSERT_EQ(look::all_films.size(), 14u);
    EXPECT_EQ(look::display_name(FilmSimulation::classic_chrome), "Classic Chrome");
    EXPECT_EQ(look::variant_name(FilmSimulation::eterna_bleach_bypass), "EternaBleachBypass");
    EXPECT_EQ(look::film_from_display_name("Pro Neg. Hi"), FilmSimulation::pro_neg_hi);
    // Display names compare exactly.
    EXPECT_FALSE(look::film_from_display_name("classic chrome"));
    EXPECT_FALSE(look::film_from_display_name("Acros "));
    const FilmSimulation films[] = {FilmSimulation::provia, FilmSimulation::acros};
    EXPECT_EQ(look::film_list_text(films), "[Provia, Acros]");
    EXPECT_EQ(look::film_list_text({}), "[]");
}

// A make is trimmed and compared without regard to ASCII case, but as a whole: "FUJIFILM
// CORPORATION" and "FUJI" don't match. The dotted İ isn't ASCII, so it isn't folded to i.
TEST(FilmLuts, VendorOfMake) {
    struct Case {
        const char* make;
        bool fujifilm;
    } cases[] = {
        {"FUJIFILM", true},  {"  fujiFILM\n", true}, {"Fujifilm", true}, {"FUJIFILM CORPORATION", false},
        {"FUJI", false},     {"", false},            {"Canon", false},   {"FUJIFİLM", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vantrel_vendors::for_make(c.make), c.fujifilm ? std::optional<std::string>("fujifilm") : std::nullopt)
            << c.make;
}

// The vendor is the last path component, and only when its parent is named vendor in any ASCII
// case. A trailing slash is ignored, and "vendors" doesn't count. The folders needn't exist, since
// the path is judged as text.
TEST(FilmLuts, FolderVendor) {
    struct Case {
        const char* folder;
        std::optional<std::string> vendor;
    } cases[] = {
        {"/home/u/.config/vantrel/LUTs/vendor/fujifilm", "fujifilm"},
        {"/a/VENDOR/Leica", "leica"},
        {"/a/Vendor/Leica/", "leica"},
        {"vendor/ÉCLAIR", "Éclair"},  // only A-Z are folded
        {"/a/vendors/fujifilm", std::nullopt},
        {"/a/luts", std::nullopt},
        {"/vendor", std::nullopt},
        {"/", std::nullopt},
        {"fujifilm", std::nullopt},
        {"/a/vendor/..", std::nullopt},
        {"/a/vendor/\xff", std::nullopt},  // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(film::folder_vendor(c.folder), c.vendor) << c.folder;
}

// Without a folder there is no vendor and no table, yet looks still apply to Fujifilm cameras.
// That is what lets vendor_missing_luts name the vendor whose tables are absent, while a Canon
// gets no such notice.
TEST(FilmLuts, ReloadWithoutFolder) {
    film::FilmContext context;
    film::reload(*context.luts, std::nullopt);
    for (FilmSimulation f : look::all_films) {
        EXPECT_FALSE(film::has_lut(context, f));
        EXPECT_FALSE(film::lut_for(*context.luts, f));
    }
    EXPECT_FALSE(context.luts->vendor());
    EXPECT_TRUE(film::looks_for_make(*context.luts, " FUJIFILM "));
    EXPECT_FALSE(film::vendor_missing_luts(context));  // no photo open
    context.camera_make = "Fujifilm";
    EXPECT_EQ(film::vendor_missing_luts(context), "fujifilm");
    context.camera_make = "Canon";
    EXPECT_FALSE(film::vendor_missing_luts(context));
    // The generation goes up with a reload even when there was nothing to scan.
    EXPECT_EQ(context.luts->generation(), 1u);
}

TEST(FilmLuts, OtherVendorsFolder) {
    test_support::TempFolder root;
    const fs::path folder = root / "VENDOR" / "Leica";
    write_lut(folder / "FLog2_to_PROVIA_33grid.cube");
    film::FilmLuts luts;
    film::reload(luts, folder);
    EXPECT_EQ(luts.vendor(), "leica");
    // The folder's vendor replaces the Fujifilm default; it isn't added to it.
    EXPECT_FALSE(film::looks_for_make(luts, "FUJIFILM"));
    EXPECT_TRUE(film::looks_for_make(luts, "LEICA"));
    EXPECT_TRUE(film::looks_for_make(luts, " leica\t"));
    EXPECT_FALSE(film::looks_for_make(luts, "leicax"));

    const fs::path accented = root / "vendor" / "ÉCLAIR";
    fs::create_directories(accented);
    film::reload(luts, accented);
    // Folder and make are folded alike, A-Z only: both become "Éclair" and match. The make on the
    // next line starts with a small é, which stays different.
    EXPECT_TRUE(film::looks_for_make(luts, "ÉCLAIR"));
    EXPECT_FALSE(film::looks_for_make(luts, "éclair"));
}

TEST(FilmLuts, ScanLookupAndCache) {
    test_support::TempFolder root;
    const fs::path folder = default_folder(root);
    // Must exist before reload, or the summary line counted below would be missed.
    base::log::Capture capture;
    film::FilmContext context;
    context.camera_make = "FUJIFILM";
    film::reload(*context.luts, folder);
    EXPECT_EQ(count_lines(capture, "Film simulation LUTs: [Provia, Acros], for fujifilm cameras"), 1u);
    EXPECT_TRUE(film::has_lut(context, FilmSimulation::provia));
    // This table lies in a subfolder, so the scan has to descend.
    EXPECT_TRUE(film::has_lut(context, FilmSimulation::acros));
    EXPECT_FALSE(film::has_lut(context, FilmSimulation::velvia));
    EXPECT_FALSE(film::vendor_missing_luts(context));

    auto& luts = *context.luts;
    const film::LutHandle provia = film::lut_for(luts, FilmSimulation::provia);
    ASSERT_TRUE(provia);
    EXPECT_EQ(provia->size, 2u);
    EXPECT_EQ(provia->input, irisel::LutInput::FLog2FGamut);
    // Cached: the same table, even once the file is gone.
    fs::remove(folder / "FLog2_to_PROVIA_33grid_V.1.00.cube");
    // With the file gone, a second read would fail, so an equal handle can only come from the
    // cache.
    EXPECT_EQ(film::lut_for(luts, FilmSimulation::provia), provia);
    EXPECT_FALSE(film::lut_for(luts, FilmSimulation::velvia));

    // A reload empties the cache; a table handed out before stays usable.
    write_lut(folder / "FLog2_to_PROVIA_33grid_V.1.00.cube");
    film::reload(luts, folder);
    EXPECT_EQ(luts.generation(), 2u);
    const film::LutHandle again = film::lut_for(luts, FilmSimulation::provia);
    ASSERT_TRUE(again);
    // The new file has the same contents, so this compares the identity of the tables. Holding on
    // to provia keeps the old one alive, so its address can't be reused for the new one.
    EXPECT_NE(again, provia);
    // Size 2 has 2 × 2 × 2 entries of three channels, 24 numbers.
    EXPECT_EQ(provia->data.size(), 24u);
}

TEST(FilmLuts, BrokenFileIsRetriedAndLoggedEachTime) {
    test_support::TempFolder root;
    const fs::path folder = film::default_lut_folder(root.path());
    // Size 2 calls for eight rows and this file has one.
    write_lut(folder / "FLog2_to_ACROS_33grid.cube", "LUT_3D_SIZE 2\n0 0 0\n");
    film::FilmLuts luts;
    film::reload(luts, folder);
    base::log::Capture capture;
    EXPECT_FALSE(film::lut_for(luts, FilmSimulation::acros));
    EXPECT_FALSE(film::lut_for(luts, FilmSimulation::acros));
    // Two requests, two lines: a failure isn't cached, so each request tries the file again. That
    // is also why the mended file is picked up below without a reload.
    EXPECT_EQ(count_lines(capture, "Could not load LUT for Acros: Invalid .cube LUT"), 2u);
    // Mended on disk: the next request reads it.
    write_lut(folder / "FLog2_to_ACROS_33grid.cube");
    EXPECT_TRUE(film::lut_for(luts, FilmSimulation::acros));
}

TEST(FilmLuts, ReloadInBackgroundWarmsTheCache) {
    test_support::TempFolder root;
    const fs::path folder = default_folder(root);
    film::FilmContext context;
    context.camera_make = "fujifilm ";
    film::reload_in_background(context, folder);
    // Checked before any waiting: the flag has to be right when the call returns, not when the
    // thread is done.
    EXPECT_TRUE(context.looks_apply);
    // The warm-up thread lets its reference go when it is done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (context.luts.use_count() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Tells a finished thread from an expired deadline. Going on while it still ran would delete
    // files it may be reading.
    ASSERT_EQ(context.luts.use_count(), 1);
    fs::remove_all(folder);
    // The folder has been removed, so both tables must have been loaded by the thread and kept in
    // the cache.
    EXPECT_TRUE(film::lut_for(*context.luts, FilmSimulation::provia));
    EXPECT_TRUE(film::lut_for(*context.luts, FilmSimulation::acros));

    context.camera_make = "Canon";
    film::reload_in_background(context, std::nullopt);
    EXPECT_FALSE(context.looks_apply);
    // No make means no photo to apply looks to, so the flag stays false although a folder is
    // passed.
    context.camera_make.reset();
    film::reload_in_background(context, folder);
    EXPECT_FALSE(context.looks_apply);
    // Waits again, so that the thread started last can finish before the test's objects go away.
    // The deadline is the one set above, so both waits share the same 20 seconds.
    while (context.luts.use_count() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace film_test
