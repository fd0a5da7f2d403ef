#pragma once
// The profiling build's watch over the UI thread: every event the UI thread handles is timed from
// its delivery to its return (input, timers, handed-over jobs, the window's frames); one that
// runs longer than the limit is reported with its name and duration, and with the named tasks
// inside it (callbacks, jobs, timers) that took the time.
#include "app/ui/globals/ui_task.hpp"

#include <QGuiApplication>

class QQuickWindow;

#include <array>
#include <chrono>
#include <optional>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::profiling {

inline constexpr const char* kStallTarget = "vantrel::profiling";
inline constexpr std::chrono::milliseconds kStallLimit{50};

struct Stall {
    // The event's kind and receiver ("UpdateRequest to MainWindowRoot"), or the task's own name
    // for a task that ran outside any event.
    std::string name;
    std::chrono::microseconds duration{0};
    // The longest named tasks inside it, longest first, with their durations.
    std::vector<std::pair<std::string, std::chrono::microseconds>> tasks;

    // "{name}: {ms} ms" and the tasks in brackets.
    std::string text() const;
};

// A closure's type name made readable: demangled, without argument lists and namespace noise,
// and for a callback handler the body it wraps.
std::string task_name(const ui::globals::TaskName& name);

class StallWatch final : public ui::globals::TaskWatch {
public:
    using Sink = std::function<void(const Stall&)>;

    // Watches the calling thread (the UI thread) and installs itself as the process's watch.
    StallWatch(std::chrono::microseconds limit, Sink sink);
    ~StallWatch() override;
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    // The installed watch, or null.
    static StallWatch* current();

    // Around the delivery of one event (nested deliveries count as part of the outer one).
    void event_begins(const QObject* receiver, const QEvent* event);
    void event_ends();

    void enter(ui::globals::TaskName name) override;
    void leave() override;

    // Splits the window's frames into their phases, reported as tasks of the event that drew
    // them: waiting for the GPU and the next image, sync, render, submit and present. Frames
    // drawn on Qt's render thread are timed there, by the same phases (see render_frames).
    void watch_frames(QQuickWindow& window);

    // The frames the render thread drew since the last call: how many, and the longest with its
    // phases. A frame over the limit also goes to the render sink, if one is set.
    struct RenderFrames {
        int count = 0;
        std::chrono::microseconds total{0};
        std::optional<Stall> longest;
    };
    RenderFrames render_frames();
    void set_render_sink(Sink sink);

private:
    struct Open {
        ui::globals::TaskName name;
        std::chrono::steady_clock::time_point start;
    };
    using Clock = std::chrono::steady_clock;
    bool watched_thread() const { return std::this_thread::get_id() == thread_; }
    void report(std::string name, std::chrono::microseconds duration);

    std::thread::id thread_;
    std::chrono::microseconds limit_;
    Sink sink_;
    int depth_ = 0;
    Clock::time_point event_start_;
    int event_type_ = 0;
    std::string receiver_name_;
    std::vector<Open> open_;
    std::vector<std::pair<ui::globals::TaskName, std::chrono::microseconds>> finished_;
    // The frame under way: when each phase began (begin, sync, render, end); unset before.
    std::array<std::optional<Clock::time_point>, 4> frame_marks_;
    void mark_frame(std::size_t phase);
    void end_frame();

    // The render thread's side, guarded by its mutex.
    std::mutex render_mutex_;
    std::array<std::optional<Clock::time_point>, 4> render_marks_;
    RenderFrames render_frames_;
    Sink render_sink_;
    std::vector<QMetaObject::Connection> frame_connections_;
    void mark_render_frame(std::size_t phase);
    void end_render_frame();
};

// The application with the watch's hook: every event passes `notify`. Without a watch it only
// hands the event on.
class WatchedApplication : public QGuiApplication {
public:
    WatchedApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// In a profiling run (VANTREL_PROFILING set to a mode): a watch that logs every stall over 50 ms
// with target "vantrel::profiling"; none otherwise.
std::unique_ptr<StallWatch> stall_watch_from_environment();

}  // namespace vantrel::profiling
