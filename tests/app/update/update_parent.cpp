// A stand-in for the program at its exit: it runs the updater's start-up hooks (so it can be the
// install helper too) and then installs a ready update as `vantrel` does when it quits.
// Arguments: "quit" or "restart". The release key comes from UPDATE_TEST_KEY: tests make their own.
#include "app/update/apply_pending.hpp"
#include "app/update/feed_updater.hpp"
#include "base/log.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <string_view>

using namespace vantrel::update;

int main(int argc, char** argv) {
    base::log::set_sink([](const base::log::Line& line) {
        fmt::print(stderr, "{} {} {}\n", base::log::level_name(line.level), line.target, line.message);
    });
    const char* hex = std::getenv("UPDATE_TEST_KEY");
    const auto key = public_key_from_hex(hex ? hex : "");
    if (!key) return 3;
    FeedUpdater updater([&] { return open_manager(*key); });
    updater.run_startup_hooks();
    set_restart(argc > 1 && std::string_view(argv[1]) == "restart");
    apply_pending(updater);
    return 0;
}
