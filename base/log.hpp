#pragma once
// Logging facade: every line carries a target, the module path of its origin
// ("vantrel_store::catalog", "irisel::pipeline::stages"). Without an installed sink lines are
// dropped before they are formatted (the command-line companion installs none).
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base::log {

enum class Level { error, warn, info, debug, trace };

std::string_view level_name(Level level);

struct Line {
    Level level;
    std::string target;
    std::string message;
};

using Sink = std::function<void(const Line&)>;

// Installs the process's sink and returns the previous one; an empty sink drops every line.
Sink set_sink(Sink sink);
bool enabled();

// A logger placed in front of the sink (crash reports): sees every line the filter keeps, before
// the sink writes it. Null removes it.
using Tap = void (*)(const Line& line);
void set_tap(Tap tap);

// Lines the filter refuses are dropped before they are formatted; null (the start) keeps all.
using Filter = bool (*)(Level level, std::string_view target);
void set_filter(Filter filter);
// A sink is installed and the filter keeps lines of this level and target.
bool enabled(Level level, std::string_view target);
void write(Level level, std::string_view target, std::string message);

template <class... A>
void error(std::string_view target, fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::error, target)) write(Level::error, target, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warn(std::string_view target, fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::warn, target)) write(Level::warn, target, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void info(std::string_view target, fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::info, target)) write(Level::info, target, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void debug(std::string_view target, fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::debug, target)) write(Level::debug, target, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void trace(std::string_view target, fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::trace, target)) write(Level::trace, target, fmt::format(f, std::forward<A>(a)...));
}

// Collects lines while it lives (tests); restores the previous sink when destroyed.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    // True when a line of this target contains the text.
    bool contains(std::string_view target, std::string_view text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    Sink previous_;
};

}  // namespace base::log
