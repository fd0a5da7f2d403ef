// The thread starter: names as the system shows them, the thread's own handle, detaching.
#include "app/editor/threads.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <future>
#include <set>

namespace vantrel::editor::threads {
namespace {

struct Seen {
    std::string os_name;
    std::optional<std::string> own_name;
    std::uint64_t id = 0;
};

Seen run_on_thread(std::optional<std::string> name) {
    std::promise<Seen> promise;
    auto body = [&promise] {
        char buffer[64] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        const Handle* handle = current();
        promise.set_value({buffer, handle ? handle->name : std::nullopt, handle ? handle->id : 0});
    };
    if (name) start_service(*name, body, "test thread");
    else start_job(body);
    return promise.get_future().get();
}

TEST(Threads, ServiceThreadsCarryTheirNameCutTo15BytesForTheSystem) {
    const Seen trim = run_on_thread("thumbnail-cache-trim");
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
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(current(), nullptr);
}

TEST(Threads, SystemNameNeverSplitsACharacter) {
    EXPECT_EQ(os_thread_name("short"), "short");
    EXPECT_EQ(os_thread_name("thumbnail-worker-12"), "thumbnail-worke");
    // "é" takes bytes 15 and 16: the cut falls before it.
    EXPECT_EQ(os_thread_name("abcdefghijklmn\xC3\xA9"), "abcdefghijklmn");
}

TEST(WatermarkGeneration, OnlyGrows) {
    const auto before = export_dialog::watermark_generation();
    const auto first = export_dialog::next_watermark_generation();
    const auto second = export_dialog::next_watermark_generation();
    EXPECT_EQ(first, before + 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(export_dialog::watermark_generation(), second);
}

}  // namespace
}  // namespace vantrel::editor::threads
