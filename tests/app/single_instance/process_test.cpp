// The real vantrel twice: a second start hands its photo to the running window and ends with
// status 0, also when both start at the same moment; in display-check mode no start reads, writes
// or serves the file.
#include "app/single_instance/connection.hpp"
#include "app/single_instance/marker.hpp"
#include "startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"

#include <poll.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

struct Primary {
    test_support::TempFolder& folder;
    std::map<std::string, std::string> env() const {
        return {{"HOME", folder.path().string()},
                {"XDG_CONFIG_HOME", (folder.path() / "config").string()},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"IRISEL_ALLOW_SOFTWARE_ADAPTER", "1"}};
    }
    std::filesystem::path marker() const { return folder.path() / "config" / "vantrel" / "instance"; }
};

// Waits until `done` holds, at most `limit`.
template <class F>
bool eventually(F done, std::chrono::seconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(VantrelHandover, ASecondStartHandsItsPhotoToTheRunningWindow) {
    test_support::TempFolder folder;
    const Primary primary{folder};
    vantrel_child::Child first({(folder / "a.jpg").string()}, vantrel_child::environment(primary.env()));
    // Sent as soon as the first start listens: usually before its event loop runs.
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(primary.marker()) || !first.running(); }));
    ASSERT_TRUE(first.running()) << first.err_so_far();
    const auto second = vantrel_child::run({"b.jpg"}, vantrel_child::environment(primary.env()));
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("Handed over to the running VANTReL"), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("Looking for a GPU"), std::string::npos) << second.err;
    const auto b = (std::filesystem::current_path() / "b.jpg").string();
    EXPECT_TRUE(eventually([&] { return first.err_so_far().find("Another start handed over " + b) != std::string::npos; }))
        << first.err_so_far();

    const auto third = vantrel_child::run({}, vantrel_child::environment(primary.env()));
    EXPECT_EQ(third.status, 0) << third.err;
    EXPECT_TRUE(eventually([&] { return first.err_so_far().find("Another start handed over no path") != std::string::npos; }))
        << first.err_so_far();
    EXPECT_EQ(first.err_so_far().find("Could not hand a result"), std::string::npos) << first.err_so_far();
    // The second start's lines join the running instance's log instead of rotating it.
    const auto log = vantrel_child::slurp(folder.path() / "config" / "vantrel" / "logs" / "vantrel.log");
    EXPECT_NE(log.find("Handed over to the running VANTReL"), std::string::npos);
}

// Two starts of one home at the same moment: one window, which takes the other's photo in; the
// other looks for no GPU and opens no catalog. Rounds, since a race lost by chance must not pass.
TEST(VantrelHandover, TwoStartsAtTheSameMomentEndInOneWindow) {
    for (int round = 0; round < 3; ++round) {
        test_support::TempFolder folder;
        const Primary primary{folder};
        const auto env = vantrel_child::environment(primary.env());
        vantrel_child::Child a({(folder / "a.jpg").string()}, env);
        vantrel_child::Child b({(folder / "b.jpg").string()}, env);
        ASSERT_TRUE(eventually([&] { return !a.running() || !b.running(); })) << "two windows in round " << round;
        const bool a_ended = !a.running();
        auto& ended = a_ended ? a : b;
        auto& running = a_ended ? b : a;
        const auto handed = ended.wait();
        EXPECT_EQ(handed.status, 0) << handed.err;
        EXPECT_NE(handed.err.find("Handed over to the running VANTReL"), std::string::npos) << handed.err;
        EXPECT_EQ(handed.err.find("Looking for a GPU"), std::string::npos) << handed.err;
        const auto photo = (folder / (a_ended ? "a.jpg" : "b.jpg")).string();
        EXPECT_TRUE(eventually([&] { return running.err_so_far().find("Another start handed over " + photo) != std::string::npos; }))
            << running.err_so_far();
        EXPECT_TRUE(running.running()) << running.err_so_far();
    }
}

TEST(VantrelHandover, DisplayCheckModeLeavesTheFileAloneAndStartsNoListener) {
    test_support::TempFolder folder;
    const Primary primary{folder};
    // A file naming a port this test listens on: a start that read it would connect.
    auto socket = vantrel::single_instance::listen_loopback();
    ASSERT_TRUE(socket);
    const auto port = *vantrel::single_instance::local_port(socket->get());
    std::filesystem::create_directories(primary.marker().parent_path());
    const std::string text = vantrel::single_instance::marker_text({port, "0123"});
    test_support::write_bytes(primary.marker(), text);
    const auto written = std::filesystem::last_write_time(primary.marker());

    auto env = primary.env();
    env["VANTREL_DISPLAY_CHECK"] = "";
    vantrel_child::Child checking({}, vantrel_child::environment(env));
    ASSERT_TRUE(eventually([&] { return checking.err_so_far().find("Looking for a GPU") != std::string::npos || !checking.running(); }));
    std::this_thread::sleep_for(500ms);
    if (checking.running()) {
        // No thread of the process is the listener.
        const auto tasks = std::filesystem::path("/proc") / std::to_string(checking.pid()) / "task";
        for (const auto& task : std::filesystem::directory_iterator(tasks))
            EXPECT_NE(vantrel_child::slurp(task.path() / "comm"), "single-instance\n");
    }
    EXPECT_EQ(checking.err_so_far().find("Handed over"), std::string::npos);
    pollfd waiting{socket->get(), POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "the display check connected";
    EXPECT_EQ(test_support::read_bytes(primary.marker()), text);
    EXPECT_EQ(std::filesystem::last_write_time(primary.marker()), written);
}

}  // namespace
