/*
 * Carries an update from the feed to the install helper. A check parses the feed, drops newer
 * entries that fail verification and keeps the newest in found_; a download accepts only that
 * version, streams it into a .part file, verifies it, then renames it and records it in
 * ready.json. Applying reads that record back and starts the helper, which does the replacing once
 * this process has ended. found_ passes from check to download under found_mutex_, while later
 * steps meet through the update folder, so a finished download outlives the process. The startup
 * hook belongs before the program's own work, because in a helper process it exits instead of
 * returning.
 */
#include "app/update/feed_updater.hpp"

#include "app/update/helper.hpp"
#include "app/update/package_check.hpp"
#include "app/update/progress.hpp"
#include "base/own_files.hpp"
#include "base/fd.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel::update {
namespace {

constexpr const char* kNoManager = "this copy doesn't update itself";
constexpr std::uint64_t kFeedCap = 1u << 20;

std::unexpected<UpdateError> failure(std::string message) { return std::unexpected(UpdateError{std::move(message)}); }

ReleaseSummary summary(const Release& r) { return {r.version, r.notes}; }

// Trailing slashes are dropped first, so "a/b" and "a/b//" both give "a/b/releases.json".
std::string feed_file(std::string feed) {
    while (feed.ends_with('/')) feed.pop_back();
    return feed + "/releases.json";
}

// One write may take fewer bytes than offered: with 10 bytes left and 4 written, the loop goes on
// with the remaining 6. A call interrupted by a signal is repeated. After a failed write errno is
// still set, and the caller reads it straight away.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Streams the package into `part`, sending whole percentages of the release's size.
base::Result<void> fetch_package(const Manager& m, const Release& release, const std::filesystem::path& part,
                                 const base::Sender<int>& percentages) {
    // O_TRUNC discards what an interrupted download left behind, and O_NOFOLLOW makes the open
    // fail if the .part name is a symbolic link.
    base::Fd fd(::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) return base::fail(fmt::format("couldn't write {}", part.string()), base::os_error(errno));
    std::uint64_t received = 0;
    // No percentage equals -1, so the first piece is reported even when it is still 0 percent.
    int last = -1;
    // Kept outside the callback and tested before the client's own result, so that a full disk is
    // reported as a write error and not as an interrupted download.
    std::optional<base::Error> write_error;
    const net::Client client(m.client);
    auto ok = client.get(release.url, release.size, {}, [&](std::string_view piece) {
        if (!write_all(fd.get(), piece)) {
            write_error = base::os_error(errno);
            return false;
        }
        received += piece.size();
        // Integer division rounds down: 1,999 of 20,000 bytes is 9. A release size of 0 would
        // divide by zero, so it counts as 100. Repeated values aren't sent, so many small pieces
        // cause few messages.
        const int percent = release.size ? static_cast<int>(received * 100 / release.size) : 100;
        if (percent != last) percentages.send(last = percent);
        return true;
    });
    if (write_error) return base::fail(fmt::format("couldn't write {}", part.string()), *write_error);
    if (!ok) {
        if (ok.error().kind() == net::kRequestFailed)
            return base::fail(fmt::format("couldn't reach {}", release.url), ok.error());
        return base::fail("download interrupted", ok.error());
    }
    // The data is flushed before the caller gives the file its final name, and close is tested too
    // because it can report a late write error.
    if (::fsync(fd.get()) != 0 || fd.close() != 0)
        return base::fail(fmt::format("couldn't write {}", part.string()), base::os_error(errno));
    return {};
}

}  // namespace

// A missing, unreadable or malformed record gives none. No signature is checked here; run_helper
// does that on its own staged copy before replacing anything.
std::optional<Release> ready(const Manager& m) {
    auto file = base::read_own_file(m.ready_file(), 1u << 16);
    if (!file || !*file) return std::nullopt;
    auto release = parse_ready_json((*file)->bytes);
    if (!release) return std::nullopt;
    std::error_code ec;
    // A waiting release no newer than this copy (installed some other way meanwhile) would be a
    // step back: it is forgotten.
    if (compare_versions(release->version, m.installed_version) <= 0) {
        std::filesystem::remove(m.update_dir / package_name(*release), ec);
        std::filesystem::remove(m.ready_file(), ec);
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(m.update_dir / package_name(*release), ec)) return std::nullopt;
    return *release;
}

// Threads that arrive during the first call wait for open_ to finish. An empty result is kept as
// well, so a copy without a manager stays that way until the process ends. After that manager_ is
// no longer written, which is why callers can read it without a lock.
const std::optional<Manager>& FeedUpdater::manager() {
    std::call_once(opened_, [this] { manager_ = open_(); });
    return manager_;
}

void FeedUpdater::run_startup_hooks() {
    const auto request = helper_request();
    if (!request) return;
    // This process is the install helper: it never becomes the program.
    const auto& m = manager();
    // _Exit skips static destructors and exit handlers. run_helper has returned by then, so its
    // own cleanup has already happened.
    std::_Exit(m ? run_helper(*m, *request) : 1);
}

bool FeedUpdater::can_update_itself() { return manager().has_value(); }

std::expected<std::optional<ReleaseSummary>, UpdateError> FeedUpdater::check() {
    const auto& m = manager();
    if (!m) return failure(kNoManager);
    auto body = net::Client(m->client).get_bytes(feed_file(m->feed_url), kFeedCap);
    if (!body) return failure(body.error().full());
    auto releases = parse_feed(*body);
    if (!releases) return failure(releases.error().full());
    // An entry whose signed statement doesn't check is dropped before anything is downloaded:
    // a forged higher version must not hide the genuine newest release.
    std::erase_if(*releases, [&](const Release& r) {
        // Entries no newer than this copy skip verification, since check_release would refuse them
        // anyway and a feed that lists past releases would log a warning for each.
        if (compare_versions(r.version, m->installed_version) <= 0) return false;
        auto checked = check_release(r, m->key, m->installed_version);
        if (!checked) base::log::warn(kLogTarget, "Skipping VANTReL {} in the feed: {}", r.version, checked.error().full());
        return !checked;
    });
    auto newest = newest_release(*releases, m->installed_version);
    // Locked only after the network and parsing work, so a download isn't held up by a slow check.
    // A check that finds nothing clears found_, while one that failed above leaves the earlier
    // result in place.
    std::lock_guard lock(found_mutex_);
    found_ = newest;
    if (!newest) return std::nullopt;
    return summary(*newest);
}

std::expected<void, UpdateError> FeedUpdater::download(const std::string& version, Progress progress) {
    const auto& m = manager();
    if (!m) return failure(kNoManager);
    std::optional<Release> release;
    {
        std::lock_guard lock(found_mutex_);
        // The release is copied under the lock, so a check running meanwhile can't change what
        // this download fetches and verifies.
        if (found_ && found_->version == version) release = found_;
    }
    if (!release) return failure(fmt::format("{} wasn't found by the last check", version));

    std::error_code ec;
    std::filesystem::create_directories(m->update_dir, ec);
    if (ec) return failure(fmt::format("couldn't create {}: {}", m->update_dir.string(), base::os_error_text(ec.value())));
    const auto package = m->update_dir / package_name(*release);
    // In the same folder as the package, so the later rename stays within one file system and the
    // final name never shows a partial file.
    const auto part = m->update_dir / (package_name(*release) + ".part");

    base::Result<void> fetched;
    {
        auto [sender, receiver] = base::channel<int>();
        // The reporter holds progress by reference, so it has to be joined before this call
        // returns.
        std::thread reporter = base::spawn_named(
            "update-progress", [r = std::move(receiver), &progress]() mutable { download_progress_job(std::move(r), progress); });
        fetched = fetch_package(*m, *release, part, sender);
        // Dropping the sender ends the reporter's receive loop; without this the join below would
        // wait forever.
        sender = {};
        reporter.join();
    }
    if (fetched) fetched = check_package(part, *release, m->key, m->installed_version);
    if (!fetched) {
        std::filesystem::remove(part, ec);
        base::log::warn(kLogTarget, "The download of VANTReL {} failed: {}", version, fetched.error().full());
        // A refused package says only that; its reason went to the log above.
        const bool refused = fetched.error().message() == kNotSigned;
        return failure(refused ? fetched.error().message() : fetched.error().full());
    }
    // Only one package waits: a newer download replaces an older one.
    if (auto older = ready(*m); older && older->version != release->version)
        std::filesystem::remove(m->update_dir / package_name(*older), ec);
    std::filesystem::rename(part, package, ec);
    if (ec) return failure(fmt::format("couldn't write {}: {}", package.string(), base::os_error_text(ec.value())));
    // Written last, so that a record for this release doesn't appear before its package has passed
    // the check and has its final name.
    if (auto ok = base::write_file_atomic(m->ready_file(), ready_json(*release)); !ok)
        return failure(ok.error().full());
    return {};
}

std::optional<ReleaseSummary> FeedUpdater::ready_release() {
    const auto& m = manager();
    if (!m) return std::nullopt;
    auto release = ready(*m);
    if (!release) return std::nullopt;
    return summary(*release);
}

// Success means only that the helper was started: it waits for this process to end, so the caller
// still has to quit. The record is read here and not through ready(), which would answer none for
// a missing package and hide that reason.
std::expected<void, UpdateError> FeedUpdater::apply_and_restart(bool restart) {
    const auto& m = manager();
    if (!m) return failure(kNoManager);
    auto file = base::read_own_file(m->ready_file(), 1u << 16);
    // A read error, an absent record and a malformed one all become an error here, and the test
    // below gives them the same message.
    auto release = !file ? std::unexpected(file.error())
                   : *file ? parse_ready_json((*file)->bytes)
                           : std::unexpected(base::Error("no release is ready"));
    if (!release || compare_versions(release->version, m->installed_version) <= 0)
        return failure("no release is ready");
    const auto package = m->update_dir / package_name(*release);
    std::error_code ec;
    base::Result<void> started;
    if (!std::filesystem::is_regular_file(package, ec)) {
        base::log::error(kLogTarget, "The update package {} is missing", package.string());
        started = base::fail(fmt::format("{} is missing", package.string()));
    } else {
        started = start_helper(*m, restart);
    }
    if (!started) {
        base::log::warn(kLogTarget, "Cannot start installing VANTReL {}: {}", release->version, started.error().full());
        return failure(started.error().full());
    }
    return {};
}

}  // namespace vantrel::update
