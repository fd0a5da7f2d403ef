// The thumbnail GPU worker on lavapipe: sizes, crops, the pipeline cache, masks, large previews,
// failures and the disk-cache file, each through the worker's own per-message steps.
#include <gtest/gtest.h>

#include <thread>

#include "app/library/thumbnails/cache.hpp"
#include "app/library/thumbnails/gpu_worker.hpp"
#include "engine/gpu_fixture.hpp"
#include "support/temp_folder.hpp"
#include "thumbnail_testing.hpp"

namespace vantrel::library::thumbnails {
namespace gpu_worker_test {

using namespace thumbnail_testing;
using irisel::testing::GpuTest;
using irisel::testing::shared_gpu;
using Size = std::pair<int, int>;
namespace fs = std::filesystem;

// Hands ready-made decode messages to the thumbnail GPU worker and checks both what it delivers
// and the state it leaves behind. The fixture takes a job from the thumbnail state, wraps pixels
// or an error in a message and calls the worker's handle step on the test's own thread, so the
// result is in the collector as soon as the call returns. The last two tests run the worker loop
// on a thread instead, send through the decoded channel and have to close that channel before they
// can join.
workers::GpuRequest shared_device() {
    return []() -> std::expected<irisel::GpuHandles, irisel::GpuInitError> { return shared_gpu().handles; };
}

class GpuWorkerTest : public GpuTest {
protected:
    test_support::TempFolder folder;
    // Members are destroyed in reverse order, so the collector and the cache outlive the thumbnail
    // state built from them.
    Collected collected;
    std::shared_ptr<ThumbnailCache> cache;
    std::unique_ptr<Thumbnails> thumbnails;
    std::unique_ptr<workers::GpuWorker> worker;

    void SetUp() override {
        GpuTest::SetUp();
        make_state(nullptr);
        worker = std::make_unique<workers::GpuWorker>(shared_device());
    }
    // The worker is gone before the base fixture tears down. Tests that already dropped it arrive
    // here with a null pointer, on which reset does nothing.
    void TearDown() override {
        worker.reset();
        GpuTest::TearDown();
    }
    // Replaces the whole thumbnail state, so photo 0 can be taken afresh with another cache. The
    // worker can stay, since it is handed the state with each message. The ten paths are only
    // names at first; a test that needs a file on disk writes it itself.
    void make_state(std::shared_ptr<ThumbnailCache> with_cache) {
        cache = std::move(with_cache);
        thumbnails = std::make_unique<Thumbnails>(RenderConfig{}, collected.deliver(), cache);
        std::vector<fs::path> paths;
        for (int i = 0; i < 10; ++i) paths.push_back(folder / ("photo" + std::to_string(i) + ".png"));
        thumbnails->set_photos(paths);
    }
    // As a decode worker sends it: with the file as it was read, when it can be read.
    DecodedThumbnail message(std::size_t index, base::Result<ThumbnailSource> source, bool large = false) {
        // The work list is shared state, so the job is taken under its mutex. Generation and
        // render version are copied from the job, which keeps the message current for the state it
        // came from.
        std::scoped_lock lock(thumbnails->state_mutex);
        const auto job = thumbnails->take(thumbnails->work, index);
        return {job.path, std::move(source), job.generation, job.render_version, index, large, false,
                file_identity(job.path)};
    }
    // The long side is that of the pixels themselves, so 1000 by 2000 gives 2000 and the source
    // counts as decoded at full size. Without an edit the photo carries none at all, which is not
    // the same as a default Edit.
    static ThumbnailSource source(std::uint32_t w, std::uint32_t h, std::optional<vantrel_core::edit::Edit> edit = {}) {
        ThumbnailSource s;
        s.pixels = gradient8(w, h);
        s.long_side = std::max(w, h);
        s.edit = std::move(edit);
        return s;
    }
    // The delivered image of one message.
    std::optional<QImage> develop(std::size_t index, base::Result<ThumbnailSource> s, bool large = false) {
        // Counting from the deliveries already there lets one test call this repeatedly. Failures
        // count too: they deliver an entry whose image is empty.
        const std::size_t before = collected.snapshot().size();
        worker->handle(*thumbnails, message(index, std::move(s), large));
        const auto all = collected.snapshot();
        EXPECT_EQ(all.size(), before + 1);
        return all.back().image;
    }
};

struct SizeCase {
    std::string name;
    std::uint32_t width;
    std::uint32_t height;
    std::optional<vantrel_core::edit::Rect> crop;
    Size expected;
};

class WorkerSizes : public GpuWorkerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WorkerSizes, ThumbnailFitsWithoutEnlarging) {
    const SizeCase& c = GetParam();
    std::optional<vantrel_core::edit::Edit> edit;
    // Without a crop the edit stays empty. With one, the rectangle is in source pixels, so the
    // source's size is stored next to it.
    if (c.crop) {
        edit.emplace();
        edit->crop.rect = *c.crop;
        edit->crop.image = {static_cast<float>(c.width), static_cast<float>(c.height)};
    }
    const auto image = develop(0, source(c.width, c.height, edit));
    ASSERT_TRUE(image);
    EXPECT_EQ(Size(image->width(), image->height()), c.expected);
    EXPECT_EQ(image->format(), QImage::Format_RGBA8888);
}

// Images are fitted into 384 by 384. A 1000 by 2000 photo scales by 384/2000 = 0.192 to 192 by
// 384, while its square crop fills 384 by 384. For 2049 by 4 the height comes to 4 * 384 / 2049,
// about 0.75, and must still end as one row rather than none.
INSTANTIATE_TEST_SUITE_P(
    Sources, WorkerSizes,
    ::testing::Values(SizeCase{"small_photo_kept", 200, 100, std::nullopt, {200, 100}},
                      SizeCase{"portrait", 1000, 2000, std::nullopt, {192, 384}},
                      SizeCase{"portrait_top_half_crop", 1000, 2000, vantrel_core::edit::Rect{0, 0, 1000, 1000}, {384, 384}},
                      SizeCase{"whole_source_crop", 1000, 2000, vantrel_core::edit::Rect{0, 0, 1000, 2000}, {192, 384}},
                      SizeCase{"crossing_a_tile_border", 2049, 4, std::nullopt, {384, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(GpuWorkerTest, PipelinesAreReusedByLeastRecentUse) {
    // All widths differ, so a width is enough to tell which pipeline an entry belongs to.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes = {{64, 48}, {60, 40}, {50, 50}, {40, 30}, {30, 20}};
    for (const auto& [w, h] : sizes) develop(0, source(w, h));
    // The counter covers every build, including the dropped one, while the cache holds four. After
    // five sizes it reads 60, 50, 40, 30 from least to most recent, 64 having been dropped.
    EXPECT_EQ(worker->pipelines_built(), 5u);
    ASSERT_EQ(worker->pipeline_cache().size(), 4u);
    EXPECT_EQ(worker->pipeline_cache().front().width, 60u);
    // The second size is still there and becomes the most recent; the first is built anew and
    // drops the least recent, now the third.
    develop(1, source(60, 40));
    EXPECT_EQ(worker->pipelines_built(), 5u);
    EXPECT_EQ(worker->pipeline_cache().back().width, 60u);
    develop(2, source(64, 48));
    EXPECT_EQ(worker->pipelines_built(), 6u);
    // Using 60 again made the order 50, 40, 30, 60. Building 64 then dropped 50, which leaves 40
    // in front.
    EXPECT_EQ(worker->pipeline_cache().front().width, 40u);
}

TEST_F(GpuWorkerTest, MaskedAndPlainPhotosUseTheirOwnPipelines) {
    const auto plain = develop(0, source(96, 64, vantrel_core::edit::Edit{}));
    // The size equals the plain photo's, so only the mask can be the reason for a second pipeline.
    const auto masked = develop(1, source(96, 64, radial_edit()));
    EXPECT_EQ(worker->pipelines_built(), 2u);
    EXPECT_TRUE(worker->pipeline_cache().back().masked);
    ASSERT_TRUE(plain && masked);
    // The mask brightens the middle only.
    EXPECT_GT(qGray(masked->pixel(48, 32)), qGray(plain->pixel(48, 32)) + 10);
    // At 96 by 64 nothing is scaled, so (48, 32) is the centre and (1, 1) a corner outside the
    // mask's effect, where just a rounding difference of 2 is allowed.
    EXPECT_NEAR(qGray(masked->pixel(1, 1)), qGray(plain->pixel(1, 1)), 2);
    EXPECT_TRUE(collected.snapshot().back().edited);
}

TEST_F(GpuWorkerTest, LargePreviewsKeepTheSixNewestPaths) {
    // One large message gives two results: the preview kept at 2048 by 1536 and the delivered
    // thumbnail, 384 wide.
    develop(0, source(2048, 1536), true);
    auto recent = thumbnails->recent_large();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(Size(recent[0].second.width(), recent[0].second.height()), Size(2048, 1536));
    EXPECT_TRUE(collected.snapshot().back().large);
    EXPECT_EQ(collected.snapshot().back().image->width(), 384);
    // The same path again replaces its entry instead of taking a second place.
    develop(0, source(64, 48), true);
    EXPECT_EQ(thumbnails->recent_large().size(), 1u);
    // Photos 1 to 6 join photo 0, seven paths in all, so photo 0 falls out and photo 1 becomes the
    // oldest.
    for (std::size_t i = 1; i < 7; ++i) develop(i, source(64, 48), true);
    recent = thumbnails->recent_large();
    ASSERT_EQ(recent.size(), 6u);
    EXPECT_EQ(recent.front().first, folder / "photo1.png");
    develop(8, source(64, 48), false);
    EXPECT_FALSE(collected.snapshot().back().large);
}

TEST_F(GpuWorkerTest, DecodeFailuresEndWithoutImage) {
    EXPECT_FALSE(develop(0, std::unexpected(base::Error("broken").context("Thumbnail of x"))));
    EXPECT_TRUE(capture().contains(workers::workers_target, "Thumbnail of x: broken"));
    // Cleared so that the next check sees only what the second failure logs, which must be
    // nothing.
    capture().clear();
    EXPECT_FALSE(develop(1, std::unexpected(photo_library_error())));
    EXPECT_TRUE(capture().lines().empty());
    // Failed photos are finished too: of ten, two are no longer pending.
    EXPECT_EQ(thumbnails->pending_count(), 8u);
}

TEST_F(GpuWorkerTest, WithoutAGpuEveryJobFailsAfterOneLogLine) {
    worker = std::make_unique<workers::GpuWorker>(
        []() -> std::expected<irisel::GpuHandles, irisel::GpuInitError> {
            return std::unexpected(irisel::GpuInitError::no_device(base::Error("refused")));
        });
    EXPECT_FALSE(worker->has_device());
    // The job is still answered, with an empty image, so whoever waits for it isn't left waiting.
    EXPECT_FALSE(develop(0, source(64, 48)));
    EXPECT_FALSE(develop(1, source(64, 48)));
    const auto lines = capture().lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, base::log::Level::error);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(lines[0].message.rfind("No GPU for thumbnails: ", 0), 0u) << lines[0].message;
}

TEST_F(GpuWorkerTest, CacheFileWrittenOnlyWithACache) {
    const fs::path dir = folder / "Thumbnails";
    fs::create_directories(dir);
    // The key is made from facts about the file, so one must exist. Its content needn't be a
    // picture, because the pixels come with the message.
    test_support::write_bytes(folder / "photo0.png", "file facts for the key");
    develop(0, source(120, 80));
    EXPECT_TRUE(fs::is_empty(dir));

    make_state(std::make_shared<ThumbnailCache>(dir, thumbnail_cache::limit_from_mb(25)));
    ASSERT_TRUE(develop(0, source(120, 80)));
    const auto key = thumbnail_cache::key(*thumbnails, folder / "photo0.png", RenderConfig{}, nullptr);
    ASSERT_TRUE(key);
    const auto cached = thumbnail_cache::load(*cache, *key);
    ASSERT_TRUE(cached);
    EXPECT_EQ(Size(cached->width(), cached->height()), Size(120, 80));

    // A picture that can't say which file it was made from (changed while it was decoded, or
    // decoded by the editor) is shown, never cached.
    test_support::write_bytes(folder / "photo1.png", "other file facts");
    // Photo 1 exists on disk, so the cleared file identity is the only thing that keeps it out of
    // the cache. The count below stays at photo 0's single file.
    auto unknown = message(1, source(120, 80));
    unknown.read_as.reset();
    worker->handle(*thumbnails, std::move(unknown));
    EXPECT_TRUE(collected.snapshot().back().image);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The key a decode worker made comes with its settings: the picture is filed under it while
// the settings are still those, and under the key made now once they changed.
TEST_F(GpuWorkerTest, DecodeWorkersKeyIsTakenWhileItsSettingsHold) {
    const fs::path dir = folder / "Thumbnails";
    fs::create_directories(dir);
    make_state(std::make_shared<ThumbnailCache>(dir, thumbnail_cache::limit_from_mb(25)));
    const std::string given = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* name;
        // Added to the presets digest: 0 leaves the settings equal to the current ones, 1 makes
        // them differ.
        std::uint64_t digest_change;
        bool filed_as_given;
    };
    const Case cases[] = {{"same settings", 0, true}, {"presets changed since", 1, false}};
    std::size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same given key, so a file left from the first would be found in the
        // second.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Built before the message is made, since that call moves the index on.
        const fs::path photo = folder / ("photo" + std::to_string(index) + ".png");
        test_support::write_bytes(photo, "file facts for the key");
        auto m = message(index++, source(120, 80));
        auto settings = thumbnail_cache::key_settings(*thumbnails, RenderConfig{});
        settings.presets_digest += c.digest_change;
        m.key = KnownKey{given, settings};
        worker->handle(*thumbnails, std::move(m));
        const auto made_now = thumbnail_cache::key(*thumbnails, photo, RenderConfig{}, nullptr);
        ASSERT_TRUE(made_now);
        // Exactly one of the two keys must find the picture, so filing it under both would fail as
        // well.
        EXPECT_EQ(thumbnail_cache::load(*cache, given).has_value(), c.filed_as_given);
        EXPECT_EQ(thumbnail_cache::load(*cache, *made_now).has_value(), !c.filed_as_given);
    }
}

TEST_F(GpuWorkerTest, ChannelClosedEndsTheThreadAfterTheMessageAtHand) {
    worker.reset();
    std::thread gpu([&] { workers::run_gpu_worker(*thumbnails, shared_device()); });
    // Sent before the close, so the message is already queued when the channel ends and must still
    // be developed.
    ASSERT_TRUE(thumbnails->decoded_tx.send(message(0, source(64, 48))));
    thumbnails->decoded_tx.close();
    gpu.join();
    ASSERT_EQ(collected.snapshot().size(), 1u);
    EXPECT_TRUE(collected.snapshot()[0].image);
}

struct RestCase {
    std::string name;
    std::size_t photos;  // the first is sent; the others stay wanted, with no decode worker to take them
};

class WorkerRest : public GpuWorkerTest, public ::testing::WithParamInterface<RestCase> {};

// Once no thumbnail is coming, the thread's device keeps no memory for the next ones; the next
// thumbnail is made as before. On a device of its own, as the thread has.
TEST_P(WorkerRest, DeviceMemoryGoesBackOnceNoThumbnailIsComing) {
    const RestCase& c = GetParam();
    worker.reset();
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i < c.photos; ++i) paths.push_back(folder / ("photo" + std::to_string(i) + ".png"));
    thumbnails->set_photos(paths);
    // Allocated memory is counted for the whole device, so on the shared one other users'
    // allocations could keep it above zero.
    auto handles = irisel::request_gpu();
    ASSERT_TRUE(handles);
    const irisel::gpu::Device device = handles->device;
    const workers::GpuRequest own_device = [h = *handles]() -> std::expected<irisel::GpuHandles, irisel::GpuInitError> {
        return h;
    };
    std::thread gpu([&] { workers::run_gpu_worker(*thumbnails, own_device); });
    // The second round shows that a thumbnail can still be made after the memory was given back,
    // and that it is given back again.
    for (std::size_t round = 1; round <= 2; ++round) {
        ASSERT_TRUE(thumbnails->decoded_tx.send(message(0, source(64, 48))));
        ASSERT_TRUE(collected.wait_for(round));
        EXPECT_TRUE(collected.snapshot().back().image);
        // The thread releases memory after it has delivered, so the test polls for up to 30
        // seconds instead of checking at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (device.allocated_memory() != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(device.allocated_memory(), 0u) << "after thumbnail " << round;
    }
    thumbnails->decoded_tx.close();
    gpu.join();
}

// With three photos two stay wanted but never arrive, and the memory must go back all the same.
INSTANTIATE_TEST_SUITE_P(Work, WorkerRest,
                         ::testing::Values(RestCase{"last_photo_made", 1}, RestCase{"photos_still_wanted", 3}),
                         [](const auto& info) { return info.param.name; });

}  // namespace gpu_worker_test
}  // namespace vantrel::library::thumbnails
