// The colour-profile download through the editor: one download at a time, its outcome on the UI
// thread, and deleting the downloaded data. The pack comes from a loopback HTTP server.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/film/film_download.hpp"
#include "app/editor/timers.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "base/log.hpp"
#include "core/look/stage_parameters.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "tests/app/luts/zip_fixture.hpp"
#include "tests/app/net/scripted_http_server.hpp"
#include "window_fixture.hpp"

#include <cstdlib>

namespace editor_test {
namespace {

namespace fs = std::filesystem;
namespace film = vantrel::editor::film;
using namespace std::chrono_literals;
using namespace vantrel::ui::globals;

// The fixture answers 404 here, so the downloader gets no link from the page and the tests can
// script the pack at kKnown alone.
constexpr const char* kPage = "/en-gb/support/download/lut/";
constexpr const char* kKnown = "/support/lut/gfx-eterna-55-3d-lut-v110.zip";

class FilmDownload : public WindowFixture {
protected:
    // The members below are built before this body runs, so the temporary folder already exists
    // when it becomes the configuration root. Settings and profiles are then read and written
    // under it.
    FilmDownload() {
        ::setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
        cell->borrow_mut()->looks = std::make_shared<vantrel_core::look::LookContext>();
        vantrel::editor::callbacks::install_all({UiGlobals::of(*window), *window, cell}, false);
        server.set(kPage, {.status = 404});
    }
    // The variable belongs to the whole process. Left set, it would point later tests at this
    // test's folder.
    ~FilmDownload() override { ::unsetenv("XDG_CONFIG_HOME"); }

    // Both addresses are the scripted server's. The short timeouts keep an unanswered request from
    // holding up the test.
    vantrel::luts::DownloadOptions options() {
        vantrel::luts::DownloadOptions o;
        o.source = vantrel::luts::PackSource::from(server.url(), server.url());
        o.client.connect_timeout = 2s;
        o.client.stall_timeout = 2s;
        return o;
    }
    // Lies inside the vendor folder that delete_vendor_luts() removes, which the deletion test
    // relies on.
    fs::path folder() const { return temp.path() / "vantrel" / "LUTs" / "vendor" / "fujifilm"; }
    // Borrows the cell for this one read only, so polling does not hold it while the download's
    // outcome is written.
    std::uint32_t state() { return cell->borrow()->film_download_state; }
    // True once the state is anything but downloading, so it covers success and failure alike, and
    // callers must check which it was.
    bool finished() { return test_support::spin_until([&] { return state() != film::kDownloading; }); }

    test_support::TempFolder temp;
    test_support::ScriptedHttpServer server;
    vantrel::editor::ManualTimers timers;
    // Declared after the timers it refers to, so it is destroyed before them.
    vantrel::editor::ScopedTimers scoped{timers};
    base::log::Capture log;
};

TEST_F(FilmDownload, PressingTwiceStartsOneDownloadAndSuccessForgetsTheChosenFolder) {
    // The entry sits two folders deep in the archive, yet the file is expected directly in
    // folder().
    server.set(kKnown, {.body = test_support::make_zip(temp.path(), {{"P/F-Log2/FLog2_to_PROVIA_33grid_V.1.00.cube", "x"}})});
    cell->borrow_mut()->settings.fuji_lut_dir = temp.path() / "mine";
    film::reload_film_luts(cell, options(), folder());
    EXPECT_EQ(state(), film::kDownloading);
    EXPECT_TRUE(global<FilmState>().downloading());
    // The state is already downloading when the first call returns, so this call must be dropped.
    // The request count below proves it.
    film::reload_film_luts(cell, options(), folder());
    ASSERT_TRUE(finished());
    EXPECT_EQ(state(), film::kIdle);
    EXPECT_EQ(server.requests(kKnown), 1);
    EXPECT_TRUE(fs::exists(folder() / "FLog2_to_PROVIA_33grid_V.1.00.cube"));
    EXPECT_FALSE(cell->borrow()->settings.fuji_lut_dir);
    // Reads the settings back from disk: the choice must be gone from the saved file too, not just
    // from memory.
    EXPECT_FALSE(vantrel::settings::Settings::load_from(temp.path() / "vantrel").fuji_lut_dir);
    EXPECT_FALSE(global<FilmState>().downloading());
    EXPECT_FALSE(global<FilmState>().download_failed());
    EXPECT_TRUE(cell->borrow()->edit_changed);
}

TEST_F(FilmDownload, ABrokenPackFailsAndMayBeTriedAgain) {
    // The request itself is answered. The failure comes from reading the body as an archive.
    server.set(kKnown, {.body = "<html>not a zip</html>"});
    film::reload_film_luts(cell, options(), folder());
    ASSERT_TRUE(finished());
    EXPECT_EQ(state(), film::kFailed);
    EXPECT_TRUE(global<FilmState>().download_failed());
    EXPECT_TRUE(log.contains("vantrel::editor::film", "Colour profile download failed: the download is not a valid zip file"));

    // Replaces the broken answer. Unlike the downloading state, the failed state does not block a
    // new start.
    server.set(kKnown, {.body = test_support::make_zip(temp.path(), {{"P/F-Log2/FLog2_to_Velvia_33grid_V.1.00.cube", "x"}})});
    film::reload_film_luts(cell, options(), folder());
    ASSERT_TRUE(finished());
    EXPECT_EQ(state(), film::kIdle);
}

TEST_F(FilmDownload, DeletingTheVendorDataRescansEvenWhenNothingWasThere) {
    const fs::path vendor = temp.path() / "vantrel" / "LUTs" / "vendor";
    // Round 0 deletes a real file. Round 1 finds the folder already gone and must report the same.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            fs::create_directories(folder());
            test_support::write_bytes(folder() / "FLog2_to_PROVIA_33grid_V.1.00.cube", "x");
        }
        // Without this, the message from round 0 would satisfy the check in round 1.
        log.clear();
        global<SettingsState>().delete_vendor_luts();
        EXPECT_FALSE(fs::exists(vendor));
        EXPECT_TRUE(log.contains("vantrel::luts", "Deleted " + vendor.string())) << round;
        EXPECT_EQ(state(), film::kIdle);
    }
    // Refused while a download runs.
    cell->borrow_mut()->film_download_state = film::kDownloading;
    // The rounds above removed the folder, so there must be a new file for the refusal to spare.
    fs::create_directories(folder());
    test_support::write_bytes(folder() / "x.cube", "x");
    global<SettingsState>().delete_vendor_luts();
    EXPECT_TRUE(fs::exists(folder() / "x.cube"));
}

}  // namespace
}  // namespace editor_test
