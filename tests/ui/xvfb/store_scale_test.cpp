// Under Xvfb, the real program's store at a photographer's scale and through kills, counted on
// real catalog files afterwards:
// - Ctrl+A, 5, X on a folder of 10,000 photos while their thumbnails are still being made, then
//   the window closed at once and the process killed as soon as it is gone: every photo holds
//   both marks;
// - Ctrl+A, 5, X on 10,000 photos whose thumbnails are made, then kill -9: half a second after the
//   last key the change is whole or not at all, a second after it whole;
// - the next start shows the photos' stars while the journal that session left still waits;
// - marks made while the start waits for a catalog another process holds survive kill -9;
// - 24 keys on a selection of 40 photos, kill -9 0.3 s after the last: the last marks are kept;
// - marks given while the catalog's disk is stuck, then SIGTERM and SIGKILL 1, 3 and 5 s into the
//   quit's wait: none of them is lost.
#include "app/startup/vantrel_child.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "records/edit/edit.hpp"
#include "store/sqlite.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/catalog_copy.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/own_disk.hpp"
#include "ui/xvfb/pixel_counts.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace store_scale {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using vantrel::tests::eventually;
using vantrel::tests::XDisplay;
using vantrel_core::edit::PhotoFlag;

constexpr std::uint32_t control = 0xffe3;
const QColor star_colour("#ffd76a");

// `count` photos of 96 × 64 in a folder, each its own file: the same pixels with a tail of
// their own after the picture, so that each has a fingerprint of its own.
std::vector<fs::path> write_photos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<std::uint8_t> samples(96 * 64 * 3);
    for (std::size_t i = 0; i < 96 * 64; ++i) {
        samples[i * 3] = static_cast<std::uint8_t>(40 + i % 96);
        samples[i * 3 + 1] = static_cast<std::uint8_t>(90 + (i / 96) % 64);
        samples[i * 3 + 2] = 200;
    }
    const auto jpeg = codec_fixtures::encode_jpeg(samples, 96, 64, 3, {.quality = 90});
    const std::string bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    std::vector<fs::path> photos;
    for (int p = 0; p < count; ++p) {
        photos.push_back(folder / fmt::format("IMG_{:05}.jpg", p));
        test_support::write_bytes(photos.back(), bytes + fmt::format("photo {}", p));
    }
    return photos;
}

using vantrel::tests::catalog_folder;

std::vector<std::string> environment(const fs::path& home) {
    auto env = vantrel::tests::own_folder_environment(home);
    env.push_back("XDG_DATA_HOME=" + (home / "data").string());
    return env;
}

class Keys {
public:
    explicit Keys(XDisplay& display) : display_(display) {}
    void chord(std::initializer_list<std::uint32_t> symbols) {
        std::vector<std::uint8_t> codes;
        for (auto symbol : symbols) {
            const auto code = display_.key_code(symbol);
            ASSERT_TRUE(code) << symbol;
            codes.push_back(*code);
        }
        for (auto code : codes) display_.press_key(code);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) display_.release_key(*it);
    }
    void click(int x, int y) {
        display_.move_pointer(x, y);
        display_.press_button(1);
        display_.release_button(1);
    }
    // A click on the grid, then Ctrl+A: every photo of the folder selected.
    void select_all() {
        click(300, 300);
        std::this_thread::sleep_for(200ms);
        chord({control, 'a'});
        std::this_thread::sleep_for(200ms);
    }

private:
    XDisplay& display_;
};

// The photos a copy of the catalog holds with the rating and flag given (the flag's JSON name).
std::int64_t held_with(const fs::path& home, int stars, std::string_view flag) {
    auto connection = vantrel::tests::catalog_copy(home);
    if (!connection) return -1;
    auto statement = connection->prepare("SELECT COUNT(*) FROM photos WHERE edit LIKE ?1 AND edit LIKE ?2");
    if (!statement || !statement->bind(fmt::format("%\"rating\": {},%", stars), fmt::format("%\"flag\": \"{}\"%", flag)))
        return -1;
    auto row = statement->step();
    if (!row || !*row) return -1;
    return statement->integer(0).value_or(-1);
}

// What the next start shows for each photo, with what the last run kept anywhere (the catalog,
// its journal, a rescue file or the copy made for a kill) taken in: "{stars} {flag}".
std::vector<std::string> shown_next(const fs::path& home, const std::vector<fs::path>& photos) {
    test_support::EnvVar data("XDG_DATA_HOME", (home / "data").string());
    auto store = vantrel_store::thread::start(home / "config" / "vantrel", false, {});
    std::vector<std::string> out;
    for (const auto& photo : photos) {
        auto edit = vantrel_store::load_edit(*store, photo);
        out.push_back(edit ? fmt::format("{} {}", edit->rating, static_cast<int>(edit->flag)) : "none");
    }
    (void)vantrel_store::thread::flush_at_quit(store);
    return out;
}

bool said(vantrel_child::Child& child, std::string_view text) { return child.err_so_far().find(text) != std::string::npos; }

// The child's window once it says it shows the folder's `count` photos; none when it doesn't
// within `within`.
std::optional<std::uint32_t> window_showing(XDisplay& display, vantrel_child::Child& child, std::size_t count,
                                            std::chrono::seconds within) {
    const auto window = vantrel::tests::child_window(display, child);
    if (!window) return std::nullopt;
    const auto shown = fmt::format("({} photos)", count);
    if (!eventually([&] { return said(child, shown); }, within)) return std::nullopt;
    return window;
}

// Ctrl+A, 5, X on the folder's photos a moment after it opened (thumbnails still coming), then
// the window's close.
void mark_all_and_close(XDisplay& display, vantrel_child::Child& child, std::uint32_t window) {
    Keys keys(display);
    ASSERT_TRUE(eventually([&] { return said(child, "(10000 photos)"); }, 60s)) << child.err_so_far();
    std::this_thread::sleep_for(1s);
    keys.select_all();
    keys.chord({'5'});
    keys.chord({'x'});
    std::this_thread::sleep_for(200ms);
    display.request_close(window);
}

TEST(StoreAtScale, TenThousandMarkedWhileThumbnailsComeAreKeptOnceTheClosedWindowIsGone) {
    test_support::TempFolder home;
    const auto photos = write_photos(home.path() / "Shoot", 10000);
    XDisplay display;
    ASSERT_TRUE(display.ok());
    {
        vantrel_child::Child child({(home.path() / "Shoot").string()}, environment(home.path()));
        const auto window = vantrel::tests::child_window(display, child);
        ASSERT_TRUE(window) << child.err_so_far();
        mark_all_and_close(display, child, *window);
        // The window goes once the store has taken every change it showed: a kill the moment it
        // is gone (a logout's) loses none of them.
        EXPECT_TRUE(eventually([&] { return !display.find_window("VANTReL") || !child.running(); }, 120s));
        ::kill(child.pid(), SIGKILL);
        child.wait(30s);
    }
    EXPECT_EQ(held_with(home.path(), 5, "reject"), 10000);
}

// The thumbnails the window has made and kept so far.
std::size_t thumbnails_made(const fs::path& home) {
    std::error_code ec;
    std::size_t made = 0;
    for (fs::directory_iterator it(home / "config" / "vantrel" / "Thumbnails", ec), end; !ec && it != end;
         it.increment(ec))
        made += it->path().extension() == ".jpg";
    return made;
}

// A kill this long after the last key, and whether the change must be in whole by then or may
// still be missing whole.
struct KillAfterKeys {
    std::chrono::milliseconds after;
    bool whole_by_then;
};

class MarksOnTenThousand : public testing::TestWithParam<KillAfterKeys> {};

TEST_P(MarksOnTenThousand, AreWholeOrNotAtAllAfterAKill) {
    test_support::TempFolder home;
    const auto photos = write_photos(home.path() / "Shoot", 10000);
    XDisplay display;
    ASSERT_TRUE(display.ok());
    Keys keys(display);
    {
        vantrel_child::Child child({(home.path() / "Shoot").string()}, environment(home.path()));
        const auto window = window_showing(display, child, 10000, 60s);
        ASSERT_TRUE(window) << child.err_so_far();
        ASSERT_TRUE(eventually([&] { return thumbnails_made(home.path()) >= photos.size(); }, 120s))
            << thumbnails_made(home.path()) << " thumbnails made";
        keys.select_all();
        keys.chord({'5'});
        keys.chord({'x'});
        std::this_thread::sleep_for(GetParam().after);
        ::kill(child.pid(), SIGKILL);
        child.wait(30s);
    }
    std::map<std::string, std::size_t> shown;
    for (const auto& marks : shown_next(home.path(), photos)) ++shown[marks];
    std::string counts;
    for (const auto& [marks, n] : shown) counts += fmt::format("\"{}\": {}; ", marks, n);
    std::printf("killed %lld ms after the keys: %s\n", static_cast<long long>(GetParam().after.count()), counts.c_str());
    if (GetParam().whole_by_then) {
        EXPECT_EQ(shown["5 2"], photos.size()) << counts;
    } else {
        // Each key's change whole or not at all; the reject never without the stars given before it.
        EXPECT_EQ(shown.size(), 1u) << counts;
        const auto& only = shown.begin()->first;
        EXPECT_TRUE(only == "5 2" || !only.ends_with(" 2")) << counts;
    }
}

INSTANTIATE_TEST_SUITE_P(StoreAtScale, MarksOnTenThousand,
                         testing::Values(KillAfterKeys{500ms, false}, KillAfterKeys{1000ms, true}),
                         [](const auto& info) { return fmt::format("KilledAfter{}ms", info.param.after.count()); });

TEST(StoreAtScale, TheStartAfterTenThousandMarksShowsTheirStarsWhileTheirJournalWaits) {
    test_support::TempFolder home;
    const auto photos = write_photos(home.path() / "Shoot", 10000);
    XDisplay display;
    ASSERT_TRUE(display.ok());
    {
        vantrel_child::Child child({(home.path() / "Shoot").string()}, environment(home.path()));
        const auto window = vantrel::tests::child_window(display, child);
        ASSERT_TRUE(window) << child.err_so_far();
        mark_all_and_close(display, child, *window);
        const auto ran = child.wait(120s);
        EXPECT_EQ(ran.status, 0) << ran.err;
    }
    EXPECT_EQ(held_with(home.path(), 5, "reject"), 10000);
    bool stars_seen = false, journal_waiting = false;
    {
        vantrel_child::Child child({(home.path() / "Shoot").string()}, environment(home.path()));
        const auto window = vantrel::tests::child_window(display, child);
        ASSERT_TRUE(window) << child.err_so_far();
        stars_seen = eventually(
            [&] {
                const auto shot = display.screenshot();
                if (vantrel::tests::near_pixels(shot, star_colour, 1, 30, 50, 860).count < 200) return false;
                journal_waiting = fs::file_size(catalog_folder(home.path()) / "edits.journal") > 0 &&
                                  !said(child, "taken in after the start, in");
                return true;
            },
            60s);
        display.request_close(*window);
        child.wait(120s);
    }
    EXPECT_TRUE(stars_seen);
    EXPECT_TRUE(journal_waiting) << "the first screen waited for the journal";
}

TEST(StoreAtScale, MarksMadeWhileTheStartWaitsForAHeldCatalogSurviveAKill) {
    test_support::TempFolder home;
    const auto photos = write_photos(home.path() / "Shoot", 40);
    fs::create_directories(catalog_folder(home.path()));
    const int lock = ::open((catalog_folder(home.path()) / "VANTReL.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    XDisplay display;
    ASSERT_TRUE(display.ok());
    Keys keys(display);
    {
        vantrel_child::Child child({(home.path() / "Shoot").string()}, environment(home.path()));
        const auto window = window_showing(display, child, 40, 30s);
        ASSERT_TRUE(window) << child.err_so_far();
        keys.select_all();
        keys.chord({'4'});
        keys.chord({'p'});
        std::this_thread::sleep_for(1500ms);
        // Still in the start's wait (15 s): killed.
        ASSERT_FALSE(said(child, "Edit catalog unavailable")) << child.err_so_far();
        ::kill(child.pid(), SIGKILL);
        child.wait(30s);
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    EXPECT_EQ(shown_next(home.path(), photos), std::vector<std::string>(photos.size(), "4 1"));
}

TEST(StoreAtScale, ABurstOfKeysOnASelectionThenAKillKeepsTheLastMarks) {
    test_support::TempFolder home;
    const auto photos = write_photos(home.path() / "Shoot", 40);
    XDisplay display;
    ASSERT_TRUE(display.ok());
    Keys keys(display);
    {
        vantrel_child::Child child({(home.path() / "Shoot").string()}, environment(home.path()));
        const auto window = window_showing(display, child, 40, 30s);
        ASSERT_TRUE(window) << child.err_so_far();
        std::this_thread::sleep_for(2s);
        keys.select_all();
        // 1-5 four times, then x 2 p 3, 15 ms apart.
        std::vector<std::uint32_t> burst;
        for (int round = 0; round < 4; ++round)
            for (std::uint32_t key : {'1', '2', '3', '4', '5'}) burst.push_back(key);
        for (std::uint32_t key : {'x', '2', 'p', '3'}) burst.push_back(key);
        for (auto key : burst) {
            keys.chord({key});
            std::this_thread::sleep_for(15ms);
        }
        std::this_thread::sleep_for(300ms);
        ::kill(child.pid(), SIGKILL);
        child.wait(30s);
    }
    EXPECT_EQ(shown_next(home.path(), photos), std::vector<std::string>(photos.size(), "3 1"));
}

using vantrel::tests::OwnDisk;

TEST(StoreAtScale, AKillDuringTheQuitsWaitForAStuckCatalogLosesNoMark) {
    if (::geteuid() != 0) GTEST_SKIP() << "a disk of its own needs root";
    XDisplay display;
    ASSERT_TRUE(display.ok());
    for (const auto kill_after : {1s, 3s, 5s}) {
        SCOPED_TRACE(kill_after.count());
        test_support::TempFolder home;
        const auto photos = write_photos(home.path() / "Shoot", 3);
        OwnDisk disk(home.path() / "catalog.img", catalog_folder(home.path()));
        if (!disk.mounted()) GTEST_SKIP() << "no loop device to mount";
        Keys keys(display);
        {
            vantrel_child::Child child({(home.path() / "Shoot").string()}, environment(home.path()));
            // Before the child is dropped: a child killed on a frozen disk ends once it thaws.
            struct ThawFirst {
                OwnDisk& disk;
                ~ThawFirst() { disk.thaw(); }
            } thaw_first{disk};
            const auto window = window_showing(display, child, 3, 30s);
            ASSERT_TRUE(window) << child.err_so_far();
            std::this_thread::sleep_for(2s);
            keys.select_all();
            ASSERT_TRUE(disk.freeze());
            // Three stars, which the store thread is stuck writing; then five, which wait behind.
            keys.chord({'3'});
            std::this_thread::sleep_for(500ms);
            keys.chord({'5'});
            std::this_thread::sleep_for(500ms);
            ::kill(child.pid(), SIGTERM);
            std::this_thread::sleep_for(kill_after);
            ::kill(child.pid(), SIGKILL);
            disk.thaw();
            child.wait(30s);
        }
        EXPECT_EQ(shown_next(home.path(), photos), std::vector<std::string>(photos.size(), "5 0"));
    }
}

}  // namespace
}  // namespace store_scale
