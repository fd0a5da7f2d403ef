// One start as the program makes it, for the election tests: waits for a moment given on the
// clock, takes part and says how it ended. The running instance listens for `stay` milliseconds,
// printing the paths it takes in; `slow` delays its listener after it took the lock.
//   single_instance_start_child <start at, ns since the epoch> <path> <slow ms> <stay ms>
#include "app/single_instance/election.hpp"
#include "app/single_instance/listener.hpp"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

void say(const std::string& line) {
    const std::string text = line + "\n";
    (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: single_instance_start_child <start ns> <path> <slow ms> <stay ms>\n");
        return 64;
    }
    const long long start = std::atoll(argv[1]);
    const timespec at{static_cast<time_t>(start / 1'000'000'000), static_cast<long>(start % 1'000'000'000)};
    while (::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
    using namespace vantrel::single_instance;
    auto election = take_part(std::filesystem::path(argv[2]));
    if (election.handed_over) {
        say("handed over");
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    auto listener = listen(std::move(election.lock), [](HandedPath path) { say("took " + (path ? path->string() : "")); });
    say(listener ? "running" : "running without a listener");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
    return 0;
}
