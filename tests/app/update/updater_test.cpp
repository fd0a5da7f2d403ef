/*
 * Tests the updater inside one process against a loopback server: opening a manager, checking the
 * feed, downloading, and finding the release that waits as ready. serve_package() puts bytes on
 * the server and returns a signed release for them, publish() lists releases in the feed, and
 * manager() points an updater at that server, the test's key and its folder. The usual order is
 * publish(), check(), download(), then ready_release(), since a download needs a check that found
 * the version. Tests of bad input spoil an otherwise good release and then look at the error, the
 * requests made and the files left.
 */
#include "app/update/apply_pending.hpp"
#include "app/update/feed_updater.hpp"
#include "app/update/progress.hpp"
#include "base/log.hpp"
#include "support/temp_folder.hpp"
#include "tests/app/net/scripted_http_server.hpp"
#include "tests/app/update/release_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace vantrel::update {
namespace {

using namespace std::chrono_literals;
using test_support::read_bytes;

// The error given by check(), download() and apply_and_restart() when the updater's source yields
// no manager.
constexpr const char* kNoManager = "this copy doesn't update itself";

// gtest builds a new fixture for each test, so files, server replies and keys don't carry over
// from one test to the next.
class Updates : public ::testing::Test {
protected:
    // Builds a new value at each call. Two updaters made from it share just the server and the
    // files on disk, which is how a test plays a later start of the program.
    Manager manager() const {
        Manager m;
        // This address ends in a slash and the one in the helper tests doesn't; releases.json has
        // to be found below either.
        m.feed_url = server.url("/feed/");
        m.update_dir = temp.path() / "config" / "updates";
        m.appimage = temp.path() / "image" / "VANTReL.AppImage";
        m.key = key.public_key;
        m.installed_version = "1.1.1";
        // Short limits keep the tests quick: the stalled download in BrokenDownloadsLeaveNoPart
        // has to wait for one of them to run out.
        m.client.connect_timeout = 2s;
        m.client.stall_timeout = 1s;
        return m;
    }
    void publish(const std::vector<Release>& releases) {
        server.set("/feed/releases.json", {.body = test_support::feed_json(releases)});
    }
    Release serve_package(const std::string& version, const std::string& bytes) {
        // The version is part of the path, so packages of several versions can be served side by
        // side.
        const std::string path = "/pkg/" + version;
        server.set(path, {.body = bytes});
        return test_support::signed_release(key, version, server.url(path), bytes);
    }
    std::vector<std::string> update_files() const {
        std::vector<std::string> names;
        // With an error code a missing folder gives an empty list instead of an exception, which
        // is what tests expect when nothing was ever downloaded. The names are sorted because
        // directory order is unspecified.
        std::error_code ec;
        for (auto it = std::filesystem::directory_iterator(manager().update_dir, ec);
             !ec && it != std::filesystem::directory_iterator(); ++it)
            names.push_back(it->path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    // The final check the install helper makes, on a copy of `bytes`.
    bool package_check_passes(const Release& release, const std::string& bytes) const {
        const auto file = temp.path() / "checked";
        test_support::write_bytes(file, bytes);
        // The installed version takes part in the check: a package no newer than 1.1.1 fails even
        // with a genuine signature.
        return check_package(file, release, key.public_key, manager().installed_version).has_value();
    }

    test_support::TempFolder temp;
    test_support::ScriptedHttpServer server;
    test_support::SigningKey key;
    base::log::Capture log;
};

TEST_F(Updates, WithoutManagerEveryOperationSaysSo) {
    FeedUpdater updater([] { return std::nullopt; });
    EXPECT_FALSE(updater.can_update_itself());
    EXPECT_EQ(updater.check().error().message, kNoManager);
    EXPECT_EQ(updater.download("1.2.0", {}).error().message, kNoManager);
    EXPECT_EQ(updater.apply_and_restart(false).error().message, kNoManager);
    EXPECT_FALSE(updater.ready_release());
    // Without a manager, quitting must neither install anything nor write a line to the log.
    apply_pending(updater);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Updates, ManagerNeedsAFeedAndOurOwnWritableImage) {
    const char* saved[] = {"VANTREL_UPDATE_URL", "APPIMAGE", "APPDIR", "XDG_CONFIG_HOME"};
    // The environment belongs to the whole process, so the old values are kept for later tests,
    // with nullopt for a variable that wasn't set.
    std::vector<std::optional<std::string>> before;
    for (const char* name : saved) before.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    // Only the image's folder is made, not the image: open_manager() below accepts that. APPDIR
    // becomes the test program's own folder, so the test seems to run from the mounted image.
    std::filesystem::create_directories(manager().appimage.parent_path());
    ::setenv("APPIMAGE", manager().appimage.c_str(), 1);
    ::setenv("APPDIR", std::filesystem::read_symlink("/proc/self/exe").parent_path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (temp.path() / "xdg").c_str(), 1);

    ::setenv("VANTREL_UPDATE_URL", " \t ", 1);
    EXPECT_FALSE(open_manager(key.public_key));
    EXPECT_TRUE(log.lines().empty()) << "a blank feed switches updates off silently";

    ::setenv("VANTREL_UPDATE_URL", "http://updates.example/feed", 1);
    EXPECT_FALSE(open_manager(key.public_key));
    EXPECT_TRUE(log.contains("vantrel::update", "No updates: the update feed must use https"));

    ::setenv("VANTREL_UPDATE_URL", server.url("/feed").c_str(), 1);
    auto m = open_manager(key.public_key);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->update_dir, temp.path() / "xdg" / "vantrel" / "updates");
    EXPECT_TRUE(log.contains("vantrel::update", "Updates from " + server.url("/feed") + " (installed: "));

    ::setenv("APPDIR", (temp.path() / "elsewhere").c_str(), 1);
    EXPECT_FALSE(open_manager(key.public_key));
    EXPECT_TRUE(log.contains("vantrel::update", "No updates: not running from an AppImage"));

    // A variable that wasn't set before is removed again, since an empty value is not the same as
    // none.
    for (std::size_t i = 0; i < std::size(saved); ++i)
        before[i] ? ::setenv(saved[i], before[i]->c_str(), 1) : ::unsetenv(saved[i]);
}

TEST_F(Updates, SignedReleaseIsDownloadedAndWaitsAsReady) {
    const std::string bytes(300000, 'n');
    publish({serve_package("1.2.0", bytes)});
    FeedUpdater updater([this] { return manager(); });
    auto found = updater.check();
    ASSERT_TRUE(found) << found.error().message;
    // The outer result tells whether the check worked, the inner one whether it found a newer
    // release. A feed with nothing new is a success holding nothing.
    ASSERT_TRUE(*found);
    EXPECT_EQ((*found)->version, "1.2.0");
    EXPECT_EQ((*found)->notes, "Notes");

    std::mutex mutex;
    std::vector<float> fractions;
    // The lock keeps the list whole should the callback run on another thread.
    auto ok = updater.download("1.2.0", [&](float f) {
        std::lock_guard lock(mutex);
        fractions.push_back(f);
    });
    ASSERT_TRUE(ok) << ok.error().message;
    // From here the list is read without the lock, which relies on no report coming after
    // download() has returned.
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.back(), 1.0f);
    EXPECT_TRUE(std::ranges::is_sorted(fractions));
    // The exact list also shows that no partly downloaded file stays beside the finished package.
    EXPECT_EQ(update_files(), (std::vector<std::string>{"VANTReL-1.2.0.AppImage", "ready.json"}));
    EXPECT_EQ(read_bytes(manager().update_dir / "VANTReL-1.2.0.AppImage"), bytes);
    // Also at the next start.
    FeedUpdater next_run([this] { return manager(); });
    // next_run has neither checked nor downloaded anything, so it can know the release only from
    // the files in the update folder.
    ASSERT_TRUE(next_run.ready_release());
    EXPECT_EQ(next_run.ready_release()->version, "1.2.0");
}

TEST_F(Updates, DownloadNeedsTheLastCheckToHaveFoundThatVersion) {
    publish({serve_package("1.2.0", "pkg")});
    FeedUpdater updater([this] { return manager(); });
    EXPECT_EQ(updater.download("1.2.0", {}).error().message, "1.2.0 wasn't found by the last check");
    ASSERT_TRUE(updater.check());
    // The version must match as text. 1.2 and 1.2.0 compare as equal numbers, yet asking for 1.2
    // is refused.
    EXPECT_EQ(updater.download("1.2", {}).error().message, "1.2 wasn't found by the last check");
    // A failed check keeps what was found; a check that finds nothing forgets it.
    server.set("/feed/releases.json", {.status = 500});
    EXPECT_FALSE(updater.check());
    publish({});
    auto none = updater.check();
    ASSERT_TRUE(none);
    // The check worked but found nothing, which clears the remembered 1.2.0; the download below
    // fails for that reason, although the package is still being served.
    EXPECT_FALSE(*none);
    EXPECT_EQ(updater.download("1.2.0", {}).error().message, "1.2.0 wasn't found by the last check");
}

TEST_F(Updates, PackagesThatFailTheirCheckAreDeletedAndRefused) {
    const std::string bytes = "genuine package";
    struct Case {
        const char* name;
        Release release;
        std::string served;
    };
    Release good = test_support::signed_release(key, "1.2.0", server.url("/pkg"), bytes);
    std::string tampered = bytes;
    // Only the first letter's case changes, so the length still fits the signed size and the
    // digest alone differs.
    tampered[0] = 'G';
    const std::vector<Case> cases = {
        {"tampered bytes", good, tampered},
    };
    for (const Case& c : cases) {
        server.set("/pkg", {.body = c.served});
        publish({c.release});
        FeedUpdater updater([this] { return manager(); });
        // The check passes because the feed entry itself is genuinely signed. The wrong bytes show
        // only once they have been downloaded.
        ASSERT_TRUE(updater.check()) << c.name;
        auto refused = updater.download("1.2.0", {});
        ASSERT_FALSE(refused) << c.name;
        // A wrong digest is reported as a missing signature, because the signature covers the
        // digest and so vouches for those bytes alone.
        EXPECT_EQ(refused.error().message, "the update isn't signed by VANTReL") << c.name;
        EXPECT_TRUE(update_files().empty()) << c.name;
        EXPECT_FALSE(updater.ready_release()) << c.name;
    }
}

// The package is read in pieces while it is hashed, never mapped: cut short meanwhile (a disk
// that fills, another copy of the program cleaning up), it fails its check instead of killing
// the program.
TEST_F(Updates, APackageCutWhileItIsHashedFailsItsCheck) {
    // 32 MiB take long enough to hash for a cut to land in the middle.
    const std::string bytes(std::size_t{32} << 20, 'p');
    const Release release = test_support::signed_release(key, "1.2.0", server.url("/pkg"), bytes);
    const auto file = temp.path() / "package";
    bool cut_during = false;
    // Hashing speed differs between machines, so the delay doubles with each attempt: 2 << 0 is 2
    // ms, 2 << 7 is 256 ms. The loop ends at the first cut that lands during the read.
    for (int attempt = 0; attempt < 8 && !cut_during; ++attempt) {
        test_support::write_bytes(file, bytes);
        std::thread cutter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2 << attempt));
            std::filesystem::resize_file(file, 4096);
        });
        auto checked = check_package(file, release, key.public_key, "1.1.1");
        // The thread has to be joined before the next attempt writes the file again, and
        // destroying a thread that is still joinable would end the program.
        cutter.join();
        if (checked) continue;  // hashed before the cut
        EXPECT_EQ(checked.error().message(), "the update isn't signed by VANTReL");
        // message() is the same text for other failures, while full() also holds the cause. A cut
        // made before reading began can fail for a different reason, so only this text counts as a
        // hit.
        cut_during = checked.error().full().find("the file changed while it was read") != std::string::npos;
    }
    EXPECT_TRUE(cut_during) << "no cut landed while the package was hashed";
}

// A hostile feed names a newer version but serves an older genuine package with the signature
// it was published with, or with a signature of its bytes alone: nothing is installed.
TEST_F(Updates, AnOlderSignedPackageCannotPassAsANewerVersion) {
    const std::string old_bytes = "the 1.0.0 package";
    server.set("/pkg", {.body = old_bytes});
    const Release genuine_old = test_support::signed_release(key, "1.0.0", server.url("/pkg"), old_bytes);
    Release replayed = genuine_old;
    // The signature still covers the statement for 1.0.0. A statement built from this entry says
    // 9.9.9, so the two no longer fit.
    replayed.version = "9.9.9";
    Release bytes_signed = replayed;
    // Made with the right key, but over the package's bytes instead of the statement, so nothing
    // in it vouches for a version.
    bytes_signed.signature = key.sign(old_bytes);
    for (const auto& [name, release] : {std::pair{"its release signature", replayed},
                                        std::pair{"a signature of the package bytes", bytes_signed}}) {
        publish({release});
        FeedUpdater updater([this] { return manager(); });
        auto found = updater.check();
        ASSERT_TRUE(found) << name;
        EXPECT_FALSE(*found) << name;
        EXPECT_FALSE(updater.download("9.9.9", {})) << name;
        // No request for the package shows that the feed entry alone was enough to refuse it.
        EXPECT_EQ(server.requests("/pkg"), 0) << name;
        EXPECT_TRUE(update_files().empty()) << name;
    }
}

// Entries whose signed version and digest don't check are skipped when the feed is read, before
// any download: the genuine newest release below a forged one is still found and installed.
TEST_F(Updates, EntriesThatFailTheirSignatureAreSkippedBeforeAnyDownload) {
    // A second real key pair: its signatures are well formed, just not made with the key the
    // manager trusts.
    test_support::SigningKey stranger;
    const Release genuine = serve_package("1.2.0", "the genuine 1.2.0");
    server.set("/pkg/forged", {.body = "forged"});
    Release foreign = test_support::signed_release(stranger, "1.3.0", server.url("/pkg/forged"), "forged");
    Release malformed = test_support::signed_release(key, "1.4.0", server.url("/pkg/forged"), "forged");
    // This can't even be decoded, and still it may cost only its own entry, not the whole feed.
    malformed.signature = "not base64!";
    Release relabelled = genuine;  // the genuine statement, a higher version
    relabelled.version = "9.0.0";
    relabelled.url = server.url("/pkg/forged");
    Release rehashed = test_support::signed_release(key, "1.5.0", server.url("/pkg/forged"), "forged");
    rehashed.sha256 = test_support::sha256_hex("other bytes");  // the digest the signature doesn't cover
    // The genuine release comes last and has the lowest version. Choosing the newest before
    // checking signatures would settle on 9.0.0 and never reach 1.2.0.
    publish({foreign, malformed, relabelled, rehashed, genuine});
    FeedUpdater updater([this] { return manager(); });
    auto found = updater.check();
    ASSERT_TRUE(found);
    ASSERT_TRUE(*found);
    EXPECT_EQ((*found)->version, "1.2.0");
    for (const char* version : {"1.3.0", "1.4.0", "9.0.0", "1.5.0"})
        EXPECT_TRUE(log.contains("vantrel::update", fmt::format("Skipping VANTReL {} in the feed: the update isn't signed by VANTReL", version)))
            << version;
    ASSERT_TRUE(updater.download("1.2.0", {}));
    EXPECT_EQ(server.requests("/pkg/forged"), 0);
    ASSERT_TRUE(updater.ready_release());
    EXPECT_EQ(updater.ready_release()->version, "1.2.0");
}

// A release waiting from an earlier run that is no newer than this copy (it was installed some
// other way meanwhile) is never installed, and is cleared away.
TEST_F(Updates, AWaitingReleaseNoNewerThanThisCopyIsForgotten) {
    // One version is below the installed 1.1.1 and one is equal to it: equal isn't newer, so both
    // have to go.
    for (const char* version : {"1.0.0", "1.1.1"}) {
        const std::string bytes = std::string("package ") + version;
        const Release release = test_support::signed_release(key, version, server.url("/pkg"), bytes);
        std::filesystem::create_directories(manager().update_dir);
        // The files are written by hand, just as a finished download leaves them, because a check
        // against 1.1.1 would never offer these versions.
        test_support::write_bytes(manager().update_dir / package_name(release), bytes);
        test_support::write_bytes(manager().ready_file(), ready_json(release));
        FeedUpdater updater([this] { return manager(); });
        EXPECT_FALSE(updater.ready_release()) << version;
        EXPECT_EQ(updater.apply_and_restart(false).error().message, "no release is ready") << version;
        EXPECT_TRUE(update_files().empty()) << version;
        // The helper's check refuses them on its own as well, although the bytes and the signature
        // are genuine.
        EXPECT_FALSE(package_check_passes(release, bytes)) << version;
    }
}

TEST_F(Updates, BrokenDownloadsLeaveNoPart) {
    const std::string bytes(5000, 'p');
    Release release = test_support::signed_release(key, "1.2.0", server.url("/pkg"), bytes);
    publish({release});
    struct Case {
        test_support::Reply reply;
        // Only the start is compared, as the rest can hold details of the failed request.
        std::string error_start;
    };
    // The replies are a body that stalls after 100 of its 5000 bytes, one of 5005 bytes and a 404.
    // The signed size is the limit for the response, so the second fails for its length, before
    // any digest matters.
    for (const Case& c : {Case{{.body = bytes, .stall_after = 100}, "download interrupted: "},
                          Case{{.body = bytes + "extra"}, "download interrupted: the response is larger than 5000 bytes"},
                          Case{{.status = 404}, "couldn't reach " + server.url("/pkg") + ": "}}) {
        server.set("/pkg", c.reply);
        FeedUpdater updater([this] { return manager(); });
        ASSERT_TRUE(updater.check());
        auto failed = updater.download("1.2.0", {});
        ASSERT_FALSE(failed);
        EXPECT_TRUE(failed.error().message.starts_with(c.error_start)) << failed.error().message;
        // Neither a partial package nor a ready.json may remain, or a later start could take the
        // broken download for a waiting release.
        EXPECT_TRUE(update_files().empty());
    }
}

TEST(UpdateProgress, PercentagesAreClampedToFractions) {
    auto [sender, receiver] = base::channel<int>();
    // All five values are sent before anything receives, so the channel has to hold them.
    for (int p : {-5, 0, 50, 100, 120}) sender.send(p);
    // Dropping the sender closes the channel. The job below runs on this same thread and reads
    // until the close, so without this line it would wait forever.
    sender = {};
    std::vector<float> seen;
    download_progress_job(std::move(receiver), [&](float f) { seen.push_back(f); });
    // -5 becomes 0 and 120 becomes 1. Repeated fractions are passed on, not merged.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace vantrel::update
