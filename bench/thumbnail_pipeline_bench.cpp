// The thumbnail service's throughput, headless on the machine's Vulkan device: cold thumbnails
// per second from a folder of 24 MP JPEGs and one of 24 MP DNGs (all cores and two cores), warm
// cache hits per second, and the time of each stage, with the stage that limits throughput.
//
//   thumbnail_pipeline_bench [--scratch DIR] [--jpegs N] [--dngs N] [--generate-only | --stages-only]
//
// It ends with the goals: one JPEG source against `djpeg -scale 1/8` on the same files, cold JPEG
// thumbnails on all cores and on two, cold DNG thumbnails with and without an embedded preview.
//
// The scratch folder's photos are generated once and reused. Every throughput run is a child
// process of its own (fresh thread pool, fresh device, optionally under taskset), on photos the
// page cache holds: "cold" means no thumbnail cache.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/library/thumbnails/area_reduce.hpp"
#include "base/allocator.hpp"
#include "base/thread.hpp"
#include "app/library/thumbnails/cache.hpp"
#include "app/library/thumbnails/cache_jpeg.hpp"
#include "app/library/thumbnails/gpu_worker.hpp"
#include "app/library/thumbnails/pipeline.hpp"
#include "app/library/thumbnails/source.hpp"
#include "fixtures/dng_builder.hpp"
#include "core/photo/decode_image.hpp"
#include "core/photo/rgba_pixels.hpp"
#include "core/look/stage_parameters.hpp"
#include "engine/pipeline/registry.hpp"
#include "io/export/jpeg.hpp"
#include "io/raw/raw_engines.hpp"
#include "io/raw/sample_spares.hpp"

namespace {

namespace fs = std::filesystem;
namespace th = vantrel::library::thumbnails;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWidth = 6000, kHeight = 4000;

double ms_since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }
double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Smooth gradients, a few waves and fine grain: compresses like a photo, not like noise.
std::vector<std::uint8_t> textured_rgb(std::uint32_t seed) {
    std::vector<std::uint8_t> px(std::size_t{kWidth} * kHeight * 3);
    tbb::parallel_for(std::uint32_t{0}, kHeight, [&](std::uint32_t y) {
        // Each row seeds its own generator from the photo's number and the row. The picture is
        // therefore the same however the rows are shared among threads, and a photo generated
        // again has the same pixels.
        std::uint32_t h = seed * 2654435761u + y * 40503u;
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            h ^= h << 13, h ^= h >> 17, h ^= h << 5;
            // The low four bits less 8 give grain from -8 to 7.
            const int grain = static_cast<int>(h & 15) - 8;
            const int wave = static_cast<int>(24 * std::sin((x + seed * 37) * 0.01) * std::cos(y * 0.013));
            std::uint8_t* p = px.data() + (std::size_t{y} * kWidth + x) * 3;
            // x * 200 / kWidth is integer arithmetic: x = 3000 gives 100. With the wave and the
            // grain, red can reach from about -12 to 250, so the clamp is needed before the cast,
            // which would wrap a negative value to a bright one.
            p[0] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(x * 200 / kWidth) + wave + grain + 20, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(y * 200 / kHeight) - wave + grain + 30, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(static_cast<int>((x + y) * 120 / (kWidth + kHeight)) + wave / 2 + grain + 60, 0, 255));
        }
    });
    return px;
}

// Complete files only: an interrupted generation leaves no truncated photo behind.
void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path part = path.string() + ".part";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the rename. The partial file lies in the same folder, which keeps the rename within one file
    // system.
    std::ofstream(part, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fs::rename(part, path);
}

// A 24 MP DNG, 14-bit uncompressed, with a half-size JPEG preview when asked.
std::vector<std::uint8_t> dng_file(int i, bool preview) {
    fixtures::DngSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.bits = 14;
    // The DNG comes in two kinds that differ only in the two preview flags below. The samples
    // depend on i alone, so both kinds of one number hold the same picture.
    spec.thumbnail_ifd0 = false;
    spec.preview = preview;
    spec.jpeg_preview = preview;
    spec.samples.resize(std::size_t{kWidth} * kHeight);
    tbb::parallel_for(std::uint32_t{0}, kHeight, [&](std::uint32_t y) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 97u + y * 7919u;
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            h ^= h << 13, h ^= h >> 17, h ^= h << 5;
            // The double at the front keeps the divisions from truncating: x = 3000, y = 2000
            // gives 9000 × 0.5 × 0.5 = 2250. With the sine and up to 63 of noise a sample lies
            // between about 700 and 11363, inside the 14-bit range.
            const double base = 1500 + 9000.0 * x / kWidth * y / kHeight + 800 * std::sin(x * 0.01 + i);
            spec.samples[std::size_t{y} * kWidth + x] = static_cast<std::uint16_t>(std::clamp(base + (h & 63), 0.0, 16383.0));
        }
    });
    return fixtures::build_dng(spec);
}

// Makes only the files that are missing, going by their names. A larger count adds to the folder
// and a smaller one deletes nothing, so callers limit the number of files themselves. After a
// change to the picture functions, old files stay in use until the scratch folder is removed.
void generate(const fs::path& scratch, int jpegs, int dngs) {
    const fs::path jpeg_dir = scratch / "jpeg", dng_dir = scratch / "dng", preview_dir = scratch / "dng-preview";
    fs::create_directories(jpeg_dir);
    fs::create_directories(dng_dir);
    fs::create_directories(preview_dir);
    const auto start = Clock::now();
    int made = 0;
    for (int i = 0; i < jpegs; ++i) {
        const fs::path path = jpeg_dir / fmt::format("photo-{:04}.jpg", i);
        if (fs::exists(path)) continue;
        auto rgb = textured_rgb(static_cast<std::uint32_t>(i));
        const auto image = vantrel_core::image::Image{kWidth, kHeight, vantrel_core::image::Layout::Rgb8, std::move(rgb)};
        auto bytes = vantrel_io::export_::encode_jpeg(image, 90, {});
        if (!bytes) {
            // A failed encoding ends the program; the photos written before it are kept for the
            // next run.
            std::fprintf(stderr, "encoding failed: %s\n", bytes.error().full().c_str());
            std::exit(1);
        }
        write_file(path, *bytes);
        ++made;
    }
    for (int i = 0; i < dngs; ++i) {
        for (const bool preview : {false, true}) {
            const fs::path path = (preview ? preview_dir : dng_dir) / fmt::format("photo-{:04}.dng", i);
            if (fs::exists(path)) continue;
            write_file(path, dng_file(i, preview));
            ++made;
        }
    }
    if (made) std::printf("Generated %d files in %.1f s\n", made, seconds_since(start));
}

std::vector<fs::path> files_of(const fs::path& dir, std::size_t limit = SIZE_MAX) {
    std::vector<fs::path> out;
    // Directory order is unspecified, so the names are sorted before the limit is applied: the
    // same count picks the same photos each time. The numbers are padded to four digits, which
    // makes name order number order up to 9999. Partial files of an interrupted generation are
    // left out.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() != ".part") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    if (out.size() > limit) out.resize(limit);
    return out;
}

// Child mode: one run of the real pipeline over a folder; prints "<count> <seconds>".
int run_once(const fs::path& folder, const fs::path& config, std::size_t count) {
    const auto paths = files_of(folder, count);
    // The mutex, the condition and the counters are declared before the pipeline, so they are
    // destroyed after it and the callback's references stay valid throughout its life.
    std::mutex mutex;
    std::condition_variable done;
    std::size_t delivered = 0, failed = 0;
    th::PipelineOptions options;
    options.config_dir = config;
    options.deliver = [&](th::ThumbnailMessage m) {
        std::scoped_lock lock(mutex);
        // A photo that failed counts as delivered too. Without that, one unreadable file would
        // leave the wait below hanging.
        ++delivered;
        if (!m.image) ++failed;
        done.notify_all();
    };
    auto pipeline = th::ThumbnailPipeline::start(std::move(options));
    // The clock starts after start() has returned, so what that call does isn't part of the
    // throughput.
    const auto start = Clock::now();
    pipeline->thumbnails()->set_photos(paths);
    {
        std::unique_lock lock(mutex);
        // The predicate is checked before sleeping, so deliveries that came in before the wait
        // aren't missed, and an empty folder returns at once.
        done.wait(lock, [&] { return delivered >= paths.size(); });
    }
    const double elapsed = seconds_since(start);
    const auto counts = pipeline->counts();
    pipeline->stop();
    // The parent reads this line back with sscanf, so the five fields and their order must agree
    // with child().
    std::printf("%zu %.4f %zu %u %u\n", paths.size(), elapsed, failed, counts.decode_workers, counts.decode_threads);
    return 0;
}

// What a child process reports of its run. count includes the photos that failed, so per_second()
// is only a rate of good thumbnails when failed is 0. A run without a measured time gives 0
// instead of dividing by it.
struct RunResult {
    std::size_t count = 0;
    double seconds = 0;
    std::size_t failed = 0;
    unsigned workers = 0, threads = 0;
    double per_second() const { return seconds > 0 ? count / seconds : 0; }
};

// Starts this same program in its --run mode, with its standard output on a pipe, and parses the
// line it prints. The config folder decides between cold and warm: an emptied one has no thumbnail
// cache, and one used before has the entries of that run.
RunResult child(const std::string& self, const fs::path& folder, const fs::path& config, bool two_cores, int count) {
    // The photos are read once before, so that every run finds them in the page cache: the runs
    // time the thumbnails, not the disk.
    for (const auto& path : files_of(folder, static_cast<std::size_t>(count)))
        std::ifstream(path, std::ios::binary).ignore(std::numeric_limits<std::streamsize>::max());
    std::vector<std::string> args;
    // taskset limits itself to processors 0 and 1 and then becomes the program named after it,
    // which inherits the limit. posix_spawnp finds taskset through PATH.
    if (two_cores) args = {"taskset", "-c", "0,1"};
    args.insert(args.end(), {self, "--run", folder.string(), "--config", config.string(), "--count", std::to_string(count)});
    // These pointers lead into the strings of args, which therefore mustn't change until the
    // process has been started.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child has no use for the read end; its standard output is already the write end.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "could not start %s\n", argv[0]);
        std::exit(1);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    // The read ends when no process holds the write end any more, which is why the parent closed
    // its own copy first. Reading comes before waitpid, since a child blocked on a full pipe would
    // never exit.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    RunResult r;
    // This check stands in for the exit status: a child that ends before its result line yields
    // fewer than five fields, and the whole benchmark stops.
    if (std::sscanf(text.c_str(), "%zu %lf %zu %u %u", &r.count, &r.seconds, &r.failed, &r.workers, &r.threads) != 5) {
        std::fprintf(stderr, "run failed: %s\n", text.c_str());
        std::exit(1);
    }
    return r;
}

// Collects timings and reads percentiles from them. Reading sorts the list in place, so the order
// in which the values were added is lost.
struct Stats {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double median() { return at(0.5); }
    double p95() { return at(0.95); }
    double at(double q) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        // Takes the nearest measured value and doesn't interpolate. With 20 values the 95th
        // percentile is index 0.95 × 19 + 0.5 = 18.55, cut to 18, and the median is index 10, the
        // upper of the middle two. With 3 values the median is index 1.
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * (ms.size() - 1) + 0.5))];
    }
};



}  // namespace

namespace {

// A full decode as the image decoders make it, reduced the same way: the path before DCT scaling.
irisel::RgbaImage8 full_jpeg_decode(const fs::path& path) {
    auto decoded = vantrel_core::photo::decode_image(path);
    if (!decoded) std::exit(1);
    // The conversion takes over the decoded image, so decoded->image must not be used after this
    // line.
    auto rgba = vantrel_core::photo::rgba8_pixels(std::move(decoded->image));
    const auto [w, h] = th::fitted_size(rgba.width, rgba.height, th::source_bound);
    return th::area_reduce(rgba, w, h);
}

// The GPU develop of one source split by engine stage: each stage's share is the difference of
// render times with and without it (render and read-back at 384 pixels, after a warm-up).
void stage_profile(const th::ThumbnailSource& source) {
    // Uses a device of its own. Without one, or when the source's pixels aren't 8-bit RGBA, the
    // profile is left out and the benchmark goes on.
    auto handles = irisel::request_gpu();
    if (!handles) return;
    irisel::GpuContext context(handles->adapter, handles->device, handles->queue);
    const auto* pixels = std::get_if<irisel::RgbaImage8>(&source.pixels);
    if (!pixels) return;
    namespace stages = irisel::pipeline::stages;
    // The stages are added in this order, and each one's cost is measured on top of those before
    // it.
    const std::vector<std::pair<const char*, irisel::pipeline::Modifier>> all = {
        {"noise reduction", stages::noise_reduction()}, {"lens corrections", stages::lens_corrections()},
        {"sharpen", stages::sharpen()}, {"spot removal", stages::heal()}, {"develop", stages::develop()},
        {"bloom", stages::bloom()}};
    vantrel_core::look::LookContext looks;
    looks.presets = vantrel_core::look::presets::builtin_presets();
    const auto [w, h] = source.size();
    double previous = 0;
    std::printf("\nGPU develop + read-back of one %u x %u source by stage (ms, median of 3):\n", w, h);
    // Round k builds a new pipeline with the first k stages: round 0 has none and gives the base
    // cost, and the last has all six.
    for (std::size_t k = 0; k <= all.size(); ++k) {
        auto pipeline = irisel::pipeline::Pipeline::from_image(context, *pixels);
        if (!pipeline) return;
        for (std::size_t i = 0; i < k; ++i) pipeline->add_modifier(all[i].second);
        vantrel_core::look::set_edit_parameters(
            vantrel_core::look::thumbnail_parameters(source.facts(), looks, w, h, source.long_side), *pipeline);
        pipeline->render_fitting(384, 384, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb);
        Stats times;
        for (int r = 0; r < 3; ++r) {
            // The input is handed in again before each timed render, so the stages can't keep what
            // they worked out from it in the run before. The call itself lies ahead of the clock.
            if (!pipeline->replace_input(*pixels)) return;
            const auto start = Clock::now();
            pipeline->render_fitting(384, 384, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb);
            times.add(ms_since(start));
        }
        const double t = times.median();
        if (k == 0) std::printf("  upload + display + read-back            %8.1f\n", t);
        else std::printf("  + %-36s %8.1f\n", all[k - 1].first, t - previous);
        previous = t;
        if (k == all.size()) {
            // The same input with new parameters: the stages run again, their input analysis not.
            Stats again;
            auto parameters = vantrel_core::look::thumbnail_parameters(source.facts(), looks, w, h, source.long_side);
            for (int r = 0; r < 3; ++r) {
                // Each run moves the exposure a little further, so no render repeats the
                // parameters of the one before.
                parameters.develop.exposure += 0.01f;
                vantrel_core::look::set_edit_parameters(parameters, *pipeline);
                const auto start = Clock::now();
                pipeline->render_fitting(384, 384, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb);
                again.add(ms_since(start));
            }
            std::printf("  all stages, new parameters, same input  %8.1f   (no input analysis)\n", again.median());
        }
    }
}

// The wall time of one run of a program (its start included), in ms; negative when it failed.
double program_ms(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go to /dev/null, so the program's messages don't mix with the tables and
    // the time isn't spent on a terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Taken right after the wait and before the status is judged, so it covers the process from
    // its start to its exit.
    const double ms = ms_since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// The medians in ms of the pipeline's JPEG decode and of djpeg at 1/8, and the first divided by
// the second. main() checks the ratio against its goal.
struct Profile {
    double thumb_decode = 0, djpeg_eighth = 0, ratio = 0;
};

// Times each stage by itself on a sample of the generated photos, prints the table, and estimates
// from the medians which stage holds the pipeline back. counts supplies the threads and workers
// for this, so the estimate fits the machine that the program runs on.
Profile profile(const fs::path& scratch, const fs::path& warm_config, th::StartCounts counts) {
    const auto jpegs = files_of(scratch / "jpeg");
    const auto dngs = files_of(scratch / "dng");
    const auto preview_dngs = files_of(scratch / "dng-preview");
    const std::size_t jpeg_sample = std::min<std::size_t>(jpegs.size(), 20);
    const std::size_t dng_sample = std::min<std::size_t>(dngs.size(), 10);
    th::DecodePool pool(counts.decode_threads);
    Stats decode, djpeg, large, djpeg_half, full, raw_decode, binning, preview, develop, develop_raw, encode, load;
    std::vector<th::ThumbnailSource> sources, raw_sources;
    std::optional<th::ThumbnailSource> profiled;

    // The pipeline's decode and djpeg on the same file, one after the other (in turns which goes
    // first), so that both see the same machine; the file is read once before, so that neither
    // pays for the disk.
    for (std::size_t i = 0; i < jpeg_sample; ++i) {
        const std::string file = jpegs[i].string();
        std::ifstream(file, std::ios::binary).ignore(std::numeric_limits<std::streamsize>::max());
        if (i % 2) djpeg.add(program_ms({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", file}));
        auto start = Clock::now();
        auto source = th::source::decode(jpegs[i], std::nullopt, std::nullopt, pool, th::workers::thumbnail_size);
        decode.add(ms_since(start));
        if (i % 2 == 0) djpeg.add(program_ms({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", file}));
        start = Clock::now();
        auto big = th::source::decode(jpegs[i], std::nullopt, std::nullopt, pool, th::workers::large_size);
        large.add(ms_since(start));
        djpeg_half.add(program_ms({"djpeg", "-scale", "1/2", "-outfile", "/dev/null", file}));
        // The full decode is timed on the first five files only, so its percentiles rest on fewer
        // values than the rows around it.
        if (i < 5) {
            start = Clock::now();
            irisel::RgbaImage8 reduced;
            pool.execute([&] { reduced = full_jpeg_decode(jpegs[i]); });
            full.add(ms_since(start));
        }
        // The copy for the stage profile has to be made here, before the next line moves the
        // source away.
        if (source && !profiled) profiled = *source;
        if (source) sources.push_back(std::move(*source));
    }
    // As the decode workers do: each RAW's sample array goes to the next one.
    vantrel_io::raw::SampleSpares spares;
    for (std::size_t i = 0; i < dng_sample; ++i) {
        std::ifstream(dngs[i], std::ios::binary).ignore(std::numeric_limits<std::streamsize>::max());
        auto start = Clock::now();
        auto decoded = vantrel_io::raw::raw_engines::decode(dngs[i], vantrel_core::edit::RawEngine::Brisco, std::nullopt,
                                                            &spares);
        raw_decode.add(ms_since(start));
        // The time of a failed decode is already in the statistics by now; only the binning is
        // skipped.
        if (!decoded) continue;
        start = Clock::now();
        // Starts as a failure and is overwritten inside the pool. decoded is moved from there and
        // can't be used afterwards.
        base::Result<th::ThumbnailSource> source = base::fail("");
        pool.execute([&] { source = th::source::bin_raw(std::move(*decoded), std::nullopt, std::nullopt, &spares); });
        binning.add(ms_since(start));
        if (source) raw_sources.push_back(std::move(*source));
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(preview_dngs.size(), 10); ++i) {
        const auto start = Clock::now();
        auto source = th::source::embedded_preview(preview_dngs[i], th::workers::thumbnail_size);
        preview.add(ms_since(start));
        // Every file in this folder was generated with a preview, so a missing one ends the
        // benchmark instead of being skipped.
        if (!source) std::exit(1);
    }

    // Develop and read back (no cache: encoding is timed on its own below).
    const auto develop_all = [](std::vector<th::ThumbnailSource>& list, Stats& stats) {
        th::Thumbnails thumbnails(th::RenderConfig{}, {}, nullptr);
        // The path is a placeholder: the pixels are handed to the worker already decoded. What
        // counts is one entry for each source, because the jobs are taken by index.
        std::vector<fs::path> paths(list.size(), "/nowhere");
        thumbnails.set_photos(paths);
        th::workers::GpuWorker worker({});
        for (std::size_t i = 0; i < list.size(); ++i) {
            th::ThumbnailJob job;
            {
                // The lock covers only the taking of the job and is released before the clock
                // starts and the worker runs.
                std::scoped_lock lock(thumbnails.state_mutex);
                job = thumbnails.take(thumbnails.work, i);
            }
            const auto start = Clock::now();
            // The job's generation and render version go back with the pixels, as they were when
            // it was taken. The source is moved out, so a list can be developed only once.
            worker.handle(thumbnails, th::DecodedThumbnail{job.path, std::move(list[i]), job.generation,
                                                            job.render_version, i, false, false});
            stats.add(ms_since(start));
        }
    };
    develop_all(sources, develop);
    develop_all(raw_sources, develop_raw);
    for (std::size_t i = 0; i < jpeg_sample; ++i) {
        // 384 × 256 has the 3:2 shape of the 6000 × 4000 photos, and the pattern changes with i so
        // that the encoder doesn't get the same image each time.
        irisel::RgbaImage8 t(384, 256);
        for (std::size_t k = 0; k < t.samples.size(); ++k) t.samples[k] = static_cast<std::uint8_t>((k * (i + 3)) / 5);
        const auto start = Clock::now();
        const auto bytes = th::encode_cache_jpeg(t);
        encode.add(ms_since(start));
        if (!bytes) std::exit(1);
    }
    // Reads the entries that an earlier run left in this config folder. If the cache folder
    // doesn't exist, the load row is printed with zeros and no entries.
    if (auto cache = std::make_shared<th::ThumbnailCache>(warm_config / "Thumbnails", th::thumbnail_cache::limit_from_mb(1000));
        fs::is_directory(cache->dir())) {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(cache->dir())) {
            const std::string name = e.path().filename().string();
            // n++ is reached only by names that pass the first two tests, so the limit is 200 real
            // entries, not 200 files. The first 32 of the 36 characters are the key that load()
            // takes.
            if (!th::thumbnail_cache::is_entry_name(name) || name.size() != 36 || n++ >= 200) continue;
            const auto start = Clock::now();
            const auto image = th::thumbnail_cache::load(*cache, name.substr(0, 32));
            load.add(ms_since(start));
            if (!image) std::exit(1);
        }
    }

    std::printf("\nStage times (ms, one photo on one thread; median / 95th percentile):\n");
    std::printf("  JPEG thumbnail source (DCT scale + reduction to 384)  %7.1f / %7.1f   (%zu photos; the pipeline's path)\n",
                decode.median(), decode.p95(), decode.ms.size());
    std::printf("  djpeg -scale 1/8, same files                          %7.1f / %7.1f   (a process each, start included)\n",
                djpeg.median(), djpeg.p95());
    std::printf("  JPEG large source (DCT scale + reduction to 2048)     %7.1f / %7.1f\n", large.median(), large.p95());
    std::printf("  djpeg -scale 1/2, same files                          %7.1f / %7.1f\n", djpeg_half.median(), djpeg_half.p95());
    std::printf("  JPEG full decode + reduction to 2048                  %7.1f / %7.1f   (without DCT scaling)\n", full.median(), full.p95());
    std::printf("  RAW decode (plug-in)                                  %7.1f / %7.1f   (%zu photos)\n", raw_decode.median(),
                raw_decode.p95(), raw_decode.ms.size());
    std::printf("  RAW binning                                           %7.1f / %7.1f\n", binning.median(), binning.p95());
    std::printf("  DNG embedded preview source (384)                     %7.1f / %7.1f\n", preview.median(), preview.p95());
    std::printf("  GPU develop + read-back, JPEG sources                 %7.1f / %7.1f   (%zu sources)\n", develop.median(),
                develop.p95(), develop.ms.size());
    std::printf("  GPU develop + read-back, binned RAW sources           %7.1f / %7.1f   (%zu sources)\n", develop_raw.median(),
                develop_raw.p95(), develop_raw.ms.size());
    std::printf("  JPEG encode for the cache (384 px)                    %7.1f / %7.1f\n", encode.median(), encode.p95());
    std::printf("  cache load                                            %7.2f / %7.2f   (%zu entries)\n", load.median(), load.p95(),
                load.ms.size());

    const double workers = counts.decode_workers;
    // Workers decode side by side, so their number multiplies the rate: 8 workers at 40 ms a photo
    // give 200 per second. The lower bound of 0.001 ms avoids a division by zero when nothing was
    // measured.
    const double jpeg_decode_rate = workers * 1000.0 / std::max(decode.median(), 1e-3);
    // One thread develops and encodes in turn, so the two times add up and no worker count comes
    // in: 4 ms and 1 ms give 200 per second.
    const double gpu_rate = 1000.0 / std::max(develop.median() + encode.median(), 1e-3);
    const double raw_rate = workers * 1000.0 / std::max(raw_decode.median() + binning.median(), 1e-3);
    std::printf("\nStage limits (thumbnails per second): JPEG decode %.1f (%u workers), RAW decode %.1f, GPU thread %.1f\n",
                jpeg_decode_rate, counts.decode_workers, raw_rate, gpu_rate);
    std::printf("Limiting stage for JPEGs: %s; for DNGs: %s\n", jpeg_decode_rate < gpu_rate ? "decode" : "GPU develop",
                raw_rate < gpu_rate ? "RAW decode + binning" : "GPU develop");
    if (profiled) stage_profile(*profiled);
    return {decode.median(), djpeg.median(), decode.median() / std::max(djpeg.median(), 1e-3)};
}

}  // namespace

// Runs in one of four ways: as a child that measures one folder, generating only, stage times
// only, or the full set of runs with the goals at the end. The full set depends on its order, as
// the warm runs use the cache that the first cold run filled.
int main(int argc, char** argv) {
    // As the programs do: freed buffers are kept for the next photo.
    base::keep_freed_memory();
    base::share_arenas_among_processors();
    ::setenv("IRISEL_ALLOW_SOFTWARE_ADAPTER", "1", 0);
    ::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 0);
    fs::path scratch = fs::temp_directory_path() / "vantrel-thumbnail-bench";
    int jpegs = 500, dngs = 50;
    std::optional<fs::path> run_folder, config;
    bool generate_only = false, stages_only = false;
    // Without --count the limit is larger than any folder here, so all its files are used.
    int count = INT32_MAX;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop doesn't read the
        // value as an option.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--scratch") scratch = next();
        else if (a == "--jpegs") jpegs = std::stoi(next());
        else if (a == "--dngs") dngs = std::stoi(next());
        else if (a == "--run") run_folder = next();
        else if (a == "--config") config = next();
        else if (a == "--generate-only") generate_only = true;
        else if (a == "--stages-only") stages_only = true;
        else if (a == "--count") count = std::stoi(next());
    }
    // A child leaves here, before generation and the reports, so its output is just the result
    // line that the parent parses.
    if (run_folder && config) return run_once(*run_folder, *config, static_cast<std::size_t>(count));
    generate(scratch, jpegs, dngs);
    if (generate_only) return 0;
    std::printf("Corpus: %d JPEGs and %d DNGs of %u x %u\n", jpegs, dngs, kWidth, kHeight);
    if (std::ifstream load("/proc/loadavg"); load) {
        std::string text;
        std::getline(load, text);
        std::printf("Load average at start: %s\n", text.c_str());
    }
    // The resolved path of the running program, which child() can start whatever the working
    // directory is and however the program was called.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // As the program counts them: the processors this process may run on.
    const unsigned processors = base::usable_processors();
    // These counts are for this process and go into the stage estimates. Each child works out its
    // own, which under taskset follow from two processors.
    const auto counts = th::start_counts(processors);
    std::printf("%u usable processors of %u: %u decode workers, %u decode threads\n", processors,
                std::thread::hardware_concurrency(), counts.decode_workers, counts.decode_threads);
    // Empties and recreates a config folder, so that a run in it finds no cached thumbnails. Each
    // cold run gets a folder of its own.
    auto fresh = [&](const std::string& name) {
        const fs::path dir = scratch / "config" / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    };
    const auto report = [](const char* what, const RunResult& r) {
        std::printf("%-48s %8.1f /s   (%zu in %.2f s; %u workers, %u decode threads%s)\n", what, r.per_second(), r.count,
                    r.seconds, r.workers, r.threads, r.failed ? fmt::format(", {} failed", r.failed).c_str() : "");
    };
    if (stages_only) {
        // No child has run in this mode, so the cache rows use what an earlier full run left in
        // jpeg-all.
        profile(scratch, scratch / "config" / "jpeg-all", counts);
        return 0;
    }
    const fs::path warm_config = fresh("jpeg-all");
    const auto jpeg_all = child(self, scratch / "jpeg", warm_config, false, jpegs);
    report("cold JPEG thumbnails, all cores", jpeg_all);
    const auto jpeg_two = child(self, scratch / "jpeg", fresh("jpeg-two"), true, jpegs);
    report("cold JPEG thumbnails, taskset -c 0,1", jpeg_two);
    const auto dng_all = child(self, scratch / "dng", fresh("dng-all"), false, dngs);
    report("cold DNG thumbnails (no preview), all cores", dng_all);
    const auto preview_all = child(self, scratch / "dng-preview", fresh("dng-preview-all"), false, dngs);
    report("cold DNG thumbnails (preview), all cores", preview_all);
    report("cold DNG thumbnails (no preview), taskset -c 0,1", child(self, scratch / "dng", fresh("dng-two"), true, dngs));
    report("cold DNG thumbnails (preview), taskset -c 0,1",
           child(self, scratch / "dng-preview", fresh("dng-preview-two"), true, dngs));
    // The same config folder as the first cold run, this time without fresh(), so the thumbnails
    // cached there are found. Emptying it here would turn this into another cold run.
    const auto warm = child(self, scratch / "jpeg", warm_config, false, jpegs);
    report("warm cache hits (JPEG folder), all cores", warm);
    report("warm cache hits (JPEG folder), taskset -c 0,1", child(self, scratch / "jpeg", warm_config, true, jpegs));
    const Profile p = profile(scratch, warm_config, counts);
    if (std::ifstream load("/proc/loadavg"); load) {
        std::string text;
        std::getline(load, text);
        std::printf("\nLoad average at the end: %s\n", text.c_str());
    }
    std::printf("\nGoals:\n");
    // The caller passes the verdict, since the ratio has an upper limit and the rates have lower
    // ones. The target is only printed, so a changed threshold must be changed in both arguments.
    const auto goal = [](const char* what, double value, const char* unit, bool met, const char* target) {
        std::printf("  %-52s %8.2f %-4s %-10s %s\n", what, value, unit, target, met ? "met" : "NOT MET");
    };
    goal("JPEG thumbnail source / djpeg -scale 1/8", p.ratio, "x", p.ratio <= 1.2, "<= 1.2");
    goal("cold 24 MP JPEG thumbnails, all cores", jpeg_all.per_second(), "/s", jpeg_all.per_second() >= 20, ">= 20");
    goal("cold 24 MP JPEG thumbnails, two cores", jpeg_two.per_second(), "/s", jpeg_two.per_second() >= 8, ">= 8");
    goal("cold 24 MP DNG thumbnails (no preview), all cores", dng_all.per_second(), "/s", dng_all.per_second() >= 10, ">= 10");
    goal("cold 24 MP DNG thumbnails (preview), all cores", preview_all.per_second(), "/s", preview_all.per_second() >= 10,
         ">= 10");
    goal("warm cache hits, all cores", warm.per_second(), "/s", warm.per_second() >= 1000, ">= 1000");
    // Missed goals are reported in the text alone; the exit status stays 0.
    return 0;
}
