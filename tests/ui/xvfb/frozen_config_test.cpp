// Under Xvfb, the real program with its configuration folder (the catalog, settings, logs and
// thumbnails) on a disk of its own that freezes as a stuck disk does, the rescue folder on
// another: ratings given on 40 photos once it froze, then SIGTERM, and SIGKILL 1 and 3 s later
// (a logout's). The quit keeps what the catalog hasn't taken in a rescue file before it touches
// the stuck disk, so the next start has every rating, and what it says of them counts them true.
#include "app/startup/vantrel_child.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/env_var.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_keys.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/own_disk.hpp"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace frozen_config {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using vantrel::tests::eventually;
using vantrel::tests::ChildKeys;
using vantrel::tests::OwnDisk;
using vantrel::tests::XDisplay;

// `count` small photos, each with a tail of its own after the picture (a fingerprint of its own).
std::vector<fs::path> write_photos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<std::uint8_t> samples(96 * 64 * 3, 120);
    const auto jpeg = codec_fixtures::encode_jpeg(samples, 96, 64, 3, {.quality = 90});
    const std::string bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    std::vector<fs::path> photos;
    for (int p = 0; p < count; ++p) {
        photos.push_back(folder / fmt::format("p{:02}.jpg", p));
        test_support::write_bytes(photos.back(), bytes + fmt::format("photo {}", p));
    }
    return photos;
}

bool said(vantrel_child::Child& child, std::string_view text) { return child.err_so_far().find(text) != std::string::npos; }

struct NextStart {
    std::vector<std::string> marks;  // "{stars} {flag}" of each photo
    std::string notices;
};

// What the next start shows of each photo and says, with what the last run kept anywhere.
NextStart next_start(const fs::path& home, const std::vector<fs::path>& photos) {
    test_support::EnvVar data("XDG_DATA_HOME", (home / "data").string());
    NextStart out;
    std::mutex mutex;
    vantrel_store::thread::Ui ui;
    ui.show_notice = [&](std::string title, std::string text) {
        std::scoped_lock lock(mutex);
        out.notices += title + "|" + text + "\n";
    };
    auto store = vantrel_store::thread::start(home / "config" / "vantrel", false, ui);
    for (const auto& photo : photos) {
        auto edit = vantrel_store::load_edit(*store, photo);
        out.marks.push_back(edit ? fmt::format("{} {}", edit->rating, static_cast<int>(edit->flag)) : "none");
    }
    (void)vantrel_store::thread::flush_at_quit(store);
    std::scoped_lock lock(mutex);
    return out;
}

TEST(FrozenConfig, AKillDuringTheQuitLosesNoRatingWhileTheConfigurationDiskIsStuck) {
    if (::geteuid() != 0) GTEST_SKIP() << "a disk of its own needs root";
    XDisplay display;
    ASSERT_TRUE(display.ok());
    ChildKeys keys(display);
    for (const auto kill_after : {1s, 3s}) {
        SCOPED_TRACE(testing::Message() << "killed " << kill_after.count() << " s after SIGTERM");
        test_support::TempFolder home;
        const auto photos = write_photos(home.path() / "Shoot", 40);
        OwnDisk disk(home.path() / "config.img", home.path() / "config");
        if (!disk.mounted()) GTEST_SKIP() << "no loop device to mount an ext4 disk on";
        auto env = vantrel::tests::own_folder_environment(home.path());
        env.push_back("XDG_DATA_HOME=" + (home.path() / "data").string());
        {
            vantrel_child::Child child({(home.path() / "Shoot").string()}, env);
            // Before the child is dropped: a child killed on a frozen disk ends once it thaws.
            struct ThawFirst {
                OwnDisk& disk;
                ~ThawFirst() { disk.thaw(); }
            } thaw_first{disk};
            ASSERT_TRUE(vantrel::tests::child_window(display, child)) << child.err_so_far();
            ASSERT_TRUE(eventually([&] { return said(child, "(40 photos)"); }, 30s)) << child.err_so_far();
            std::this_thread::sleep_for(2s);
            keys.select_all();
            ASSERT_TRUE(disk.freeze());
            keys.chord({'2'});
            std::this_thread::sleep_for(300ms);
            ::kill(child.pid(), SIGTERM);
            std::this_thread::sleep_for(kill_after);
            ::kill(child.pid(), SIGKILL);
            disk.thaw();
            child.wait(30s);
        }
        const auto next = next_start(home.path(), photos);
        EXPECT_EQ(next.marks, std::vector<std::string>(photos.size(), "2 0")) << next.notices;
        // What it says of them, if anything, counts them all.
        if (next.notices.find("from the last quit") != std::string::npos) {
            EXPECT_NE(next.notices.find("The ratings or flags of 40 photos"), std::string::npos) << next.notices;
        }
    }
}

}  // namespace
}  // namespace frozen_config
