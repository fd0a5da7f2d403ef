// The real program started again and again on an X server of its own that resets whenever its
// last client leaves (Xvfb without -noreset), while other clients come and go: one that looks
// for the window, as a script waiting for it does, and one that only connects and leaves. A
// server in its reset hangs up whoever connects then; a start is never lost to it: each shows its
// window, and none aborts.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace resetting_server {
namespace {

using namespace std::chrono_literals;

// An Xvfb that resets when its last client leaves, on a free display it picks itself.
class ResettingServer {
public:
    ResettingServer() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            pid_ = 0;
            ::close(fds[0]);
            return;
        }
        // The server writes its display number once it listens; a loaded machine may take a while.
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~ResettingServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// A client that connects, asks one thing and leaves, over and over: every time it leaves with no
// other client there, the server resets.
class ComingAndGoing {
public:
    explicit ComingAndGoing(std::string display)
        : thread_([this, display = std::move(display)] {
              while (!stop_) {
                  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
                  if (!xcb_connection_has_error(c)) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                  xcb_disconnect(c);
                  std::this_thread::sleep_for(200us);
              }
          }) {}
    ~ComingAndGoing() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Start {
    bool shown = false;
    vantrel_child::Ran ran;
};

TEST(ResettingServer, StartsNeverAbortWhileOtherClientsComeAndGo) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb isn't installed";
    ResettingServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb didn't start";
    // The window is looked for as a script does it: a connection of its own for each look.
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ComingAndGoing other(server.display());

    constexpr int starts = 24;
    std::vector<Start> seen;
    for (int i = 0; i < starts; ++i) {
        test_support::TempFolder home;
        const auto env = vantrel_child::environment({{"HOME", home.path().string()},
                                                     {"XDG_CONFIG_HOME", (home / "config").string()},
                                                     {"DISPLAY", server.display()},
                                                     {"QT_QPA_PLATFORM", "xcb"},
                                                     {"IRISEL_ALLOW_SOFTWARE_ADAPTER", "1"}},
                                                    {"WAYLAND_DISPLAY", "VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
        vantrel_child::Child child({}, env);
        Start start;
        // No time is asserted: a loaded machine may take long to show the window.
        const auto give_up = std::chrono::steady_clock::now() + 300s;
        while (child.running() && std::chrono::steady_clock::now() < give_up) {
            vantrel::tests::XDisplay looking;
            if (looking.ok() && looking.find_window("VANTReL")) {
                start.shown = true;
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        if (start.shown || child.running()) ::kill(child.pid(), SIGTERM);
        start.ran = child.wait(std::chrono::seconds(120));
        seen.push_back(std::move(start));
    }

    // The display is there all along: every start shows its window. One that doesn't must at
    // least not abort, and say why in its own words.
    int shown = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& s = seen[i];
        if (s.shown) {
            ++shown;
            continue;
        }
        ADD_FAILURE() << "start " << i << " showed no window";
        EXPECT_LT(s.ran.status, 1000) << "start " << i << " ended by signal " << s.ran.status - 1000 << ":\n" << s.ran.err;
        if (s.ran.status < 1000) {
            EXPECT_EQ(s.ran.status, 1) << "start " << i << ":\n" << s.ran.err;
            EXPECT_NE(s.ran.err.find("Error: "), std::string::npos) << "start " << i << " without its own message:\n"
                                                                    << s.ran.err;
        }
    }
    std::cout << shown << " of " << starts << " starts showed their window\n";
}

}  // namespace
}  // namespace resetting_server
