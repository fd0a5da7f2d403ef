// Starts at the same moment, as real processes: one becomes the running instance and takes in
// the paths of the others, also when it is slow to listen; a stopped listener lets the next
// start run at once.
#include "app/single_instance/election.hpp"
#include "app/single_instance/hand_over.hpp"
#include "app/single_instance/marker.hpp"
#include "support.hpp"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

// Runs several child processes against one config folder and counts the words they print to see
// how the race between them ended. start() spawns a child with its output in a pipe, and finish()
// drains that pipe and reaps the child, so each start() needs one finish(). The race test spawns
// all children before it reads from the first, so that they overlap. The two later tests call
// take_part() within this process, where the lock and the time spent waiting can be checked
// directly.
extern char** environ;

namespace {

using namespace single_instance_testing;
using namespace std::chrono_literals;

struct Started {
    pid_t pid = -1;
    int out = -1;
};

Started start(const std::vector<std::string>& args) {
    std::vector<std::string> all{START_CHILD};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of `all`, so that vector must be complete before this
    // loop and stay alive until the spawn. The null pointer ends the list, as posix_spawn
    // requires.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child. The parent closes its own copy of the write end after the
    // spawn; otherwise finish() would not see the end of the output when the child exits.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    Started child;
    EXPECT_EQ(::posix_spawn(&child.pid, START_CHILD, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

// Everything the child writes until it ends (or a minute has passed, then it is killed).
std::string finish(Started child) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + 60s;
    char buffer[1024];
    for (;;) {
        // Worked out anew on each pass, so the minute covers the whole output and not each read.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{child.out, POLLIN, 0};
        // The time left is tested first because poll() takes a negative timeout as waiting without
        // end.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = ::read(child.out, buffer, sizeof buffer);
        // Zero means the write end is closed, normally because the child has ended. The kill below
        // then does no harm: the pid stays reserved until waitpid() collects it.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.out);
    return text;
}

std::int64_t realtime_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::size_t count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

struct RaceCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    std::string name;
    int starts;
    int apart_ms;          // between one start and the next
    int first_slow_ms;     // the first one's delay between the lock and its listener
};

void PrintTo(const RaceCase& c, std::ostream* out) { *out << c.name; }

class StartsAtOnce : public testing::TestWithParam<RaceCase> {};

TEST_P(StartsAtOnce, EndInOneRunningInstanceThatTakesEveryPath) {
    const auto& c = GetParam();
    // Rounds, since a race lost by chance must not pass as won.
    for (int round = 0; round < 3; ++round) {
        ConfigFolder config;
        // The first moment lies 400 ms ahead, which leaves time to spawn all children before it
        // comes.
        const auto at = realtime_ns() + 400'000'000;
        std::vector<Started> children;
        // With 3 starts 100 ms apart, the children get `at`, `at` + 100 ms and `at` + 200 ms. Only
        // the first gets the delay, so at 800 ms both others fall into the time before it listens.
        for (int i = 0; i < c.starts; ++i)
            children.push_back(start({std::to_string(at + std::int64_t{i} * c.apart_ms * 1'000'000),
                                      fmt::format("/photos/{}.jpg", i), std::to_string(i == 0 ? c.first_slow_ms : 0),
                                      "1500"}));
        std::string all;
        for (auto& child : children) all += finish(child);
        EXPECT_EQ(count(all, "running"), 1u) << "round " << round << ":\n" << all;
        EXPECT_EQ(count(all, "handed over"), static_cast<std::size_t>(c.starts - 1)) << "round " << round << ":\n" << all;
        // Four starts must give one "running", three "handed over" and three "took": a path lost
        // after its sender was told of success would show only here.
        EXPECT_EQ(count(all, "took /photos/"), static_cast<std::size_t>(c.starts - 1)) << "round " << round << ":\n" << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartsAtOnce,
                         testing::Values(RaceCase{"FourAtTheSameMoment", 4, 0, 0},
                                         RaceCase{"TwoWhileTheFirstIsSlowToListen", 3, 100, 800}),
                         [](const auto& info) { return info.param.name; });

TEST(SingleInstanceElection, AStoppedListenerLetsTheNextStartRunAtOnce) {
    ConfigFolder config;
    auto first = take_part(std::nullopt);
    ASSERT_FALSE(first.handed_over);
    ASSERT_TRUE(first.lock.held());
    Collected collected;
    // The lock moves into the listener, so ending the listener is what frees it for the next
    // start.
    auto listener = listen(std::move(first.lock), collected.post());
    ASSERT_TRUE(listener);
    EXPECT_TRUE(take_part(std::filesystem::path("/photos/b.jpg")).handed_over);
    EXPECT_EQ(collected.wait_for(1).size(), 1u);
    listener.reset();
    const auto began = std::chrono::steady_clock::now();
    auto next = take_part(std::nullopt);
    EXPECT_FALSE(next.handed_over);
    EXPECT_TRUE(next.lock.held());
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
}

TEST(SingleInstanceElection, AHolderThatNeverListensIsWaitedForOnlyUntilThePatienceEnds) {
    ConfigFolder config;
    auto holder = InstanceLock::try_take();
    ASSERT_TRUE(holder && *holder);
    const auto began = std::chrono::steady_clock::now();
    auto late = take_part(std::nullopt, 300ms);
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(late.handed_over);
    // Neither handed over nor holding the lock: the caller must be ready for this third outcome.
    EXPECT_FALSE(late.lock.held());
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 5s);
}

}  // namespace
