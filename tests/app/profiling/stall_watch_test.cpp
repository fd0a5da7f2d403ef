// The UI-thread stall watch on a real application: events are timed as they pass `notify`, the
// named tasks inside a long one say where the time went, short ones are not reported.
#include "app/profiling/stall_watch.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vantrel::profiling::Stall;
using vantrel::profiling::StallWatch;
using vantrel::ui::globals::UiTask;

struct Probe {
    void slow_step() {
        const UiTask task("slow step");
        std::this_thread::sleep_for(80ms);
    }
};

void run_posted() { QCoreApplication::sendPostedEvents(); }

TEST(StallWatch, ALongEventIsReportedWithTheTaskThatTookTheTime) {
    int argc = 1;
    char name[] = "stall_watch_test";
    char* argv[] = {name, nullptr};
    vantrel::profiling::WatchedApplication app(argc, argv);
    std::vector<Stall> stalls;
    StallWatch watch(50ms, [&](const Stall& s) { stalls.push_back(s); });

    QObject receiver;
    Probe probe;
    // A quick event, then a slow one with a quick task and a slow task inside.
    QMetaObject::invokeMethod(&receiver, [] { const UiTask task("quick"); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &receiver,
        [&] {
            { const UiTask task("quick"); }
            probe.slow_step();
        },
        Qt::QueuedConnection);
    run_posted();

    ASSERT_EQ(stalls.size(), 1u);
    EXPECT_EQ(stalls[0].name, "MetaCall to QObject");
    EXPECT_GE(stalls[0].duration, 80ms);
    ASSERT_EQ(stalls[0].tasks.size(), 1u);
    EXPECT_EQ(stalls[0].tasks[0].first, "slow step");
    EXPECT_GE(stalls[0].tasks[0].second, 80ms);
    EXPECT_TRUE(stalls[0].text().starts_with("MetaCall to QObject: ")) << stalls[0].text();

    // A task outside any event stands for itself.
    probe.slow_step();
    ASSERT_EQ(stalls.size(), 2u);
    EXPECT_EQ(stalls[1].name, "slow step");
}

TEST(StallWatch, ClosuresAreNamedByWhereTheyWereWritten) {
    const auto in_function = [] {
        return [] {};
    }();
    const std::string name = vantrel::profiling::task_name({nullptr, &typeid(in_function)});
    EXPECT_NE(name.find("ClosuresAreNamedByWhereTheyWereWritten"), std::string::npos) << name;
    EXPECT_EQ(name.find("lambda"), std::string::npos) << name;
    EXPECT_EQ(name.find('('), std::string::npos) << name;
    EXPECT_EQ(vantrel::profiling::task_name({"given", nullptr}), "given");
    EXPECT_EQ(vantrel::profiling::task_name({nullptr, nullptr}), "task");
}

}  // namespace
