// The thumbnails of a fresh start in the real window: `vantrel <folder>` with an empty
// configuration (no disk cache), on the X display this runs under (bench/thumbnail_window_bench.sh
// starts it under tests/ui/with_xvfb). Two moments, from the program's start:
//   - the first screen of thumbnails: the first screenshot (every 100 ms) that holds 98 % of the
//     photo pixels the screen shows once every thumbnail is there;
//   - all thumbnails: the time stamp of the program's log line for the last thumbnail rendered.
//
//   thumbnail_window_bench <vantrel> <photo folder> <empty home> [last screenshot.png]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/x_display.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;
using System = std::chrono::system_clock;

// Pixels of a photo rather than of the window's dark greys and white text: coloured, or a middle
// grey. Every second pixel of every second row.
long photo_pixels(const QImage& shot) {
    long n = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); x += 2) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            const int high = std::max({r, g, b}), low = std::min({r, g, b});
            if (high - low >= 24 || (low >= 90 && high <= 230)) ++n;
        }
    }
    return n;
}

// "[2024-05-01T10:20:30.123Z DEBUG target] message": the time stamp, if the line has one.
std::optional<System::time_point> stamp_of(const std::string& line) {
    std::tm tm{};
    int ms = 0;
    if (std::sscanf(line.c_str(), "[%d-%d-%dT%d:%d:%d.%dZ", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec, &ms) != 7)
        return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return System::from_time_t(timegm(&tm)) + std::chrono::milliseconds(ms);
}

// The time stamps of the rendered thumbnails the log holds so far.
std::vector<System::time_point> rendered(const fs::path& home) {
    std::vector<System::time_point> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(home, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename() != "vantrel.log") continue;
        std::ifstream file(it->path());
        for (std::string line; std::getline(file, line);)
            if (line.find("Rendered thumbnail ") != std::string::npos)
                if (auto at = stamp_of(line)) out.push_back(*at);
    }
    std::sort(out.begin(), out.end());
    return out;
}

double seconds(System::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <vantrel> <photo folder> <empty home> [last screenshot.png]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const fs::path folder = argv[2], home = argv[3];
    std::size_t photos = 0;
    for (const auto& entry : fs::directory_iterator(folder)) photos += entry.path().extension() == ".jpg";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("VANTREL_", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    std::vector<char*> envp, args{const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string err = (home / "vantrel.err").string();
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    vantrel::tests::XDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const auto started = System::now();
    const auto started_steady = Steady::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), envp.data()) != 0) {
        std::fprintf(stderr, "could not start %s\n", program.c_str());
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);

    std::optional<std::uint32_t> window;
    while (!window && Steady::now() - started_steady < 30s) {
        window = display.find_window("VANTReL");
        if (!window) std::this_thread::sleep_for(20ms);
    }
    if (!window) {
        std::fprintf(stderr, "no window within 30 s (see %s)\n", err.c_str());
        ::kill(pid, SIGKILL);
        return 1;
    }
    const double window_at = std::chrono::duration<double>(Steady::now() - started_steady).count();

    // Screenshots until every thumbnail is rendered and a second has passed, at most 3 minutes.
    std::vector<std::pair<double, long>> shots;
    QImage last;
    std::optional<Steady::time_point> all_done;
    std::vector<System::time_point> stamps;
    while (Steady::now() - started_steady < 180s) {
        const double at = std::chrono::duration<double>(Steady::now() - started_steady).count();
        last = display.screenshot();
        shots.emplace_back(at, photo_pixels(last));
        if (!all_done && (stamps = rendered(home)).size() >= photos) all_done = Steady::now();
        if (all_done && Steady::now() - *all_done > 1s) break;
        std::this_thread::sleep_for(100ms);
    }
    if (argc == 5) last.save(QString::fromLocal8Bit(argv[4]));
    display.request_close(*window);
    for (int i = 0; i < 100 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
    if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    const long full = shots.empty() ? 0 : shots.back().second;
    std::optional<double> first_screen;
    for (const auto& [at, count] : shots)
        if (full > 0 && count >= full * 98 / 100) {
            first_screen = at;
            break;
        }
    std::printf("%zu photos in %s\n", photos, folder.c_str());
    std::printf("window shown after                  %6.2f s\n", window_at);
    if (first_screen) std::printf("first screen of thumbnails after    %6.2f s   (%ld photo pixels)\n", *first_screen, full);
    else std::printf("first screen of thumbnails: not seen\n");
    if (stamps.size() >= photos && photos > 0)
        std::printf("all %zu thumbnails rendered after   %6.2f s\n", photos, seconds(stamps[photos - 1] - started));
    else std::printf("only %zu of %zu thumbnails rendered in 3 minutes\n", stamps.size(), photos);
    return first_screen && stamps.size() >= photos ? 0 : 1;
}
