// The thread starter: names as the system shows them, the thread's own handle, detaching.
#include "app/editor/threads.hpp"

#include "base/log.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <functional>
#include <new>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>
#include <set>

namespace vantrel::editor::threads {
namespace {

// Starts real threads through start_service and start_job and has each body report, through a
// promise, what it sees of itself, so that the checks run on the test's own thread. The failure
// test hands the starter bodies that throw and waits for the failure path, then reads the captured
// log. Two smaller tests call the name cutting and the watermark counter directly, without a
// thread.
struct Seen {
    std::string os_name;
    std::optional<std::string> own_name;
    std::uint64_t id = 0;
};

Seen run_on_thread(std::optional<std::string> name) {
    std::promise<Seen> promise;
    // The body refers to a local promise, so run_on_thread must stay in scope until the value is
    // set; the blocking get() at its end sees to that.
    auto body = [&promise] {
        char buffer[64] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        const Handle* handle = current();
        // The handle's name and id are copied out on the thread itself. A missing handle gives id
        // 0, so the job test's check against 0 also shows that unnamed threads have a handle.
        promise.set_value({buffer, handle ? handle->name : std::nullopt, handle ? handle->id : 0});
    };
    if (name) start_service(*name, body, "test thread");
    else start_job(body);
    return promise.get_future().get();
}

TEST(Threads, ServiceThreadsCarryTheirNameCutTo15BytesForTheSystem) {
    const Seen trim = run_on_thread("thumbnail-cache-trim");
    // The name has 20 bytes; "thumbnail-cache" is its first 15, while the handle keeps all 20.
    EXPECT_EQ(trim.os_name, "thumbnail-cache");
    EXPECT_EQ(trim.own_name, "thumbnail-cache-trim");
    const Seen store = run_on_thread(std::string(kEditStore));
    EXPECT_EQ(store.os_name, "edit-store");
    EXPECT_NE(store.id, trim.id);
}

TEST(Threads, JobThreadsAreUnnamedAndEachHasItsOwnId) {
    std::set<std::uint64_t> ids;
    for (int i = 0; i < 3; ++i) {
        const Seen job = run_on_thread(std::nullopt);
        EXPECT_FALSE(job.own_name);
        EXPECT_NE(job.id, 0u);
        ids.insert(job.id);
    }
    // A set drops duplicates, so three entries mean three different ids.
    EXPECT_EQ(ids.size(), 3u);
    // The test's thread didn't come from the starter, so it has no handle.
    EXPECT_EQ(current(), nullptr);
}

TEST(Threads, SystemNameNeverSplitsACharacter) {
    EXPECT_EQ(os_thread_name("short"), "short");
    EXPECT_EQ(os_thread_name("thumbnail-worker-12"), "thumbnail-worke");
    // "é" takes bytes 15 and 16: the cut falls before it.
    EXPECT_EQ(os_thread_name("abcdefghijklmn\xC3\xA9"), "abcdefghijklmn");
}

// A body that throws ends its own thread only: the program goes on, the line is logged and the
// starter's failure path hears what was thrown.
TEST(Threads, AThrowingBodyEndsOnlyItsThreadAndTakesTheFailurePath) {
    struct Case {
        std::function<void()> body;
        std::string told;
    };
    const std::vector<Case> cases{
        {[] { throw std::runtime_error("the disk went away"); }, "the disk went away"},
        {[] { throw std::runtime_error(""); }, "no details"},
        {[] { throw 42; }, "no details"},
        {[] { throw std::bad_alloc(); }, "std::bad_alloc"},
    };
    base::log::Capture log;
    for (const auto& c : cases) {
        std::promise<std::string> told;
        start_job(c.body, [&told](const std::string& what) { told.set_value(what); });
        auto heard = told.get_future();
        // A bounded wait turns a failure path that isn't called into a failed test instead of a
        // hang.
        ASSERT_EQ(heard.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.told;
        EXPECT_EQ(heard.get(), c.told);
        // Checked as soon as the failure path was heard, so the log line has to be written before
        // that path is called.
        EXPECT_TRUE(log.contains("vantrel::editor", "A background job failed: " + c.told)) << c.told;
    }

    // Without a failure path, and with one that throws in turn, only the log hears of it.
    std::promise<void> done;
    start_job([] { throw std::runtime_error("unheard"); });
    start_job([] { throw std::runtime_error("twice"); }, [&done](const std::string&) {
        done.set_value();
        throw std::runtime_error("again");
    });
    done.get_future().wait();
    const auto logged = [&] {
        return log.contains("vantrel::editor", "A background job failed: unheard") &&
               log.contains("vantrel::editor", "A background job's failure couldn't be reported");
    };
    // The first job signals nothing and the second signals before it throws again, so both lines
    // may come late: poll for up to 500 × 10 ms = 5 s.
    for (int i = 0; i < 500 && !logged(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(logged());
}

TEST(WatermarkGeneration, OnlyGrows) {
    const auto before = export_dialog::watermark_generation();
    const auto first = export_dialog::next_watermark_generation();
    const auto second = export_dialog::next_watermark_generation();
    // Compared with the value read before, so the counter may start anywhere.
    EXPECT_EQ(first, before + 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(export_dialog::watermark_generation(), second);
}

}  // namespace
}  // namespace vantrel::editor::threads
