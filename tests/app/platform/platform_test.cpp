// The platform's pure answers: folders, constants, cloud texts, dialog requests.
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/platform/desktop/dialogs/portal.hpp"
#include "app/platform/desktop/dialogs/request.hpp"
#include "app/platform/desktop/dialogs/zenity.hpp"
#include "app/update/updater.hpp"
#include "fakes.hpp"

#include <gtest/gtest.h>

namespace {

using namespace vantrel::platform;
using namespace vantrel::platform::desktop::dialogs;
using platform_test::ScopedEnv;

// An empty optional means the variable is not set, which differs from an empty string, a variable
// set to nothing. The same holds for expected, where no value means that there is no pictures
// folder to offer.
struct PicturesCase {
    std::string name;
    std::optional<std::string> home;
    std::optional<std::string> profile;
    std::optional<std::filesystem::path> expected;
    // GoogleTest finds this function through the argument's type and prints the case's name;
    // without it a failure would show the raw bytes of the struct.
    friend void PrintTo(const PicturesCase& c, std::ostream* os) { *os << c.name; }
};

class PicturesDir : public testing::TestWithParam<PicturesCase> {};

TEST_P(PicturesDir, FollowsHomeThenUserProfile) {
    // Both variables are controlled in each case, so the real environment can't decide the result.
    // HOME wins when both are there, and USERPROFILE is used only when HOME is not set.
    ScopedEnv home("HOME", GetParam().home);
    ScopedEnv profile("USERPROFILE", GetParam().profile);
    EXPECT_EQ(desktop::platform().pictures_dir(), GetParam().expected);
}

// The empty_home case shows that a HOME set to nothing still counts as set: an empty path joined
// with "Pictures" gives the relative path "Pictures". The names become part of the test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesDir,
    testing::Values(PicturesCase{"home", "/home/ann", "/win/ann", "/home/ann/Pictures"},
                    PicturesCase{"profile_only", std::nullopt, "/win/ann", "/win/ann/Pictures"},
                    PicturesCase{"empty_home", "", std::nullopt, "Pictures"},
                    PicturesCase{"none", std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigFolders, PresetsAndLutsLieInTheConfigurationFolder) {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(desktop::platform().presets_folder(), std::filesystem::path("/cfg/vantrel/Presets"));
    EXPECT_EQ(desktop::platform().luts_folder(), std::filesystem::path("/cfg/vantrel/LUTs"));
    // HOME has to go as well, so that no base for a configuration folder is left. Both answers are
    // then empty instead of a relative path. These two objects are destroyed before config, so the
    // changes to XDG_CONFIG_HOME end in reverse order.
    ScopedEnv no_config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv no_home("HOME", std::nullopt);
    EXPECT_EQ(desktop::platform().presets_folder(), std::nullopt);
    EXPECT_EQ(desktop::platform().luts_folder(), std::nullopt);
}

TEST(Answers, CloudClientCannotBeStarted) {
    const auto& p = desktop::platform();
    // The message carries the provider's display name, with its space in "iCloud Drive", and not
    // the spelling of the enum value.
    EXPECT_EQ(p.start_cloud_client(CloudProvider::OneDrive).error().message, "OneDrive can't be started from here");
    EXPECT_EQ(p.start_cloud_client(CloudProvider::ICloudDrive).error().message,
              "iCloud Drive can't be started from here");
    EXPECT_TRUE(p.cloud_folders().empty());
}

TEST(Answers, PathDisplayReplacesInvalidBytes) {
    // The byte FF can't occur in UTF-8, so it is shown as U+FFFD, which is the three bytes EF BF
    // BD. This is for display only, as the result no longer names the file on disk.
    EXPECT_EQ(desktop::platform().path_display(std::filesystem::path("/a/b\xff.jpg")), "/a/b\xEF\xBF\xBD.jpg");
}

// Pins the fixed answers one by one, so that two values swapped between neighbouring methods are
// noticed. The numbers are compared as they stand, and a change to one of them in the platform has
// to be made here too.
TEST(Answers, ConstantsInTheirSlots) {
    const auto& p = desktop::platform();
    EXPECT_TRUE(p.can_pick_files() && p.can_pick_folders() && p.can_save_files());
    EXPECT_EQ(p.backup_button_label(), "Back up…");
    EXPECT_TRUE(p.can_list_volumes() && p.can_eject_volumes());
    EXPECT_EQ(p.photo_library_folder(), std::nullopt);
    EXPECT_EQ(p.title_bar_style(), 2);
    EXPECT_FALSE(p.has_native_menu_bar());
    EXPECT_EQ(p.primary_modifier_label(), "Ctrl");
    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    // The array is compared slot by slot, so the order of the four pairs counts as well as their
    // values.
    EXPECT_EQ(p.modifier_key_codes(), (std::array<Pair, 4>{Pair{0, 4}, Pair{0, 5}, Pair{0, 3}, Pair{0, 1}}));
    EXPECT_EQ(p.window_button_side(), 2);
    EXPECT_FALSE(p.uses_native_full_screen() || p.has_touch_bar() || p.prefers_reduced_transparency());
    EXPECT_EQ(p.window_hooks().corner_style(), 2);
    EXPECT_EQ(p.window_hooks().backdrop_material(), 255);
    EXPECT_FALSE(p.window_hooks().draws_native_shadow() || p.window_hooks().draws_native_frame());
    // A default QSurfaceFormat has no alpha channel, so a true answer can only come from the
    // adjustment.
    EXPECT_TRUE(p.adjust_window_attributes(QSurfaceFormat()).hasAlpha());
    bool called = false;
    // The flag is read as soon as the call returns, which shows that the callback is not run
    // during the request.
    p.request_folder_access("/x", [&](std::filesystem::path) { called = true; });
    EXPECT_FALSE(called);
}

TEST(Answers, UpdaterSaysThisCopyDoesNotUpdateItself) {
    auto& updater = desktop::platform().updater();
    // Addresses are compared: the platform must hand out the one shared updater and not an object
    // of its own that merely gives the same answers.
    EXPECT_EQ(&updater, &vantrel::update::updater());
    EXPECT_FALSE(updater.can_update_itself());
    EXPECT_EQ(updater.check().error().message, "this copy doesn't update itself");
    EXPECT_EQ(updater.ready_release(), std::nullopt);
}

// order holds the names of all the filters in the expected sequence, so a case fails on a missing
// or extra filter as well as on a wrong first one.
struct ExportCase {
    std::string name;
    std::string extension;
    std::vector<std::string> order;
    friend void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }
};

class ExportFilters : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportFilters, MatchingFilterComesFirst) {
    std::vector<std::string> names;
    for (const auto& f : export_filters(GetParam().extension)) names.push_back(f.name);
    EXPECT_EQ(names, GetParam().order);
}

// The matching filter moves to the front and the other two keep their usual order: "tif" turns
// JPEG, PNG, TIFF into TIFF, JPEG, PNG. Both "tif" and "tiff" lead to the same filter. Matching is
// case-sensitive, so "PNG" falls back to the usual order just as the unknown "webp" does.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFilters,
    testing::Values(ExportCase{"jpg", "jpg", {"JPEG (8-bit)", "PNG (16-bit)", "TIFF (16-bit)"}},
                    ExportCase{"png", "png", {"PNG (16-bit)", "JPEG (8-bit)", "TIFF (16-bit)"}},
                    ExportCase{"tif", "tif", {"TIFF (16-bit)", "JPEG (8-bit)", "PNG (16-bit)"}},
                    ExportCase{"tiff", "tiff", {"TIFF (16-bit)", "JPEG (8-bit)", "PNG (16-bit)"}},
                    ExportCase{"upper_case", "PNG", {"JPEG (8-bit)", "PNG (16-bit)", "TIFF (16-bit)"}},
                    ExportCase{"other", "webp", {"JPEG (8-bit)", "PNG (16-bit)", "TIFF (16-bit)"}}),
    [](const auto& info) { return info.param.name; });

TEST(DialogRequests, PhotosOfferImagesAndRawInOrder) {
    const auto request = photos_request();
    // The size is asserted first because the lines below index the filters, and reading past the
    // end would be undefined.
    ASSERT_EQ(request.filters.size(), 3u);
    EXPECT_EQ(request.filters[0].name, "Images and RAW");
    // Extensions are listed without a dot, the ordinary image formats before the RAW ones. The
    // order is part of the check.
    EXPECT_EQ(request.filters[0].extensions,
              (std::vector<std::string>{"png", "jpg", "jpeg", "webp", "tif", "tiff", "bmp", "raf", "dng", "nef", "arw",
                                        "cr2", "cr3", "orf", "rw2", "pef"}));
    EXPECT_EQ(request.filters[1].name, "RAW");
    EXPECT_EQ(request.filters[2].name, "Images");
    EXPECT_EQ(request.title, std::nullopt);
}

TEST(DialogRequests, ExportSuggestsNameAndSaves) {
    const auto request = export_file_request("DSC0001", "png");
    EXPECT_EQ(request.kind, DialogKind::save_file);
    EXPECT_EQ(request.suggested_name, "DSC0001.png");
    EXPECT_EQ(request.title, "Export image");
    EXPECT_EQ(request.start_folder, std::nullopt);
    // An empty path is treated like no path at all, so the request never carries a start folder
    // that names nothing.
    EXPECT_EQ(export_file_request("DSC0001", "png", std::filesystem::path()).start_folder, std::nullopt);
    EXPECT_EQ(export_file_request("DSC0001", "png", std::filesystem::path("/photos/day")).start_folder,
              std::filesystem::path("/photos/day"));
}

TEST(DialogRequests, CatalogStartFolderRule) {
    EXPECT_EQ(catalog_request("Import edits", std::filesystem::path()).start_folder, std::nullopt);
    EXPECT_EQ(catalog_request("Import edits", std::nullopt).start_folder, std::nullopt);
    // The folder keeps its raw byte, which is not valid UTF-8: paths go into the request unchanged
    // and not through the display text.
    EXPECT_EQ(catalog_request("Import edits", std::filesystem::path("/b\xff")).start_folder,
              std::filesystem::path("/b\xff"));
    EXPECT_EQ(catalog_request("Import edits", std::nullopt).filters,
              (std::vector<FileFilter>{{"VANTReL catalog", {"vrlcatalog"}}}));
}

TEST(DialogRequests, ZenityArgumentsCarryTheRequest) {
    // The request has only a suggested name at first. With the start folder set, zenity gets both
    // joined in one --filename argument, "/home/ann/" followed by the name. Each argument is a
    // string of its own, so the spaces in the name need no quotes. The bare extension "vrlcatalog"
    // becomes the pattern "*.vrlcatalog".
    auto request = catalog_copy_request("VANTReL edits 2025-03-05.vrlcatalog");
    request.start_folder = "/home/ann";
    EXPECT_EQ(zenity_arguments(request),
              (std::vector<std::string>{"zenity", "--file-selection", "--title=Back up edits", "--save",
                                        "--confirm-overwrite", "--filename=/home/ann/VANTReL edits 2025-03-05.vrlcatalog",
                                        "--file-filter=VANTReL catalog | *.vrlcatalog"}));
    // Choosing a folder takes --directory and has neither a filter nor a file name, since the
    // request sets none.
    EXPECT_EQ(zenity_arguments(folder_request("Import to folder")),
              (std::vector<std::string>{"zenity", "--file-selection", "--title=Import to folder", "--directory"}));
}

// Percent escapes are decoded into bytes and not into text, so %FF gives a path with the raw byte
// FF. The host may be empty or "localhost"; another host or another scheme gives no path, as it
// doesn't name a local file.
TEST(DialogAnswers, FileUrisBecomeRawPaths) {
    EXPECT_EQ(path_from_uri("file:///home/ann/a%20b.jpg"), std::filesystem::path("/home/ann/a b.jpg"));
    EXPECT_EQ(path_from_uri("file://localhost/x/%FF.raf"), std::filesystem::path("/x/\xff.raf"));
    EXPECT_EQ(path_from_uri("https://example.org/a.jpg"), std::nullopt);
    EXPECT_EQ(path_from_uri("file://elsewhere/a.jpg"), std::nullopt);
}

}  // namespace
