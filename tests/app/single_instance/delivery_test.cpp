// Paths reach the UI thread's receiver in order, also those that arrive while the program is
// still starting and its event loop does not run yet.
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/single_instance/hand_over.hpp"
#include "base/log.hpp"
#include "support.hpp"

#include <QCoreApplication>
#include <QTimer>

#include <thread>

namespace {

using namespace single_instance_testing;
namespace shared = vantrel::editor::shared;

TEST(SingleInstanceDelivery, PathsFromBeforeTheEventLoopAreOpenedOnceItRuns) {
    ConfigFolder config;
    base::log::Capture capture;
    int argc = 1;
    char name[] = "single_instance_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto listener = listen();
    ASSERT_TRUE(listener);
    const auto ui_thread = std::this_thread::get_id();
    std::vector<HandedPath> received;
    bool on_ui_thread = true;
    listener->set_receiver([&](HandedPath path) {
        on_ui_thread = on_ui_thread && std::this_thread::get_id() == ui_thread;
        received.push_back(std::move(path));
        if (received.size() == 3) app.quit();
    });

    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/a.jpg")));
    EXPECT_TRUE(hand_over(std::nullopt));
    // The listener posts right after its reply; give it the moment to do so before the loop runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    shared::set_event_loop_alive(true);
    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/c.jpg")));
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    app.exec();
    EXPECT_EQ(received, (std::vector<HandedPath>{std::filesystem::path("/photos/a.jpg"), std::nullopt,
                                                  std::filesystem::path("/photos/c.jpg")}));
    EXPECT_TRUE(on_ui_thread);
    EXPECT_FALSE(capture.contains("vantrel::editor::shared", "Could not hand a result"));

    // Once the loop has ended, a start still gets its answer; the path is dropped with the warning.
    shared::set_event_loop_alive(false);
    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/d.jpg")));
    listener->stop();
    EXPECT_TRUE(capture.contains("vantrel::editor::shared", "Could not hand a result to the UI thread: the event loop has ended"));
    EXPECT_EQ(received.size(), 3u);
}

}  // namespace
