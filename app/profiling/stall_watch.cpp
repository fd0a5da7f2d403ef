/*
 * Times each outermost Qt event on the watched thread and reports those that reach a limit,
 * together with the longest tasks inside them. WatchedApplication::notify brackets the delivery
 * with event_begins and event_ends; enter and leave, and the window's frame signals, put named
 * spans into finished_ in between, and report sorts and trims them. That state is touched only
 * after a thread check and has no lock. Frames drawn on another thread take a separate path, with
 * their own marks, totals and sink under render_mutex_.
 */
#include "app/profiling/stall_watch.hpp"

#include "app/profiling/profiling_switch.hpp"
#include "base/log.hpp"

#include <QEvent>
#include <QMetaEnum>
#include <QQuickWindow>

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

namespace vantrel::profiling {
namespace {

// Null while no watch exists; notify then delivers events untimed.
std::atomic<StallWatch*> installed{nullptr};

std::string demangled(const char* mangled) {
    int status = 0;
    // The returned buffer comes from malloc and belongs to the caller, hence the copy and the free
    // below. A name that cannot be demangled is used as it is.
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    if (status != 0 || !text) return mangled;
    std::string out(text);
    std::free(text);
    return out;
}

// Drops every balanced "(…)" group: argument lists say nothing about where the time went.
std::string without_arguments(const std::string& text) {
    std::string out;
    int depth = 0;
    for (char c : text) {
        // The depth rises before the character is tested and falls after it, so both brackets
        // vanish with their contents: "a(b(c))d" becomes "ad". A closing bracket without a partner
        // is kept.
        if (c == '(') ++depth;
        if (depth == 0) out += c;
        if (c == ')' && depth > 0) --depth;
    }
    return out;
}

// Searches on from the place of the erased text, since what followed has moved there. what must
// not be empty: an empty string is found again at the same place without end.
void erase_all(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// "f::{lambda#2}" becomes "f": the enclosing function names the work.
void erase_lambdas(std::string& text) {
    for (auto at = text.find("::{lambda#"); at != std::string::npos; at = text.find("::{lambda#", at)) {
        const auto end = text.find('}', at);
        // Without a closing brace the rest of the text goes, which also ends the loop.
        text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
}

// The first template argument after `marker<`, where a handler wraps the body that matters.
std::string wrapped_body(const std::string& text, std::string_view marker) {
    const auto at = text.find(marker);
    if (at == std::string::npos) return text;
    // The marker's own "<" is already behind begin, so depth 0 means the top level of its
    // arguments. From "callback_handler<A<int>, B>" the inner pair takes the depth to 1 and back,
    // and the comma then ends the result "A<int>". If no end is found, the whole text is returned.
    std::size_t begin = at + marker.size();
    int depth = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') ++depth;
        if (c == '>' && depth-- == 0) return text.substr(begin, i - begin);
        if (c == ',' && depth == 0) return text.substr(begin, i - begin);
    }
    return text;
}

std::chrono::microseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

// Cuts to one decimal without rounding: 12345 µs gives 12 and 123 % 10 = 3, so "12.3 ms".
std::string ms_text(std::chrono::microseconds duration) {
    return std::to_string(duration.count() / 1000) + "." + std::to_string(duration.count() / 100 % 10) + " ms";
}

}  // namespace

std::string Stall::text() const {
    std::string out = name + ": " + ms_text(duration);
    if (tasks.empty()) return out;
    out += " (";
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (i > 0) out += ", ";
        out += tasks[i].first + " " + ms_text(tasks[i].second);
    }
    return out + ")";
}

// Prefers the fixed text, then the type's name, then plain "task". Demangling is slow, so this
// runs only while a stall is being reported, not for each task that is timed.
std::string task_name(const ui::globals::TaskName& name) {
    if (name.text) return name.text;
    if (!name.type) return "task";
    // Arguments must go first: "{lambda(int)#2}" has to become "{lambda#2}" before erase_lambdas
    // can recognise it.
    std::string text = without_arguments(demangled(name.type->name()));
    text = wrapped_body(text, "callback_handler<");
    erase_all(text, "vantrel::");
    erase_lambdas(text);
    return text.empty() ? std::string("task") : text;
}

StallWatch::StallWatch(std::chrono::microseconds limit, Sink sink)
    : thread_(std::this_thread::get_id()), limit_(limit), sink_(std::move(sink)) {
    installed.store(this);
    ui::globals::set_task_watch(this);
}

StallWatch::~StallWatch() {
    // The render thread may be in a frame: once it is out, it sees this watch no more.
    for (const auto& c : frame_connections_) QObject::disconnect(c);
    { std::scoped_lock lock(render_mutex_); }
    ui::globals::set_task_watch(nullptr);
    // Clears the pointer only if it still names this watch, so a newer one stays installed. The
    // copy is needed because a failed exchange overwrites its expected value.
    StallWatch* self = this;
    installed.compare_exchange_strong(self, nullptr);
}

StallWatch* StallWatch::current() { return installed.load(std::memory_order_acquire); }

void StallWatch::event_begins(const QObject* receiver, const QEvent* event) {
    // Events sent while another is being handled only raise the depth; their time counts towards
    // the outermost. The thread check comes first so that other threads leave the counter alone.
    if (!watched_thread() || depth_++ > 0) return;
    event_start_ = Clock::now();
    // Copied now for the same reason as the receiver's name: the event may not outlive its
    // delivery.
    event_type_ = event ? static_cast<int>(event->type()) : 0;
    // The receiver may be gone when the event ends: its name is taken now, cheaply.
    receiver_name_ = receiver ? receiver->metaObject()->className() : "nothing";
    finished_.clear();
}

void StallWatch::event_ends() {
    if (!watched_thread() || depth_ == 0 || --depth_ > 0) return;
    const auto duration = since(event_start_);
    if (duration < limit_) return;
    // An event type without a name in the enum, such as an application's own, gives null and is
    // reported as "Event".
    const char* kind = QMetaEnum::fromType<QEvent::Type>().valueToKey(event_type_);
    report(std::string(kind ? kind : "Event") + " to " + receiver_name_, duration);
}

void StallWatch::enter(ui::globals::TaskName name) {
    if (!watched_thread()) return;
    open_.push_back({name, Clock::now()});
}

void StallWatch::leave() {
    // A task that was entered before this watch was set has no entry here, so its leave is
    // ignored.
    if (!watched_thread() || open_.empty()) return;
    const Open task = open_.back();
    open_.pop_back();
    const auto duration = since(task.start);
    // Nested tasks are all noted, so an outer one includes the time of its inner ones and the
    // listed times can add up to more than the event. The name is kept unformatted, and what it
    // points to must last until the event ends.
    if (depth_ > 0) {
        finished_.emplace_back(task.name, duration);
        return;
    }
    // A task outside any event (set-up before the loop runs) stands for itself.
    if (open_.empty() && duration >= limit_) {
        // Leftovers in finished_ belong to an earlier event and must not be listed under this
        // task.
        finished_.clear();
        report(task_name(task.name), duration);
    }
}

void StallWatch::watch_frames(QQuickWindow& window) {
    // Makes the slot for one phase. The connections are direct so that it runs on the emitting
    // thread at the moment of the signal; a queued call would record when it was delivered, and on
    // the wrong thread.
    const auto at = [this](std::size_t phase) { return [this, phase] { mark_frame(phase); }; };
    frame_connections_.push_back(
        QObject::connect(&window, &QQuickWindow::beforeFrameBegin, &window, at(0), Qt::DirectConnection));
    frame_connections_.push_back(
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, at(1), Qt::DirectConnection));
    frame_connections_.push_back(
        QObject::connect(&window, &QQuickWindow::beforeRendering, &window, at(2), Qt::DirectConnection));
    frame_connections_.push_back(
        QObject::connect(&window, &QQuickWindow::afterRendering, &window, at(3), Qt::DirectConnection));
    frame_connections_.push_back(QObject::connect(
        &window, &QQuickWindow::afterFrameEnd, &window, [this] { end_frame(); }, Qt::DirectConnection));
}

void StallWatch::mark_frame(std::size_t phase) {
    if (!watched_thread()) return mark_render_frame(phase);
    // Phase 0 opens a new frame, so marks left by one that never ended are dropped.
    if (phase == 0) frame_marks_.fill(std::nullopt);
    frame_marks_[phase] = Clock::now();
}

namespace {

// Indexed by the phase numbers that watch_frames hands out, so both must keep the same order, with
// a name for each mark.
constexpr const char* kPhaseNames[] = {"frame: wait for the GPU and the next image, polish", "frame: sync",
                                       "frame: render", "frame: submit and present"};

// The phases of a frame that ends now, from the marks of their beginnings.
template <typename Marks, typename Add>
void frame_phases(const Marks& marks, std::chrono::steady_clock::time_point now, Add add) {
    for (std::size_t phase = 0; phase < marks.size(); ++phase) {
        if (!marks[phase]) continue;
        // A phase lasts until the next one that was marked, or until now. With phase 0 marked at 0
        // ms, phase 2 at 5 ms and the end at 9 ms, phase 0 gets 5 ms and phase 2 gets 4 ms; the
        // unmarked ones are left out.
        auto end = now;
        for (std::size_t next = phase + 1; next < marks.size(); ++next)
            if (marks[next]) {
                end = *marks[next];
                break;
            }
        add(kPhaseNames[phase], std::chrono::duration_cast<std::chrono::microseconds>(end - *marks[phase]));
    }
}

}  // namespace

void StallWatch::end_frame() {
    if (!watched_thread()) return end_render_frame();
    // Phases are listed as tasks of the event that draws the frame; outside an event there is
    // nothing to list them under.
    if (depth_ == 0) return;
    frame_phases(frame_marks_, Clock::now(), [this](const char* name, std::chrono::microseconds took) {
        finished_.emplace_back(ui::globals::TaskName{name, nullptr}, took);
    });
    frame_marks_.fill(std::nullopt);
}

void StallWatch::mark_render_frame(std::size_t phase) {
    std::scoped_lock lock(render_mutex_);
    if (phase == 0) render_marks_.fill(std::nullopt);
    render_marks_[phase] = Clock::now();
}

void StallWatch::end_render_frame() {
    Stall frame{"frame on the render thread", {}, {}};
    // Filled under the lock but called after it is released, so a slow sink holds up neither the
    // other users of the lock nor itself when it calls back into the watch.
    Sink sink;
    {
        std::scoped_lock lock(render_mutex_);
        // The frame's beginning was not seen, for instance when the signals were connected halfway
        // through it, so it has no duration to count.
        if (!render_marks_[0]) return;
        const auto now = Clock::now();
        frame.duration = since(*render_marks_[0]);
        frame_phases(render_marks_, now, [&frame](const char* name, std::chrono::microseconds took) {
            frame.tasks.emplace_back(name, took);
        });
        std::sort(frame.tasks.begin(), frame.tasks.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        render_marks_.fill(std::nullopt);
        ++render_frames_.count;
        render_frames_.total += frame.duration;
        // The frame is sorted before it is copied here, so the longest one is kept with its phases
        // in order too. A tie keeps the earlier frame.
        if (!render_frames_.longest || frame.duration > render_frames_.longest->duration) render_frames_.longest = frame;
        if (frame.duration >= limit_) sink = render_sink_;
    }
    if (sink) sink(frame);
}

StallWatch::RenderFrames StallWatch::render_frames() {
    std::scoped_lock lock(render_mutex_);
    // Reads and resets under one lock, so each frame is counted in exactly one call's result.
    return std::exchange(render_frames_, RenderFrames{});
}

void StallWatch::set_render_sink(Sink sink) {
    std::scoped_lock lock(render_mutex_);
    render_sink_ = std::move(sink);
}

void StallWatch::report(std::string name, std::chrono::microseconds duration) {
    Stall stall{std::move(name), duration, {}};
    std::sort(finished_.begin(), finished_.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [task, took] : finished_) {
        // The list is sorted longest first, so the first short task ends it. With a limit of 50 ms
        // the cut is at 10 ms: of tasks taking 30, 12 and 9 ms the first two are named.
        if (stall.tasks.size() == 3 || took < limit_ / 5) break;
        stall.tasks.emplace_back(task_name(task), took);
    }
    finished_.clear();
    if (sink_) sink_(stall);
}

bool WatchedApplication::notify(QObject* receiver, QEvent* event) {
    StallWatch* watch = StallWatch::current();
    if (!watch) return QGuiApplication::notify(receiver, event);
    watch->event_begins(receiver, event);
    // A destructor ends the event after the base call has returned, and also when a handler
    // throws; otherwise the depth would stay raised and no later event would be timed.
    struct End {
        StallWatch* watch;
        ~End() { watch->event_ends(); }
    } end{watch};
    return QGuiApplication::notify(receiver, event);
}

std::unique_ptr<StallWatch> stall_watch_from_environment() {
    if (profiling_mode_from_environment() == ProfilingMode::off) return nullptr;
    // The constructor already installs the watch, so stalls are seen from here until the caller
    // lets go of the returned pointer. Frame phases need watch_frames as well, called with a
    // window.
    auto watch = std::make_unique<StallWatch>(kStallLimit, [](const Stall& stall) {
        base::log::warn(kStallTarget, "UI thread stalled: {}", stall.text());
    });
    // The render thread's long frames hold up no input, only the next frame.
    watch->set_render_sink([](const Stall& frame) { base::log::info(kStallTarget, "Slow frame: {}", frame.text()); });
    return watch;
}

}  // namespace vantrel::profiling
