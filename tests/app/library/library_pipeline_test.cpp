// The library fed by the real thumbnail pipeline (decode workers and the GPU thread on lavapipe):
// a folder of 200 photos fills the grid and its status line ends at the photo count.
#include "library_harness.hpp"

#include "app/library/model/thumbnail_state.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/pipeline.hpp"
#pragma pop_macro("slots")

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

namespace {

using namespace library_testing;
using namespace std::chrono_literals;

TEST(LibraryWithThumbnails, TwoHundredPhotosEndAtTheirCount) {
    test_support::TempFolder dir;
    for (int i = 0; i < 200; ++i)
        write_file(dir / fmt::format("photo_{:03}.jpg", i), jpeg_bytes(std::nullopt, std::nullopt, static_cast<std::uint8_t>(i)));

    std::mutex mutex;
    std::deque<thumbnails::ThumbnailMessage> arrived;
    thumbnails::PipelineOptions options;
    options.deliver = [&](thumbnails::ThumbnailMessage m) {
        std::scoped_lock lock(mutex);
        arrived.push_back(std::move(m));
    };
    options.config_dir = std::nullopt;  // no disk cache: every thumbnail is made
    options.hardware_threads = 4;
    auto pipeline = thumbnails::ThumbnailPipeline::start(std::move(options));

    {
        Harness h(pipeline->thumbnails());
        h.library.reload_folder(dir.path(), std::nullopt);
        h.settle();
        ASSERT_EQ(h.state.grid_items()->count(), 200);
        std::size_t delivered = 0;
        const auto end = std::chrono::steady_clock::now() + 240s;
        // The service counts a thumbnail done before its message reaches this queue: the last
        // messages may still be on their way when the status already reads the count.
        while ((h.status() != "200 photos" || delivered < 200) && std::chrono::steady_clock::now() < end) {
            std::deque<thumbnails::ThumbnailMessage> batch;
            {
                std::scoped_lock lock(mutex);
                batch.swap(arrived);
            }
            for (auto& m : batch) h.library.thumbnail_arrived(std::move(m));
            // The progress is told once the deliveries are in, as the event loop runs it.
            h.settle();
            delivered += batch.size();
            if (batch.empty()) std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(h.status(), "200 photos");
        EXPECT_EQ(h.state.thumbnails_done(), 200);
        EXPECT_GE(delivered, 200u);
        for (int r = 0; r < 200; ++r) EXPECT_EQ(h.row(r)["status"].toInt(), static_cast<int>(ThumbnailStatus::Ready)) << r;
    }
    pipeline->stop();
}

}  // namespace
