/*
 * Routes each line from its caller to the installed sink, through state held by one logger object.
 * A caller asks enabled first, which takes no lock, and write then fetches the sink under the
 * mutex and calls the tap and the sink outside it. Filter and tap are plain function pointers in
 * atomics; the sink, a function object, needs the mutex. A capture is installed as a sink like any
 * other.
 */
#include "base/log.hpp"

#include <atomic>
#include <memory>

namespace base::log {
namespace {

// The one logger of the process.
struct Logger {
    std::mutex mutex;
    // Shared, so that a sink being replaced lives on until the last write that holds it has
    // returned.
    std::shared_ptr<const Sink> sink;
    std::atomic<bool> active{false};
    std::atomic<Filter> filter{nullptr};
    std::atomic<Tap> tap{nullptr};
};

Logger& logger() {
    static Logger instance;
    return instance;
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
        case Level::error: return "ERROR";
        case Level::warn: return "WARN";
        case Level::info: return "INFO";
        case Level::debug: return "DEBUG";
        case Level::trace: return "TRACE";
    }
    return "INFO";
}

Sink set_sink(Sink sink) {
    auto& l = logger();
    std::scoped_lock lock(l.mutex);
    Sink previous = l.sink ? *l.sink : Sink{};
    l.active = static_cast<bool>(sink);
    l.sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    return previous;
}

bool enabled() { return logger().active.load(std::memory_order_relaxed); }

void set_tap(Tap tap) { logger().tap.store(tap); }

void set_filter(Filter filter) { logger().filter.store(filter); }

bool enabled(Level level, std::string_view target) {
    if (!enabled()) return false;
    const Filter filter = logger().filter.load(std::memory_order_relaxed);
    return !filter || filter(level, target);
}

void write(Level level, std::string_view target, std::string message) {
    auto& l = logger();
    // The lock covers just the copy of the pointer. A sink may therefore log or call set_sink
    // itself without deadlock, but it can also run on several threads at once and still receive a
    // line after it was replaced.
    std::shared_ptr<const Sink> sink;
    {
        std::scoped_lock lock(l.mutex);
        sink = l.sink;
    }
    if (!sink) return;
    const Line line{level, std::string(target), std::move(message)};
    if (const Tap tap = l.tap.load(std::memory_order_relaxed)) tap(line);
    (*sink)(line);
}

Capture::Capture() {
    previous_ = set_sink([this](const Line& line) {
        std::scoped_lock lock(mutex_);
        lines_.push_back(line);
    });
}

Capture::~Capture() { set_sink(std::move(previous_)); }

std::vector<Line> Capture::lines() const {
    std::scoped_lock lock(mutex_);
    return lines_;
}

bool Capture::contains(std::string_view target, std::string_view text) const {
    std::scoped_lock lock(mutex_);
    for (const auto& line : lines_)
        if (line.target == target && line.message.find(text) != std::string::npos) return true;
    return false;
}

void Capture::clear() {
    std::scoped_lock lock(mutex_);
    lines_.clear();
}

}  // namespace base::log
