#pragma once
// Whether the UI toolkit will find a display: without one it would abort the process. An X
// display is held from the check until the toolkit's own connection is up: a server that resets
// when its last client leaves (as an X server does by default) hangs up connections while it
// resets, and another program's client that came and went would leave ours the one to meet it.
#include "app/startup/environment.hpp"

#include <chrono>
#include <expected>
#include <string>
#include <utility>

struct xcb_connection_t;

namespace vantrel::startup {

// One connection to the X display, closed when dropped (none for a display that needs none).
class DisplayHold {
public:
    DisplayHold() = default;
    explicit DisplayHold(xcb_connection_t* connection) : connection_(connection) {}
    DisplayHold(DisplayHold&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}
    DisplayHold& operator=(DisplayHold&& other) noexcept;
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;
    ~DisplayHold() { release(); }

    bool holds() const { return connection_ != nullptr; }
    void release();

private:
    xcb_connection_t* connection_ = nullptr;
};

// How long a connection refused or hung up is tried again: a server's reset takes moments.
inline constexpr std::chrono::milliseconds kDisplayRetryFor{3000};

// Offscreen and minimal platforms need none; Wayland is taken at its word; an X display must
// accept a connection, which is held. The error reads as a sentence after "Error: ".
std::expected<DisplayHold, std::string> probe_display(const Environment& env,
                                                      std::chrono::milliseconds retry_for = kDisplayRetryFor);

// The error said for an X display the toolkit couldn't connect to.
std::string unreachable_display_text(const Environment& env);

}  // namespace vantrel::startup
