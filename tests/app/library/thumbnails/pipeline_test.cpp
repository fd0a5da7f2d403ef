// The whole thumbnail service without a window: real files, a real configuration folder, the
// real edit store for saved edits, the engine on lavapipe with the validation layer, and every
// thread the pipeline starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include "app/library/thumbnails/pipeline.hpp"
#include "app/library/thumbnails/workers.hpp"
#include "base/log.hpp"
#include "core/photo/image_fixtures.hpp"
#include "core/os/config_dir.hpp"
#include "fixtures/dng_builder.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "support/temp_folder.hpp"
#include "thumbnail_testing.hpp"

namespace vantrel::library::thumbnails {
namespace pipeline_test {

using namespace thumbnail_testing;
namespace fs = std::filesystem;

// The comma expression runs both setenv calls and leaves true as the value. Setting a variable at
// namespace scope puts this ahead of main, so the environment is ready before a test starts the
// engine or loads the plugin. The last argument of 1 replaces whatever value the shell had already
// set.
const bool plugin_and_validation = (::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1),
                                    ::setenv("IRISEL_GPU_VALIDATION", "1", 1), true);

// The view carries an explicit length because image bytes contain zeros; built from the pointer
// alone, it would end at the first one.
void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A repeatable pattern that the seed makes steeper, so photos of different seeds differ in content
// as well as size. The cast wraps at 256: with seed 0, byte 600 is 600 × 3 / 7 = 257, stored as 1.
std::vector<std::uint8_t> rgb8(std::uint32_t w, std::uint32_t h, int seed) {
    std::vector<std::uint8_t> px(std::size_t{w} * h * 3);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i * (seed + 3)) / 7);
    return px;
}

// Zero is what the standard library reports when the number of hardware threads can't be told, and
// it must give the same counts as two threads. Decode workers stop growing at 3: 64 threads get no
// more than 16 do.
TEST(StartCounts, FromHardwareThreads) {
    EXPECT_EQ(start_counts(2).decode_workers, 1u);
    EXPECT_EQ(start_counts(2).decode_threads, 2u);
    EXPECT_EQ(start_counts(16).decode_workers, 3u);
    EXPECT_EQ(start_counts(16).decode_threads, 8u);
    EXPECT_EQ(start_counts(0).decode_workers, 1u);
    EXPECT_EQ(start_counts(0).decode_threads, 2u);
    EXPECT_EQ(start_counts(64).decode_workers, 3u);
}

// Each test gets its own folder with twenty photos, a configuration folder and an edit store.
// Pipelines started one after another in a test share that configuration folder, so a second one
// finds the disk cache the first one filled. The photos' positions in paths are the indices the
// thumbnail messages carry.
class Pipeline : public ::testing::Test {
protected:
    // Declared first because photos is built from it, and because members are destroyed in reverse
    // order: the folder outlasts the store that keeps files in it.
    test_support::TempFolder folder;
    fs::path photos = folder / "photos";
    std::vector<fs::path> paths;
    std::optional<vantrel_store::EditStore> store;
    // Copies of the handles each pipeline obtained, kept past the pipeline's own life so that
    // TearDown can still read the validation messages. The request callback adds to them, hence
    // the mutex.
    std::vector<irisel::GpuHandles> devices;
    std::mutex devices_mutex;
    base::log::Capture capture;

    // XDG_CONFIG_HOME has to point into the temporary folder before config_dir() is first asked
    // for below, or the store and cache would be looked for in the user's own configuration. Files
    // are named after their index: JPEG 0 to 7, 16-bit PNG 8 to 11, plain DNG 12 to 17, DNG with a
    // JPEG preview 18 and 19.
    void SetUp() override {
        ASSERT_TRUE(plugin_and_validation);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        fs::create_directories(photos);
        for (int i = 0; i < 8; ++i) {
            // Sizes run from 300 × 200 to 979 × 417, so no two JPEGs share their dimensions.
            const std::uint32_t w = 300 + 97 * i, h = 200 + 31 * i;
            add(fmt::format("{:02}.jpg", i), image_fixtures::encode_jpeg(w, h, 3, rgb8(w, h, i)));
        }
        for (int i = 8; i < 12; ++i) {
            std::vector<std::uint16_t> samples(std::size_t{240} * 160 * 3);
            // The product wraps at 65536, which spreads the samples over the whole 16-bit range:
            // for k = 100 and i = 8 it is 77600, stored as 12064.
            for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<std::uint16_t>(k * 97 * i);
            add(fmt::format("{:02}.png", i), image_fixtures::encode_png(240, 160, 3, samples, true));
        }
        for (int i = 12; i < 18; ++i) {
            fixtures::DngSpec spec;
            spec.width = 400 + 16 * i;
            spec.height = 300;
            add(fmt::format("{:02}.dng", i), fixtures::build_dng(spec));
        }
        for (int i = 18; i < 20; ++i) {
            fixtures::DngSpec spec;
            spec.width = 1200;
            spec.height = 800;
            spec.jpeg_preview = true;
            add(fmt::format("{:02}.dng", i), fixtures::build_dng(spec));
        }
        // The store opens the same folder that start() later hands to the pipeline.
        store = vantrel_store::thread::start(vantrel_core::os::config_dir(), false, {});
        ASSERT_TRUE(store);
        // Both edits are saved before a pipeline exists, so the first lookup already finds them.
        // One goes to a JPEG (3) and one to a RAW file (13); tests that tell edited photos apart
        // rely on these two indices.
        vantrel_core::edit::Edit brighter;
        brighter.develop.exposure = 1.0f;
        vantrel_store::save_edit(*store, paths[3], brighter);
        vantrel_store::save_edit(*store, paths[13], radial_edit());
    }
    // Runs once the test body's pipelines are gone, so no thread can still add messages. That the
    // layer was enabled is checked as well, since an empty message list proves nothing when
    // validation never ran.
    void TearDown() override {
        std::scoped_lock lock(devices_mutex);
        for (const auto& device : devices) {
            EXPECT_TRUE(device.instance.validation_enabled());
            EXPECT_TRUE(device.instance.validation_messages().empty());
        }
    }
    // Writing and listing go together, which keeps a photo's index equal to the order it was added
    // in.
    void add(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        write(photos / name, bytes);
        paths.push_back(photos / name);
    }
    // Starts a pipeline on the fixture's folders and store. A test can pass its own decode
    // function to act around the reading of a file. Callers declare the Collected before the
    // pipeline, so it is destroyed after the threads that deliver into it.
    std::unique_ptr<ThumbnailPipeline> start(Collected& collected, workers::DecodeJob decode = {}) {
        PipelineOptions options;
        options.deliver = collected.deliver();
        options.decode = std::move(decode);
        options.config_dir = vantrel_core::os::config_dir();
        // A fixed count keeps the number of workers the same on every test machine.
        options.hardware_threads = 8;
        // Wraps the real request to keep a copy of what it returned; an error is handed on
        // unchanged and leaves nothing in devices.
        options.gpu_request = [this]() -> std::expected<irisel::GpuHandles, irisel::GpuInitError> {
            auto handles = irisel::request_gpu();
            if (handles) {
                std::scoped_lock lock(devices_mutex);
                devices.push_back(*handles);
            }
            return handles;
        };
        auto pipeline = ThumbnailPipeline::start(std::move(options));
        // The lookup holds its own copy of the store handle instead of a reference into the
        // fixture. It is installed before the caller sets any photos, so no photo is decided
        // without its saved edit.
        const auto edits = *store;
        pipeline->thumbnails()->set_edit_lookup([edits](const fs::path& p) { return vantrel_store::load_edit(edits, p); });
        return pipeline;
    }
    // Counts decodes through the log, from the last capture.clear() on. Searching backwards from
    // position 0 can match at the start alone, so this is a prefix test, and it depends on the
    // wording of that log message.
    std::size_t decode_lines() {
        std::size_t n = 0;
        for (const auto& line : capture.lines())
            if (line.message.rfind("Decoded thumbnail source", 0) == 0) ++n;
        return n;
    }
};

// Two checks together give exactly once: a photo delivered twice shows up as a count of 2, and a
// missing one leaves the map short. Twenty messages with one photo doubled would give 19 keys.
void expect_each_once(const std::vector<ThumbnailMessage>& messages, std::size_t count, std::uint64_t generation) {
    std::map<std::size_t, int> seen;
    for (const auto& m : messages) {
        EXPECT_EQ(m.generation, generation);
        EXPECT_TRUE(m.image) << "photo " << m.index;
        seen[m.index] += 1;
    }
    EXPECT_EQ(seen.size(), count);
    for (const auto& [index, times] : seen) EXPECT_EQ(times, 1) << "photo " << index;
}

// The first pipeline lives in its own block so that it is gone before the second starts; what the
// second run answers without decoding must then come from disk.
TEST_F(Pipeline, EveryPhotoOnceThenFromTheCache) {
    {
        Collected first;
        auto pipeline = start(first);
        const auto generation = pipeline->thumbnails()->set_photos(paths);
        ASSERT_TRUE(first.wait_for(paths.size()));
        EXPECT_EQ(pipeline->thumbnails()->pending_count(), 0u);
        pipeline->stop();
        const auto messages = first.snapshot();
        expect_each_once(messages, paths.size(), generation);
        for (const auto& m : messages) EXPECT_EQ(m.edited, m.index == 3 || m.index == 13) << m.index;
        EXPECT_GT(decode_lines(), 0u);
        // Reading devices without the mutex is fine here because stop() has ended the threads.
        // However many photos there are, the run asked for the GPU once.
        EXPECT_EQ(devices.size(), 1u);
    }
    const fs::path cache_dir = *vantrel_core::os::config_dir() / "Thumbnails";
    // Counts directory entries, so a leftover temporary file or a second entry for one photo would
    // show as well as a missing one.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache_dir), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(paths.size()));

    // Drops the first run's log lines; without this the final count of zero decodes could not
    // hold.
    capture.clear();
    Collected second;
    auto pipeline = start(second);
    const auto generation = pipeline->thumbnails()->set_photos(paths);
    ASSERT_TRUE(second.wait_for(paths.size()));
    pipeline->stop();
    expect_each_once(second.snapshot(), paths.size(), generation);
    EXPECT_EQ(decode_lines(), 0u);
}

// The edit a cache miss was looked for with goes on to the photo's decoding: a photo's edit,
// which may be large, is read once. Only so many wait for their decoding: when the cache thread
// runs further ahead, the photos past them are read again.
TEST_F(Pipeline, EachPhotosEditIsReadOnceForItsThumbnail) {
    Collected collected;
    auto pipeline = start(collected);
    const auto edits = *store;
    // Shared ownership lets the lookup keep the counts alive for as long as the pipeline keeps the
    // lookup, whatever order the test's locals end in.
    auto reads = std::make_shared<std::map<fs::path, int>>();
    auto reads_mutex = std::make_shared<std::mutex>();
    pipeline->thumbnails()->set_edit_lookup([edits, reads, reads_mutex](const fs::path& p) {
        {
            // The lock covers the counting and no more, so lookups from different threads don't
            // wait for each other's reading of the store.
            std::scoped_lock lock(*reads_mutex);
            (*reads)[p] += 1;
        }
        return vantrel_store::load_edit(edits, p);
    });
    const auto generation = pipeline->thumbnails()->set_photos(paths);
    ASSERT_TRUE(collected.wait_for(paths.size()));
    pipeline->stop();
    expect_each_once(collected.snapshot(), paths.size(), generation);
    std::scoped_lock lock(*reads_mutex);
    std::size_t again = 0;
    for (const auto& [path, times] : *reads) {
        EXPECT_LE(times, 2) << path;
        if (times > 1) ++again;
    }
    // The subtraction is guarded because both counts are unsigned and would wrap around if more
    // edits can be held than there are photos. If 16 could be held, 4 of the 20 photos might be
    // read twice; from 20 up, none.
    const std::size_t held = vantrel::library::thumbnails::ThumbnailWork::missed_edits_held;
    EXPECT_LE(again, paths.size() > held ? paths.size() - held : 0);
}

// Rating and flagging every photo, as a selection's marks are stored, changes no thumbnail:
// after a restart every one comes from the disk cache, which gains no entry; and made afresh,
// each photo never edited is drawn exactly as before its marks (a RAW one from its preview).
TEST_F(Pipeline, MarksKeepEveryCachedThumbnail) {
    const fs::path cache_dir = *vantrel_core::os::config_dir() / "Thumbnails";
    const auto entries = [&] { return std::distance(fs::directory_iterator(cache_dir), fs::directory_iterator()); };
    // Runs a whole pipeline over all photos and returns the pictures by index. It uses EXPECT
    // throughout because ASSERT returns without a value and can't be used in a lambda that returns
    // one.
    const auto make_all = [&](std::size_t expected_decodes_at_least) {
        Collected collected;
        auto pipeline = start(collected);
        const auto generation = pipeline->thumbnails()->set_photos(paths);
        EXPECT_TRUE(collected.wait_for(paths.size()));
        pipeline->stop();
        auto messages = collected.snapshot();
        expect_each_once(messages, paths.size(), generation);
        EXPECT_GE(decode_lines(), expected_decodes_at_least);
        std::map<std::size_t, QImage> images;
        for (auto& m : messages)
            if (m.image) images[m.index] = *m.image;
        return images;
    };
    const auto before = make_all(1);
    ASSERT_EQ(entries(), static_cast<std::ptrdiff_t>(paths.size()));

    std::vector<std::string> all;
    for (const auto& path : paths) all.push_back(path.string());
    ASSERT_TRUE(vantrel_store::save_marks(*store, all, {.rating = 4, .flag = vantrel_core::edit::PhotoFlag::Pick}));
    // The flush and the read back make sure the marks are really stored before the next run;
    // otherwise unchanged thumbnails would show nothing.
    ASSERT_TRUE(vantrel_store::flush(*store, 30));
    ASSERT_EQ(vantrel_store::load_edit(*store, paths[0])->rating, 4);

    capture.clear();
    // A lower bound of 0 always holds, so the exact check for no decoding follows on the next
    // line.
    make_all(0);
    EXPECT_EQ(decode_lines(), 0u) << "thumbnails made again after a rating";
    EXPECT_EQ(entries(), static_cast<std::ptrdiff_t>(paths.size()));

    // With the cache gone, the third run has to draw each photo again, now with its marks in
    // place.
    fs::remove_all(cache_dir);
    const auto after = make_all(1);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i == 3 || i == 13) continue;  // edited before their marks
        ASSERT_TRUE(before.contains(i) && after.contains(i)) << paths[i];
        // QImage compares pixel contents here, so even a small difference in how the photo is
        // drawn counts.
        EXPECT_TRUE(after.at(i) == before.at(i)) << paths[i] << " is drawn apart once rated";
    }
}

TEST_F(Pipeline, WhileAPhotoLoadsOnlyTheCacheAnswers) {
    {
        Collected first;
        auto pipeline = start(first);
        // Puts the first four photos in the disk cache; the second pipeline below lists six, which
        // leaves two that need decoding.
        pipeline->thumbnails()->set_photos(std::vector<fs::path>(paths.begin(), paths.begin() + 4));
        ASSERT_TRUE(first.wait_for(4));
    }
    capture.clear();
    Collected second;
    auto pipeline = start(second);
    auto& thumbnails = *pipeline->thumbnails();
    // Set before the photos are listed, so that no worker can begin a decode in between.
    thumbnails.set_loading_photo(true);
    thumbnails.set_photos(std::vector<fs::path>(paths.begin(), paths.begin() + 6));
    ASSERT_TRUE(second.wait_for(4));
    // That something doesn't happen can't be waited for, so the two uncached photos are given
    // ample time to be decoded wrongly before the counts are checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(second.snapshot().size(), 4u);
    EXPECT_EQ(decode_lines(), 0u);
    EXPECT_EQ(thumbnails.pending_count(), 2u);
    thumbnails.set_loading_photo(false);
    ASSERT_TRUE(second.wait_for(6));
    // Two decodes in all, both after loading ended; the four cached photos never needed one.
    EXPECT_EQ(decode_lines(), 2u);
}

// A solid colour, so that a thumbnail tells which of two files it was made from.
std::vector<std::uint8_t> solid_jpeg(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(std::size_t{w} * h * 3);
    for (std::size_t i = 0; i < px.size(); i += 3) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
    }
    return image_fixtures::encode_jpeg(w, h, 3, px);
}

// Looks at the middle pixel with a margin of 100, wide enough for JPEG loss: the red file differs
// by about 230 - 20 = 210, the blue one by about -210. No image also gives false, so a caller that
// expects false should first make sure there is one.
bool reddish(const std::optional<QImage>& image) {
    if (!image) return false;
    const QRgb p = image->pixel(image->width() / 2, image->height() / 2);
    return qRed(p) > qBlue(p) + 100;
}

// A photo rewritten while its first thumbnail is decoded: the picture of the old file is shown
// but filed under neither file's key, so once the folder's watch hands the photo over again it is
// made afresh from the new file, and the next run finds that picture in the cache.
TEST_F(Pipeline, APhotoRewrittenWhileItIsDecodedGetsAFreshThumbnail) {
    const fs::path photo = photos / "rewritten.jpg";
    write(photo, solid_jpeg(300, 200, 230, 20, 20));
    // Atomic because the decode function runs on the pipeline's worker threads.
    std::atomic<int> rewrites{0};
    auto rewrite_after_read = [&](const ThumbnailJob& job, const RenderConfig& config, bool previews,
                                  const std::optional<vantrel_core::edit::Edit>& edit, DecodePool& pool,
                                  vantrel_io::raw::SampleSpares* spares, RawKinds* kinds) {
        // The decode comes first and the rewrite after it, so the result holds the old picture
        // while the file on disk is already the new one.
        auto decoded = workers::decode_for_job(job, config, previews, edit, pool, spares, kinds);
        // The path is compared first, so other photos never advance the counter, and the old value
        // 0 lets the first decode alone rewrite the file.
        if (job.path == photo && rewrites.fetch_add(1) == 0) {
            write(photo, solid_jpeg(320, 200, 20, 20, 230));
            // Leaves the access time alone and sets the modification time outright. Two quick
            // writes could otherwise get the same time from a file system with a coarse clock.
            const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
            EXPECT_EQ(::utimensat(AT_FDCWD, photo.c_str(), later, 0), 0);
        }
        return decoded;
    };
    {
        Collected collected;
        auto pipeline = start(collected, rewrite_after_read);
        pipeline->thumbnails()->set_photos({photo});
        ASSERT_TRUE(collected.wait_for(1));
        EXPECT_TRUE(reddish(collected.snapshot()[0].image)) << "the old file's picture shows until the change is seen";
        // What the folder's watch does once it sees the photo's new size and time.
        pipeline->thumbnails()->set_photos({photo});
        // The same Collected is still counting, so two means one more message than before.
        ASSERT_TRUE(collected.wait_for(2));
        const auto again = collected.snapshot()[1].image;
        ASSERT_TRUE(again);
        EXPECT_FALSE(reddish(again)) << "the rewritten photo was answered with its old picture";
        // The new file is 320 wide and the old one was 300, so the width confirms which file was
        // read.
        EXPECT_EQ(again->width(), 320);
    }
    capture.clear();
    Collected next_run;
    auto pipeline = start(next_run);
    pipeline->thumbnails()->set_photos({photo});
    ASSERT_TRUE(next_run.wait_for(1));
    EXPECT_FALSE(reddish(next_run.snapshot()[0].image));
    EXPECT_EQ(decode_lines(), 0u);
}

// Stopping mid-work (workers deciding, sending into a full channel, the GPU thread developing)
// joins every thread, and none keeps the shared state.
TEST_F(Pipeline, StopEndsEveryThreadMidWork) {
    Collected collected;
    auto pipeline = start(collected);
    pipeline->thumbnails()->set_photos(paths);
    // Waiting for one thumbnail makes sure the threads are busy when stop() is called, with most
    // of the twenty photos still to come.
    ASSERT_TRUE(collected.wait_for(1));
    pipeline->stop();
    // The one owner left is the pipeline itself; a thread still running with the shared state
    // would raise the count.
    EXPECT_EQ(pipeline->thumbnails().use_count(), 1);
    const auto delivered = collected.snapshot().size();
    // Fewer results than photos shows that the stop did fall in the middle of the work.
    EXPECT_LT(delivered, paths.size());
    // Leaves time for a late delivery, which would change the count checked next.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(collected.snapshot().size(), delivered);
}

}  // namespace pipeline_test
}  // namespace vantrel::library::thumbnails
