// Drawing one hostile stored stroke (many long jumps across the photo) on a mask canvas the way
// the editor replays it, and the way it did before batches were bounded by the texels they cover:
// dabs drawn, time, the process's peak memory, and how long a stop takes to be seen.
//   paint_replay_probe [bounded|by_count] WIDTH HEIGHT POINTS RADIUS HARDNESS STOP_AFTER_S
#include "core/masks/replay_paint.hpp"
#include "engine/context.hpp"
#include "engine/shaders/brush_dab.hpp"
#include "engine/shaders/mask_canvas.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

// The kernel gives VmHWM, the highest resident size so far, in kB after the six characters of
// "VmHWM:", and atol skips the blanks before the number, so 2097152 kB returns 2048. The mark
// doesn't go down again, so a later reading includes all that came before it. Where /proc has no
// such line the result is -1.
long peak_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s bounded|by_count WIDTH HEIGHT POINTS RADIUS HARDNESS STOP_AFTER_S\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const auto width = static_cast<std::uint32_t>(std::atoi(argv[2]));
    const auto height = static_cast<std::uint32_t>(std::atoi(argv[3]));
    const auto points = static_cast<std::size_t>(std::atoll(argv[4]));
    const double stop_after = std::atof(argv[7]);
    auto handles = irisel::request_gpu();
    if (!handles) {
        std::fprintf(stderr, "%s\n", handles.error().message().c_str());
        return 1;
    }
    irisel::GpuContext context(handles->adapter, handles->device, handles->queue);
    auto canvas = irisel::shaders::MaskCanvas::create(context, width, height, 4);
    vantrel_core::edit::Stroke stroke;
    stroke.radius = static_cast<float>(std::atof(argv[5]));
    stroke.hardness = static_cast<float>(std::atof(argv[6]));
    stroke.flow = 1;
    stroke.points.resize(points);
    // The products wrap at 65536 when they are narrowed: point 1 is (7919, 39193), since 104729 -
    // 65536 = 39193. Neighbouring points thus land far apart, and a segment between two of them
    // needs many dabs.
    for (std::size_t i = 0; i < points; ++i)
        stroke.points[i] = {static_cast<std::uint16_t>(i * 7919), static_cast<std::uint16_t>(i * 104729)};
    const vantrel_core::edit::PaintOp op{stroke};
    // Waits for the setup's GPU work first, so that the "before" peak is read with the canvas
    // already in place.
    context.device.poll(true);
    std::printf("before: peak_MiB=%ld\n", peak_mib());
    std::fflush(stdout);

    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> drawn{0};
    std::chrono::steady_clock::time_point stopped_at;
    const auto start = std::chrono::steady_clock::now();
    // The thread borrows main's locals by reference, so it has to be joined before any of them
    // goes away.
    std::thread drawer([&] {
        if (mode == "bounded") {
            vantrel_core::edit::masks::draw_paint_op(*canvas, context, 0, op, width, height, &stop);
        } else {
            // As before: batches of 65536 dabs, however much of the canvas they cover.
            std::vector<irisel::shaders::BrushDab> batch;
            const irisel::shaders::BrushDab brush{{0, 0}, stroke.radius, stroke.hardness, stroke.flow, false};
            std::optional<irisel::shaders::stroke::Point> previous;
            canvas->begin_stroke(context, 0, false);
            for (const auto& p : stroke.points) {
                const irisel::shaders::stroke::Point q{p[0] / 65535.0f, p[1] / 65535.0f};
                const auto segment = irisel::shaders::stroke::segment_dabs(brush, previous, q, width, height);
                batch.insert(batch.end(), segment.begin(), segment.end());
                previous = q;
                // The size is checked after a whole segment has been added, so a batch can run
                // past 65536 dabs by the rest of that segment.
                if (batch.size() < (1u << 16)) continue;
                canvas->paint_dabs(context, 0, batch);
                drawn += batch.size();
                context.device.poll(true);
                batch.clear();
                // The flag is looked at after the blocking poll, so a stop raised during a batch
                // is seen when that batch has been drawn to its end.
                if (stop) break;
            }
            canvas->end_stroke();
        }
    });
    // The wait lasts the full time even if the drawing is done sooner, so ran_s is never below
    // STOP_AFTER_S.
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(stop_after)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Taken after the loop, so the up to 20 ms of oversleeping don't count towards stop_seen_s,
    // and before the flag is raised, so the whole delay does.
    stopped_at = std::chrono::steady_clock::now();
    stop = true;
    drawer.join();
    // Work already handed to the GPU outlives the thread that sent it; the time is read when that
    // is done too.
    context.device.poll(true);
    const auto end = std::chrono::steady_clock::now();
    const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
    std::printf("mode=%s points=%zu radius=%s hardness=%s ran_s=%.2f stop_seen_s=%.2f peak_MiB=%ld dabs_if_unstopped=%llu\n",
                mode.c_str(), points, argv[5], argv[6], seconds(end - start), seconds(end - stopped_at), peak_mib(),
                static_cast<unsigned long long>(mode == "bounded" ? vantrel_core::edit::masks::for_each_drawn_batch(stroke, width, height) : 0));
    return 0;
}
