// The window under heavy work: drives vantrel's real window (in this process, on the shared
// device, under Xvfb) through the heavy steps of editing and prints, for each step, the longest
// stretch the UI thread spent in one event, as the profiling build's stall watch times it, and
// beside it the frames Qt's render thread drew (their count, mean and longest, by phase).
//   tests/ui/with_xvfb build/default/bench/ui_stall_bench [photos in the folder, default 10000] [steps]
// (steps: a list of the keys jpeg, dng, drag, masks, auto, dialog, export, folder and import; all by
// default)
// Steps: open a 24 MP JPEG and drag the Exposure slider on it for 2 s with the X pointer (with
// the window's frame pacing), then again with a brush mask over half the photo and a subject
// fill; open a 24 MP DNG and drag on it; Auto, open the export dialog, export the open photo,
// then in a folder of small generated photos select all, rate, and paste settings onto them all;
// last, import a memory card of
// 2,000 small photos taken over three years into day folders (a folder of our own that the
// library takes as a mounted card) and count the stalls over 100 ms in the 8 s after the import's
// end, beside the growth of the resident memory. The load average is printed
// beside the figures: the machine may be shared. UI_STALL_BENCH_PASSES=1 adds the GPU passes of
// each drag, timed with the device's timestamps.
#include <vulkan/vulkan.h>

#include "app/editor/answering_platform.hpp"
#include "app/editor/exporting/export_open_photo.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/history/history_actions.hpp"
#include "app/editor/importing/importing.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/library/model/library.hpp"
#include "app/profiling/stall_watch.hpp"
#include "app/startup/qt_gpu.hpp"
#include "app/startup/render_pacing.hpp"
#include "app/startup/shm_present.hpp"
#include "engine/gpu/queue_gate.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "engine/context.hpp"
#include "engine/profiling/pass_timer.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/mounted_places.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace vantrel;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count()) return false;
        // Sleeps in the event loop between looks, as the program does: spinning would take a
        // processor from the software GPU's threads.
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void spin_for(std::chrono::milliseconds time) {
    spin_until([] { return false; }, time);
}

// Runs on the UI thread as an event of its own, as a click's handler would.
void post(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

bool run_tool(const char* tool, const fs::path& out, int width, int height) {
    const std::string command = fmt::format("{} '{}' {} {} >/dev/null", tool, out.string(), width, height);
    return std::system(command.c_str()) == 0;
}

struct Row {
    std::string step;
    double goal_ms = 50;
    std::chrono::microseconds longest{0};
    std::vector<profiling::Stall> worst;  // the longest events, longest first
    double seconds = 0;
    std::string note;
    std::vector<std::string> details;
    profiling::StallWatch::RenderFrames render;  // the frames Qt's render thread drew meanwhile
};

// The CPU time of this process's threads by kind, from /proc: the software device's rasteriser
// threads (Qt's frames and render passes), Qt's render thread, the UI thread, and the rest (the
// device's compute and queue threads, named like the process, and the program's own workers).
struct ThreadTimes {
    double raster_ms = 0, qt_render_ms = 0, ui_ms = 0, device_ms = 0, other_ms = 0;

    static ThreadTimes now() {
        ThreadTimes t;
        const double tick_ms = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
        const std::string self = std::to_string(::getpid());
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/self/task", error)) {
            std::FILE* file = std::fopen((entry.path() / "stat").c_str(), "r");
            if (!file) continue;
            char text[1024] = {};
            const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
            std::fclose(file);
            const std::string stat(text, n);
            const auto open = stat.find('('), close = stat.rfind(')');
            if (open == std::string::npos || close == std::string::npos) continue;
            const std::string comm = stat.substr(open + 1, close - open - 1);
            // Fields after the name: state is the 3rd, utime the 14th and stime the 15th.
            std::vector<std::string> fields;
            std::string field;
            for (char c : stat.substr(close + 2)) {
                if (c == ' ') {
                    fields.push_back(field);
                    field.clear();
                } else {
                    field += c;
                }
            }
            if (fields.size() < 13) continue;
            const double ms = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * tick_ms;
            const std::string tid = entry.path().filename().string();
            if (comm.starts_with("llvmpipe")) t.raster_ms += ms;
            else if (comm.starts_with("QSGRenderThread")) t.qt_render_ms += ms;
            else if (tid == self) t.ui_ms += ms;
            else if (comm == "ui_stall_bench") t.device_ms += ms;
            else t.other_ms += ms;
        }
        return t;
    }

    ThreadTimes operator-(const ThreadTimes& o) const {
        return {raster_ms - o.raster_ms, qt_render_ms - o.qt_render_ms, ui_ms - o.ui_ms, device_ms - o.device_ms,
                other_ms - o.other_ms};
    }
};

// Keeps the longest events of the current step.
struct Recorder {
    std::vector<profiling::Stall> events;
    std::vector<std::chrono::microseconds> over_100ms;  // every stall over 100 ms, in order
    void take(const profiling::Stall& stall) {
        if (stall.duration > std::chrono::milliseconds(100)) over_100ms.push_back(stall.duration);
        events.push_back(stall);
        std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.duration > b.duration; });
        if (events.size() > 3) events.resize(3);
    }
};

class Bench {
public:
    Bench(int photos, std::string steps) : photo_count_(photos), steps_(std::move(steps)) {}

    int run() {
        auto gpu = irisel::request_gpu();
        if (!gpu) {
            fmt::print(stderr, "no GPU: {}\n", gpu.error().message());
            return 1;
        }
        startup::select_qt_backend(true);
        int argc = 1;
        char name[] = "ui_stall_bench";
        char* argv[] = {name, nullptr};
        profiling::WatchedApplication app(argc, argv);
        auto qt_gpu = startup::SharedGpu::create(*gpu);
        if (!qt_gpu) {
            fmt::print(stderr, "no shared device for the window: {}\n", qt_gpu.error());
            return 1;
        }
        ui::MainWindowRoot::set_attributes_hook([&](QQuickWindow& w) { (*qt_gpu)->apply(w); });

        // Photos, settings and the catalog in a folder of the bench's own.
        const fs::path root = fs::temp_directory_path() / fmt::format("vantrel_ui_stall_bench_{}", ::getpid());
        fs::create_directories(root / "config");
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("HOME", root.c_str(), 1);
        struct Cleanup {
            fs::path root;
            ~Cleanup() {
                std::error_code ignored;
                fs::remove_all(root, ignored);
            }
        } cleanup{root};
        const fs::path jpeg = root / "photos" / "large.jpg", dng = root / "photos" / "large.dng";
        fs::create_directories(jpeg.parent_path());
        fmt::print("Making the photos (24 MP JPEG and DNG, {} small JPEGs)…\n", photo_count_);
        const bool large = wanted("jpeg") || wanted("dng") || wanted("drag") || wanted("masks") || wanted("auto") ||
                           wanted("dialog") || wanted("export");
        if (large && (!run_tool(SAMPLE_PHOTO_TOOL, jpeg, 6000, 4000) || !run_tool(SAMPLE_DNG_TOOL, dng, 6000, 4000))) {
            fmt::print(stderr, "couldn't make the sample photos\n");
            return 1;
        }
        const fs::path folder = root / "folder";
        make_small_photos(folder);

        QQmlEngine engine;
        auto made = window::create_main_window(engine, false);
        if (!made) {
            fmt::print(stderr, "no window: {}\n", made.error());
            return 1;
        }
        std::unique_ptr<ui::MainWindowRoot> window(*made);
        window_ = window.get();
        auto context = std::make_shared<irisel::GpuContext>(gpu->adapter, gpu->device, gpu->queue);
        editor::setup(*window, context, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
        cell_ = editor::current_editor();
        editor::shared::set_event_loop_alive(true);
        window->resize(1360, 860);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return 1;
        window->set_editor_showing(true);
        spin_for(1s);

        Recorder recorder;
        profiling::StallWatch watch(1ms, [&](const profiling::Stall& s) { recorder.take(s); });
        watch.watch_frames(*window);
        recorder_ = &recorder;
        watch_ = &watch;
        globals_ = &ui::globals::UiGlobals::of(engine);

        load_before_ = load_average();
        if (wanted("jpeg")) open_step("open a 24 MP JPEG", jpeg, 30);
        if (wanted("drag")) drag_step("drag Exposure on the JPEG");
        if (wanted("masks")) masks_step(jpeg);
        if (wanted("dng")) {
            open_step("open a 24 MP DNG", dng, 30);
            if (wanted("drag")) drag_step("drag Exposure on the DNG");
        }
        if (wanted("auto")) auto_step();
        if (wanted("dialog")) export_dialog_step();
        if (wanted("export")) export_step(root / "exported.jpg");
        if (wanted("folder")) folder_steps(folder);
        if (wanted("import")) import_step(root);

        print();
        editor::shared::set_event_loop_alive(false);
        editor::set_current_editor(nullptr);
        cell_.reset();
        return 0;
    }

private:
    void make_small_photos(const fs::path& folder) {
        fs::create_directories(folder);
        for (int i = 0; i < photo_count_; ++i) {
            // Each photo its own content: edits and marks are kept per content.
            QImage image(48, 32, QImage::Format_RGB32);
            image.fill(qRgb(i % 256, (i / 256) % 256, 90));
            image.setPixel(0, 0, qRgb(i % 7, i % 11, i % 13));
            image.save(QString::fromStdString((folder / fmt::format("IMG_{:05}.jpg", i)).string()), "JPG", 80);
        }
    }

    // Measures from the posted start until `done` holds, then for `settle` more (work that
    // follows on timers belongs to the step).
    Row measure(std::string step, double goal_ms, const std::function<void()>& start, const std::function<bool()>& done,
                std::chrono::milliseconds settle = 1500ms, std::chrono::milliseconds limit = 120s) {
        spin_for(300ms);
        recorder_->events.clear();
        watch_->render_frames();
        Row row{std::move(step), goal_ms};
        const auto begin = Clock::now();
        post(start);
        if (!spin_until(done, limit)) row.note = "did not finish";
        row.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        spin_for(settle);
        row.render = watch_->render_frames();
        row.worst = recorder_->events;
        row.longest = row.worst.empty() ? std::chrono::microseconds{0} : row.worst.front().duration;
        return row;
    }

    bool photo_ready(const fs::path& path) {
        auto e = cell_->borrow();
        return e->file == path && window_->photo_state() == 3 && e->open && !e->open->preview &&
               !(e->develop_timer && e->develop_timer->active()) &&
               window_->activity_text().isEmpty();
    }

    void open_step(std::string name, const fs::path& photo, double goal) {
        rows_.push_back(measure(
            std::move(name), goal, [this, photo] { editor::navigation::go_to_photo(cell_, photo); },
            [this, photo] { return photo_ready(photo); }, 2500ms));
        if (!rows_.back().note.empty()) {
            auto e = cell_->borrow();
            rows_.back().note += fmt::format(" (photo state {}, activity \"{}\", error \"{}\", developing {}, preview {})",
                                             window_->photo_state(), window_->activity_text().toStdString(),
                                             window_->open_error().toStdString(), e->develop_timer != nullptr,
                                             e->open && e->open->preview);
        }
    }

    // A brush mask over the left half of the photo and a subject mask (an ellipse in the middle,
    // as detection fills it), each with an adjustment, then the drag.
    void masks_step(const fs::path& photo) {
        if (cell_->borrow()->file != photo) {
            post([this, photo] { editor::navigation::go_to_photo(cell_, photo); });
            spin_until([&] { return photo_ready(photo); }, 120s);
        }
        using namespace vantrel_core::edit;
        const auto fill = [](std::uint32_t w, std::uint32_t h, const std::function<bool(double, double)>& inside) {
            std::vector<std::uint8_t> pixels(std::size_t{w} * h);
            for (std::uint32_t y = 0; y < h; ++y)
                for (std::uint32_t x = 0; x < w; ++x)
                    pixels[std::size_t{y} * w + x] = inside((x + 0.5) / w, (y + 0.5) / h) ? 255 : 0;
            return std::make_shared<const PaintOp>(PaintOp{*Fill::make(w, h, std::move(pixels))});
        };
        Mask brush;
        brush.id = 1;
        brush.name = "Brush 1";
        brush.kind = MaskKind::Brush;
        brush.adjust.exposure = 0.4f;
        brush.paint.push_back(fill(1500, 1000, [](double x, double) { return x < 0.5; }));
        Mask subject;
        subject.id = 2;
        subject.name = "Subject 1";
        subject.kind = MaskKind::Subject;
        subject.adjust.saturation = 0.3f;
        subject.paint.push_back(fill(768, 512, [](double x, double y) {
            return (x - 0.5) * (x - 0.5) / 0.09 + (y - 0.55) * (y - 0.55) / 0.12 < 1;
        }));
        post([this, brush, subject] {
            {
                auto e = cell_->borrow_mut();
                auto edit = e->edit;
                edit.masks = {brush, subject};
                editor::history::apply_step(*e, *window_, std::move(edit));
                e->edit_changed = true;
            }
            editor::frame::request_frame(cell_);
        });
        spin_until([this] { return cell_->borrow()->edit.masks.size() == 2; }, 10s);
        spin_for(2500ms);
        drag_step("drag Exposure with masks on the JPEG");
        rows_.back().note += "; a brush mask over half the photo and a subject fill";
    }

    // The develop panel's Exposure slider, not a mask's of the same name.
    QQuickItem* exposure_slider() {
        for (auto* item : window_->findChildren<QQuickItem*>(QStringLiteral("exposure"))) {
            if (!item->isVisible() || item->width() <= 0) continue;
            bool in_mask = false;
            for (QQuickItem* up = item->parentItem(); up && !in_mask; up = up->parentItem())
                in_mask = QString::fromUtf8(up->metaObject()->className()).startsWith(QStringLiteral("LocalAdjustmentsPanel"));
            if (!in_mask) return item;
        }
        return nullptr;
    }

    void drag_step(std::string name) {
        auto* slider = exposure_slider();
        Row row{std::move(name), 30};
        if (!slider) {
            row.note = "no Exposure slider on screen";
            rows_.push_back(row);
            return;
        }
        // The pointer goes along the middle of the slider's track, where a press takes hold.
        auto* track = slider->findChild<QQuickItem*>(QStringLiteral("track_area"));
        if (!track) {
            row.note = "no track in the Exposure slider";
            rows_.push_back(row);
            return;
        }
        const auto at = [track](double fraction) {
            return track->mapToGlobal(QPointF(7 + (track->width() - 14) * fraction, track->height() / 2)).toPoint();
        };
        auto& develop = globals_->get<ui::globals::DevelopState>();
        // The drag ends where it began: what counts is that the value followed the pointer.
        int exposure_changes = 0;
        const auto followed = QObject::connect(&develop, &ui::globals::DevelopState::exposure_changed, window_,
                                               [&exposure_changes] { ++exposure_changes; });
        // Timed where they are swapped: on Qt's render thread with the threaded loop.
        std::mutex frames_mutex;
        std::vector<Clock::time_point> frames;
        const auto connection = QObject::connect(
            window_, &QQuickWindow::frameSwapped, window_,
            [&] {
                std::scoped_lock lock(frames_mutex);
                frames.push_back(Clock::now());
            },
            Qt::DirectConnection);
        spin_for(300ms);
        recorder_->events.clear();
        watch_->render_frames();
        std::atomic<bool> finished{false};
        const auto begin = Clock::now();
        // UI_STALL_BENCH_MARKS=1: the drag's start and end on the monotonic clock (perf record -k mono).
        const bool marks = std::getenv("UI_STALL_BENCH_MARKS") != nullptr;
        const auto mark = [marks](const char* what) {
            if (marks)
                std::fprintf(stderr, "mark %s %.6f\n", what,
                             std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
        };
        mark("drag-begin");
        const ThreadTimes cpu_before = ThreadTimes::now();
        // The pointer is moved by a thread of its own, at 60 moves a second, whatever the window does.
        std::thread driver([&] {
            tests::XDisplay x;
            if (!x.ok()) {
                finished = true;
                return;
            }
            const QPoint start = at(0.5);
            x.move_pointer(start.x(), start.y());
            std::this_thread::sleep_for(50ms);
            x.press_button(1);
            const auto t0 = Clock::now();
            // UI_STALL_BENCH_DRAG_SECONDS makes it longer, for a profile.
            const char* seconds = std::getenv("UI_STALL_BENCH_DRAG_SECONDS");
            const std::chrono::duration<double> length(seconds ? std::max(0.5, std::atof(seconds)) : 2.0);
            for (auto now = t0; now - t0 < length; now = Clock::now()) {
                const double t = std::chrono::duration<double>(now - t0).count();
                // Back and forth over the middle of the track.
                const QPoint p = at(0.5 + 0.3 * std::sin(t * 3.14159));
                x.move_pointer(p.x(), p.y());
                std::this_thread::sleep_for(16ms);
            }
            x.release_button(1);
            // A connection closed right after its last fake event may lose it: the server would
            // hold the button down and take the next drag's press for nothing. The drag ends once
            // the server has the button up.
            for (int i = 0; i < 200 && (x.held_buttons() & 1); ++i) std::this_thread::sleep_for(5ms);
            finished = true;
        });
        // With UI_STALL_BENCH_PASSES=1 the drag's GPU passes are timed (the timer's reads cost
        // the UI thread a little: its figures are for the GPU side only).
        std::shared_ptr<irisel::profiling::PassTimer> timer;
        QTimer ticker;
        const irisel::gpu::Device device = cell_->borrow()->gpu->device;
        if (std::getenv("UI_STALL_BENCH_PASSES")) {
            timer = irisel::profiling::PassTimer::attach(device);
            QObject::connect(&ticker, &QTimer::timeout, window_, [&] { timer->frame_ended(device); });
            ticker.start(20);
        }
        spin_until([&] { return finished.load(); }, 30s);
        if (timer) {
            ticker.stop();
            timer->frame_ended(device);
            timer->settle(device);
            timer->detach(device);
            for (const auto& pass : timer->record().passes)
                row.details.push_back(fmt::format("GPU pass {}: {} runs, mean {:.1f} ms", pass.label, pass.time.runs,
                                                  pass.time.average_ms));
        }
        driver.join();
        const auto end = Clock::now();
        mark("drag-end");
        const ThreadTimes cpu = ThreadTimes::now() - cpu_before;
        spin_for(1500ms);
        QObject::disconnect(connection);
        QObject::disconnect(followed);
        row.render = watch_->render_frames();
        std::scoped_lock lock(frames_mutex);
        row.seconds = std::chrono::duration<double>(end - begin).count();
        row.worst = recorder_->events;
        row.longest = row.worst.empty() ? std::chrono::microseconds{0} : row.worst.front().duration;
        std::vector<Clock::time_point> during;
        for (auto t : frames)
            if (t >= begin && t <= end) during.push_back(t);
        double gap = 0;
        for (std::size_t i = 1; i < during.size(); ++i)
            gap = std::max(gap, std::chrono::duration<double, std::milli>(during[i] - during[i - 1]).count());
        const double rate = static_cast<double>(during.size()) / std::max(row.seconds, 0.001);
        row.note = fmt::format("{} window frames ({:.0f}/s, goal 30/s{}), longest gap {:.0f} ms (goal 50 ms{}); Exposure "
                               "changed {} times",
                               during.size(), rate, rate >= 30 ? "" : ", MISSED", gap, gap <= 50 ? "" : ", MISSED",
                               exposure_changes);
        if (exposure_changes == 0) row.note += " (the drag missed the slider)";
        if (!during.empty()) {
            const double n = static_cast<double>(during.size());
            row.details.push_back(fmt::format(
                "CPU per window frame: rasteriser threads {:.0f} ms, device compute and queue {:.0f} ms, Qt's render "
                "thread {:.1f} ms, UI thread {:.1f} ms, other threads {:.1f} ms",
                cpu.raster_ms / n, cpu.device_ms / n, cpu.qt_render_ms / n, cpu.ui_ms / n, cpu.other_ms / n));
        }
        rows_.push_back(row);
    }

    void auto_step() {
        auto& develop = globals_->get<ui::globals::DevelopState>();
        const float before = develop.exposure();
        rows_.push_back(measure(
            "Auto", 30, [&develop] { develop.auto_tone(); },
            [this, &develop, before] { return develop.exposure() != before && window_->activity_text().isEmpty(); }));
    }

    void export_dialog_step() {
        auto& dialogs = globals_->get<ui::globals::DialogsState>();
        rows_.push_back(measure(
            "open the export dialog", 30, [this] { window_->export_(); },
            [&dialogs] { return dialogs.export_dialog_open() && !dialogs.export_preview().isNull(); }));
        dialogs.set_export_dialog_open(false);
    }

    void export_step(const fs::path& out) {
        platform_.answer = out;
        rows_.push_back(measure(
            "export the open photo", 30, [this] { editor::exporting::start_export(cell_, platform_); },
            [this] {
                const auto status = window_->status_text();
                return status.startsWith(QStringLiteral("Exported ")) ||
                       !globals_->get<ui::globals::DialogsState>().notice_title().isEmpty();
            }));
        if (!fs::exists(out)) rows_.back().note = "no file written";
    }

    void folder_steps(const fs::path& folder) {
        auto& library = globals_->get<ui::globals::LibraryState>();
        window_->set_editor_showing(false);
        rows_.push_back(measure(
            fmt::format("open a {}-photo folder", photo_count_), 30,
            [this, folder] { editor::navigation::open_folder_plain(cell_, folder); },
            [&library, this] { return library.photo_count() == photo_count_ && !library.reading_folder(); }, 2000ms));
        rows_.push_back(measure(
            "select all", 30, [&library] { library.select_all(); },
            [&library, this] { return library.selected_count() == photo_count_; }, 1000ms));
        rows_.push_back(measure(
            "rate the selection", 30, [&library] { library.set_rating(4); },
            [this] {
                auto e = cell_->borrow();
                const auto& photos = e->library->photos;
                return std::all_of(photos.begin(), photos.end(), [](const auto& p) { return p.rating == 4; });
            },
            2000ms));
        paste_step();
    }

    // The settings of the current photo copied with the copy dialog and pasted onto the whole
    // selection: from the key until the paste says so, and the thumbnails' work it starts.
    void paste_step() {
        auto& copy_paste = globals_->get<ui::globals::CopyPasteState>();
        post([&copy_paste] { copy_paste.copy(); });
        if (!spin_until([&copy_paste] { return copy_paste.dialog_visible(); }, 30s)) {
            rows_.push_back(Row{"paste onto the selection", 100, {}, {}, 0, "the copy dialog did not open"});
            return;
        }
        post([&copy_paste] { copy_paste.confirm_copy(); });
        spin_until([&copy_paste] { return copy_paste.has_copied(); }, 10s);
        rows_.push_back(measure(
            fmt::format("paste onto {} photos", photo_count_), 100, [&copy_paste] { copy_paste.paste(); },
            [this] {
                // The pill's text: the status line goes back to the library's counts with the next thumbnail.
                return globals_->get<ui::globals::EditorState>().status_text().startsWith(QStringLiteral("Pasted the settings of "));
            },
            3000ms));
    }

    // A card of 2,000 small photos, their capture days (the files' times: they carry no Exif)
    // spread over 1,093 days, imported into day folders under the pictures folder; the library
    // then opens the newest day, and the sidebar shows the day folders under the year folders.
    void import_step(const fs::path& root) {
        constexpr int photos = 2000, days = 1093;
        const fs::path home = root, card = root / "media" / "CARD", pictures = root / "Pictures";
        const fs::path camera = card / "DCIM" / "100_FUJI";  // a folder a camera maker names: the card shows its facts
        fs::create_directories(camera);
        fs::create_directories(pictures);
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(qRgb(120, 90, 60));
        const std::string one = (camera / "model.jpg").string();
        image.save(QString::fromStdString(one), "JPG", 80);
        const std::time_t first_day = 1'640'995'200 + 12 * 3600;  // 2022-01-01, noon
        for (int i = 0; i < photos; ++i) {
            const fs::path file = camera / fmt::format("DSCF{:04}.JPG", i);
            fs::copy_file(one, file);
            const std::time_t when = first_day + static_cast<std::time_t>(i * days / photos) * 86'400 + i % 7 * 60;
            const timespec times[2] = {{when, 0}, {when, 0}};
            ::utimensat(AT_FDCWD, file.c_str(), times, 0);
        }
        fs::remove(one);
        std::ofstream(root / "mounts") << "/dev/sdz1 " << card.string() << " vfat rw 0 0\n";
        tests::use_mounted_places(*cell_, home, root / "media", root / "mounts");
        const bool listed = spin_until([&] {
            auto e = cell_->borrow();
            const auto& places = e->library->places.places;
            return std::any_of(places.begin(), places.end(), [&](const library::Location& l) {
                return l.kind == library::kind_card && l.path == card;
            });
        }, 30s);
        auto& library = globals_->get<ui::globals::LibraryState>();
        auto& dialogs = globals_->get<ui::globals::DialogsState>();
        window_->set_editor_showing(false);
        post([this, card] { editor::navigation::open_folder(cell_, card, std::nullopt); });
        const bool opened = listed && spin_until([&] { return library.has_card_facts() && cell_->borrow()->library->card; }, 60s);
        cell_->borrow_mut()->settings.import_options.folder = pictures;
        dialogs.set_import_scope(0);
        dialogs.set_import_by_date(true);
        spin_for(2s);

        const long rss_before = resident_kb();
        recorder_->over_100ms.clear();
        bool started = false;
        std::size_t during = 0;
        long rss_end = 0;
        // From the import button to 8 s after the end: the day's folder opens and the sidebar
        // counts the day folders meanwhile.
        Row row = measure(
            fmt::format("import {} photos into {} days", photos, days), 100,
            [this, &started] {
                auto e = cell_->borrow_mut();
                editor::importing::start(*e, *window_);
                started = true;
            },
            [&] {
                if (!started || library.importing()) return false;
                during = recorder_->over_100ms.size();
                rss_end = resident_kb();
                return true;
            },
            8000ms, 300s);
        if (!opened) {
            auto e = cell_->borrow();
            row.note = fmt::format("the card did not open (listed {}; places:", listed);
            for (const auto& l : e->library->places.places) row.note += fmt::format(" {} {}", l.path.string(), l.kind);
            row.note += fmt::format("; card facts {}, card {}, folder {})", library.has_card_facts(), e->library->card.has_value(),
                                    e->library->folder ? e->library->folder->string() : "none");
        }
        const auto stalls = [&](std::size_t from, std::size_t to) {
            std::string text;
            for (std::size_t i = from; i < to; ++i)
                text += fmt::format(" {:.0f}", static_cast<double>(recorder_->over_100ms[i].count()) / 1000.0);
            return fmt::format("{}{}", to - from, text.empty() ? "" : " (ms:" + text + ")");
        };
        const std::size_t all = recorder_->over_100ms.size();
        row.details.push_back(fmt::format("stalls over 100 ms: {} while it copied, {} in the 8 s after its end", stalls(0, during),
                                          stalls(during, all)));
        row.details.push_back(fmt::format("resident memory {:+} MB at the end, {:+} MB 8 s later; {} sidebar rows; the library "
                                          "shows {} ({} photos)",
                                          (rss_end - rss_before) / 1024, (resident_kb() - rss_before) / 1024,
                                          library.locations()->count(), library.folder().toStdString(), library.photo_count()));
        rows_.push_back(std::move(row));
    }

    static long resident_kb() {
        std::FILE* file = std::fopen("/proc/self/status", "r");
        if (!file) return 0;
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, file))
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
        std::fclose(file);
        return kb;
    }

    static std::string load_average() {
        std::FILE* file = std::fopen("/proc/loadavg", "r");
        if (!file) return "unknown";
        char text[64] = {};
        const bool read = std::fgets(text, sizeof text, file) != nullptr;
        std::fclose(file);
        if (!read) return "unknown";
        std::string load(text);
        // The three averages.
        for (int spaces = 0, i = 0; i < static_cast<int>(load.size()); ++i)
            if (load[i] == ' ' && ++spaces == 3) return load.substr(0, i);
        return load;
    }

    void print() const {
        const auto* pacing = startup::RenderPacing::of(*window_);
        fmt::print("\nLoad average (1, 5, 15 min): {} at the start, {} at the end\n", load_before_, load_average());
        fmt::print("\nQt render loop: {}; Qt's queue calls through the engine's gate: {}; engine submissions sent by "
                   "Qt's thread: {}; update requests held back for the frame under way: {}; frames shown through "
                   "shared memory: {}\n",
                   qgetenv("QSG_RENDER_LOOP").toStdString(), startup::gated_qt_calls(),
                   cell_ ? cell_->borrow()->gpu->device.queue_gate().sent_by_holders() : 0,
                   pacing ? pacing->held_back() : 0, startup::shm_present::frames_presented());
        fmt::print("\n{:<40} {:>12} {:>6}  {:>7}  {}\n", "step", "longest (ms)", "goal", "time (s)", "what ran longest");
        for (const auto& row : rows_) {
            const double ms = static_cast<double>(row.longest.count()) / 1000.0;
            const std::string what = row.worst.empty() ? std::string("-") : row.worst.front().text();
            fmt::print("{:<40} {:>12.1f} {:>6.0f}  {:>7.2f}  {}{}\n", row.step, ms, row.goal_ms, row.seconds,
                       ms <= row.goal_ms ? "" : "OVER: ", what);
            if (!row.note.empty()) fmt::print("{:<40} {}\n", "", row.note);
            for (std::size_t i = 1; i < row.worst.size(); ++i) fmt::print("{:<40} then {}\n", "", row.worst[i].text());
            for (const auto& detail : row.details) fmt::print("{:<40} {}\n", "", detail);
            if (row.render.count > 0)
                fmt::print("{:<40} render thread: {} frames, mean {:.1f} ms, longest {}\n", "", row.render.count,
                           static_cast<double>(row.render.total.count()) / 1000.0 / row.render.count,
                           row.render.longest ? row.render.longest->text() : std::string("-"));
        }
    }

    // Steps to run, by key ("jpeg,dng,drag,auto,dialog,export,folder,import"); empty runs all.
    bool wanted(std::string_view key) const { return steps_.empty() || steps_.find(key) != std::string::npos; }

    int photo_count_;
    std::string steps_;
    std::string load_before_;
    ui::MainWindowRoot* window_ = nullptr;
    ui::globals::UiGlobals* globals_ = nullptr;
    std::shared_ptr<editor::EditorCell> cell_;
    Recorder* recorder_ = nullptr;
    profiling::StallWatch* watch_ = nullptr;
    editor_test::AnsweringPlatform platform_;
    std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    // The RAW plug-in built beside the bench.
    ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 0);
    ::setenv("IRISEL_ALLOW_SOFTWARE_ADAPTER", "1", 0);
    const int photos = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    return Bench(photos, argc > 2 ? argv[2] : "").run();
}
