#pragma once
// The toolkit's start on the display. Should the display go away or hang up between the check
// and the toolkit's own connection, the toolkit says so in a fatal message and aborts; while the
// guard stands, that message ends the start the program's way instead: its own words, status 1.
#include <functional>

namespace vantrel::startup {

class ToolkitStartGuard {
public:
    // `say` writes the program's message and flushes what must be; the process then ends with 1.
    explicit ToolkitStartGuard(std::function<void()> say);
    ~ToolkitStartGuard() { end(); }
    ToolkitStartGuard(const ToolkitStartGuard&) = delete;
    ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;

    // The toolkit is up: its messages go where they went before.
    void end();

    // What the guard does with a fatal message; public for the toolkit's handler.
    void on_fatal() const;

private:
    std::function<void()> say_;
    bool standing_ = false;
};

}  // namespace vantrel::startup
