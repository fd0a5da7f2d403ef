/*
 * Replaces the AppImage from a second process. start_helper copies the running image into the
 * update folder and spawns the copy with this process's id; the copy recognises its role through
 * helper_request and goes on to run_helper. That waits for the parent, asks ready() for the
 * release, then stages, verifies and renames the package over the image. The two processes share
 * nothing but the command line and the update folder, so the arguments built in start_helper and
 * those read in helper_request have to change together.
 */
#include "app/update/helper.hpp"

#include "app/update/feed.hpp"
#include "app/update/feed_updater.hpp"
#include "app/update/package_check.hpp"
#include "base/files.hpp"

#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace vantrel::update {
namespace {

// When this runs out the helper gives up and leaves the package and its record for another try.
constexpr auto kParentWait = std::chrono::minutes(10);

// The kernel ends each argument with a zero byte: "a\0bc\0" gives "a" from 0 and "bc" from 2, and
// the loop stops at 5. If the last zero is missing, the rest is taken as one argument and the loop
// breaks before npos + 1 could wrap to 0 and start over.
std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> args;
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t end = all.find('\0', at);
        args.push_back(all.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return args;
}

bool gone(pid_t pid) {
    // Signal 0 delivers nothing and only tests whether the process exists. Other errors, such as
    // lacking permission, don't mean it has ended.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    // An ended parent that nobody has reaped yet counts as gone.
    std::ifstream stat(fmt::format("/proc/{}/stat", pid));
    std::string line;
    std::getline(stat, line);
    // The process name stands in parentheses and may itself contain one, so the last is used: in
    // "77 (a) b) Z 1" the state is two places after it. An empty line counts as still running.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// args must not be empty: its first entry is the path to run, without a search through PATH. argv
// only borrows the strings, which stay alive for the call.
base::Result<void> spawn_detached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own session, so it outlives the program and its terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) return std::unexpected(base::os_error(rc));
    return {};
}

void say(std::string_view text) { fmt::print(stderr, "VANTReL update: {}\n", text); }

}  // namespace

std::optional<HelperRequest> helper_request() {
    const auto args = own_arguments();
    if (args.size() < 4 || args[1] != "--apply-update") return std::nullopt;
    HelperRequest request;
    const auto& pid = args[2];
    const auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), request.parent);
    // The whole argument must be a number, so "12x" is refused. Ids of 1 and below are refused
    // too: to kill, 0 and negative values mean groups of processes, and 1 is the init process.
    if (ec != std::errc() || end != pid.data() + pid.size() || request.parent <= 1) return std::nullopt;
    request.image = args[3];
    if (!request.image.is_absolute() || !request.image.has_filename()) return std::nullopt;
    request.restart = args.size() > 4 && args[4] == "--restart";
    return request;
}

std::filesystem::path helper_copy(const Manager& m) { return m.update_dir / "install-helper.AppImage"; }

base::Result<void> start_helper(const Manager& m, bool restart) {
    const auto copy = helper_copy(m);
    // The copy is built under another name and renamed when complete, so the path that gets
    // started never holds half an image.
    const auto part = copy.string() + ".part";
    std::error_code ec;
    std::filesystem::create_directories(m.update_dir, ec);
    std::filesystem::remove(part, ec);
    std::filesystem::copy_file(m.appimage, part, ec);
    if (!ec) std::filesystem::permissions(part, std::filesystem::perms::owner_all, ec);
    if (!ec) std::filesystem::rename(part, copy, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return base::fail(fmt::format("couldn't copy {}", m.appimage.string()), base::os_error(ec.value()));
    }
    // helper_request refuses a relative path, so the image is passed as an absolute one.
    const auto image = std::filesystem::absolute(m.appimage, ec);
    std::vector<std::string> args = {copy.string(), "--apply-update", std::to_string(::getpid()),
                                     (ec ? m.appimage : image).string()};
    if (restart) args.emplace_back("--restart");
    return spawn_detached(args);
}

int run_helper(const Manager& installed, const HelperRequest& request) {
    Manager m = installed;
    // This process runs from the helper copy, so the image to replace comes from the request and
    // not from the opened manager.
    m.appimage = request.image;
    // The copy we run from is not needed once we end; the system keeps it while we run.
    struct RemoveCopy {
        std::filesystem::path copy;
        ~RemoveCopy() {
            std::error_code ec;
            std::filesystem::remove(copy, ec);
        }
    } remove_copy{helper_copy(m)};
    const auto deadline = std::chrono::steady_clock::now() + kParentWait;
    while (!gone(request.parent)) {
        if (std::chrono::steady_clock::now() > deadline) {
            say("the program didn't quit; nothing installed");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto release = ready(m);
    if (!release) {
        say("no release is ready");
        return 1;
    }
    const auto package = m.update_dir / package_name(*release);
    // The copy lands in the image's own folder, so the final step is one rename; it is checked
    // there, after copying, so what replaces the image is exactly what was verified.
    const auto staged = m.appimage.parent_path() / ("." + m.appimage.filename().string() + ".update");
    std::error_code ec;
    std::filesystem::remove(staged, ec);
    std::filesystem::copy_file(package, staged, ec);
    if (ec) {
        say(fmt::format("couldn't copy {}: {}", package.string(), ec.message()));
        return 1;
    }
    if (auto ok = check_package(staged, *release, m.key, m.installed_version); !ok) {
        say(ok.error().full());
        // The package and its record go too, so a refused package isn't tried again at the next
        // start of the helper.
        std::filesystem::remove(staged, ec);
        std::filesystem::remove(package, ec);
        std::filesystem::remove(m.ready_file(), ec);
        return 1;
    }
    // The download was created with mode 0600, but the image has to be executable.
    std::filesystem::permissions(staged, std::filesystem::perms(0755), ec);
    std::filesystem::rename(staged, m.appimage, ec);
    if (ec) {
        say(fmt::format("couldn't replace {}: {}", m.appimage.string(), ec.message()));
        std::filesystem::remove(staged, ec);
        return 1;
    }
    (void)base::sync_folder(m.appimage.parent_path());
    // Removed only once the new image is in place; a failed copy or rename leaves both for another
    // try.
    std::filesystem::remove(package, ec);
    std::filesystem::remove(m.ready_file(), ec);
    if (request.restart) {
        // The new image is already installed here, so a status of 1 from this branch means only
        // that it didn't start.
        if (auto ok = spawn_detached({m.appimage.string()}); !ok) {
            say(fmt::format("couldn't start {}: {}", m.appimage.string(), ok.error().full()));
            return 1;
        }
    }
    return 0;
}

}  // namespace vantrel::update
