/*
 * Runs an update across real processes: the test downloads a signed package from a loopback
 * server, spawns a parent program that quits, and watches the files the install helper leaves
 * behind. The environment built in run_parent() ties them together, giving the parent the same
 * image, update folder, feed and key as the fixture uses. download() has to come before
 * run_parent(), or nothing is ready to install. The helper outlives the parent, so its results are
 * polled for instead of being read at once.
 */
#include "app/update/feed_updater.hpp"
#include "support/temp_folder.hpp"
#include "tests/app/net/scripted_http_server.hpp"
#include "tests/app/update/release_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace vantrel::update {
namespace {

using namespace std::chrono_literals;
using test_support::read_bytes;
using test_support::write_bytes;

// The parent runs from the build folder, which stands for the mounted AppImage (APPDIR); the
// image itself is a file in a temporary folder.
class UpdateHelper : public ::testing::Test {
protected:
    // The image has a folder to itself, so listing that folder shows at once whether an install
    // left something beside it.
    std::filesystem::path image() const { return temp.path() / "apps" / "VANTReL.AppImage"; }
    // Has to match the folder the parent derives from XDG_CONFIG_HOME, which run_parent() points
    // at "config"; otherwise the parent wouldn't find the download.
    std::filesystem::path update_dir() const { return temp.path() / "config" / "vantrel" / "updates"; }

    // The old image stands in for an AppImage: run, it notes where it was started from when it
    // is the install helper, then runs the program.
    std::string old_image() const {
        // $0 is the path the script was started by, which tells a copy from the original image.
        // With exec the program replaces the shell, so its exit status reaches whoever started the
        // script.
        return std::string("#!/bin/sh\n[ \"$1\" = --apply-update ] && echo \"$0\" >> \"$HELPER_MARKER\"\nexec ") +
               UPDATE_PARENT + " \"$@\"\n";
    }
    std::filesystem::path helper_marker() const { return temp.path() / "helper-started-from"; }

    void SetUp() override {
        std::filesystem::create_directories(image().parent_path());
        write_bytes(image(), old_image());
        std::filesystem::permissions(image(), std::filesystem::perms::owner_all);
    }

    // Downloads `bytes` as release 9.9.9 through the loopback feed.
    void download(const std::string& bytes) {
        server.set("/pkg", {.body = bytes});
        server.set("/feed/releases.json",
                   {.body = test_support::feed_json({test_support::signed_release(key, "9.9.9", server.url("/pkg"), bytes)})});
        // With 1.1.1 as the installed version, 9.9.9 counts as newer and is found by the check.
        Manager m{server.url("/feed"), update_dir(), image(), key.public_key, "1.1.1", {}};
        FeedUpdater updater([&] { return m; });
        // download() accepts only a version found by the last check, so check() comes first.
        ASSERT_TRUE(updater.check());
        auto ok = updater.download("9.9.9", {});
        ASSERT_TRUE(ok) << ok.error().message;
    }

    // Runs the parent to its end; answers its standard error.
    std::string run_parent(const char* mode) {
        std::vector<std::string> env_text;
        for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
        env_text.push_back("APPIMAGE=" + image().string());
        // open_manager() refuses to update a program that doesn't run from under APPDIR, so this
        // has to be the parent's own folder.
        env_text.push_back("APPDIR=" + std::filesystem::path(UPDATE_PARENT).parent_path().string());
        env_text.push_back("XDG_CONFIG_HOME=" + (temp.path() / "config").string());
        env_text.push_back("VANTREL_UPDATE_URL=" + server.url("/feed"));
        env_text.push_back("UPDATE_TEST_KEY=" + key.public_hex());
        env_text.push_back("MARKER=" + (temp.path() / "restarted").string());
        env_text.push_back("HELPER_MARKER=" + helper_marker().string());
        // These pointers lead into the strings of env_text, so they are taken only after its last
        // push_back: growing the vector would move the strings and leave pointers dangling.
        std::vector<char*> env;
        for (auto& s : env_text) env.push_back(s.data());
        env.push_back(nullptr);
        const auto err = temp.path() / "parent.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard error goes to a file, which can be read as soon as the parent has ended. A pipe
        // would stay open for as long as a helper still held it.
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string program = UPDATE_PARENT;
        std::string arg = mode;
        char* argv[] = {program.data(), arg.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        // The parent returns 3 when it gets no usable key, which fails here and not later as a
        // missing install.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return read_bytes(err);
    }

    // The helper works after the parent has gone; wait for what it leaves behind.
    static bool eventually(const std::function<bool()>& done) {
        // 200 tries 50 ms apart give the helper about ten seconds before the answer is false.
        for (int i = 0; i < 200; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    test_support::TempFolder temp;
    test_support::ScriptedHttpServer server;
    test_support::SigningKey key;
};

TEST_F(UpdateHelper, QuitInstallsSilentlyAfterTheParentHasEnded) {
    download("new image");
    const std::string err = run_parent("quit");
    EXPECT_NE(err.find("Installing VANTReL 9.9.9 as the app quits\n"), std::string::npos) << err;
    EXPECT_TRUE(eventually([&] { return read_bytes(image()) == "new image"; })) << err;
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(update_dir() / "ready.json"); }));
    // Empty means that the helper's own copy of the image is gone too, not just the package and
    // ready.json.
    EXPECT_TRUE(eventually([&] { return std::filesystem::is_empty(update_dir()); }));
    EXPECT_EQ(std::filesystem::status(image()).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
    // The helper ran from its own copy of the image, outside the quitting program's mount.
    EXPECT_EQ(read_bytes(helper_marker()), (update_dir() / "install-helper.AppImage").string() + "\n");
    // An unwanted restart would come only after the install, so it gets a moment to show itself
    // before its absence is checked.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "restarted"));
}

TEST_F(UpdateHelper, RestartStartsTheNewImage) {
    // The new image is a script too. It finds MARKER in the environment handed down from the
    // parent, so the file proves that the new image ran.
    download("#!/bin/sh\necho started > \"$MARKER\"\n");
    const std::string err = run_parent("restart");
    EXPECT_NE(err.find("Installing VANTReL 9.9.9 as the app quits, then restarting"), std::string::npos) << err;
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(temp.path() / "restarted"); })) << err;
    EXPECT_EQ(read_bytes(temp.path() / "restarted"), "started\n");
}

TEST_F(UpdateHelper, PackageChangedAfterTheDownloadIsRefused) {
    download("new image");
    // Both texts are nine bytes long, so the size still fits and only the digest gives the change
    // away.
    write_bytes(update_dir() / "VANTReL-9.9.9.AppImage", "bad image");
    run_parent("quit");
    // The package's removal shows that the helper has dealt with it. Checked any earlier, the
    // image could be unchanged just because the helper hadn't got that far.
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(update_dir() / "VANTReL-9.9.9.AppImage"); }));
    EXPECT_EQ(read_bytes(image()), old_image());
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(image().parent_path()), {}),
              std::vector<std::filesystem::path>{image()});
}

TEST_F(UpdateHelper, NothingReadyInstallsNothing) {
    const std::string err = run_parent("quit");
    EXPECT_EQ(err.find("Installing"), std::string::npos) << err;
    EXPECT_EQ(read_bytes(image()), old_image());
}

}  // namespace
}  // namespace vantrel::update
