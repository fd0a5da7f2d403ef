#pragma once
// A callback of a UI global or of the main window: a slot for at most one handler. The UI
// invokes it through a Q_INVOKABLE that forwards here; without a handler nothing happens.
#include "app/ui/globals/ui_task.hpp"

#include <QtGlobal>

#include <functional>
#include <utility>

namespace vantrel::ui::globals {

template <class... A>
class Callback {
public:
    using Handler = std::function<void(A...)>;

    // Replaces the handler (the old one is dropped).
    void install(Handler handler) { handler_ = std::move(handler); }
    bool installed() const { return static_cast<bool>(handler_); }

    void invoke(A... args) {
        if (!handler_) return;
        // The handler is taken out while it runs, so that it can't be replaced under its feet.
        Handler running = std::move(handler_);
        handler_ = nullptr;
        {
            const UiTask task(running.target_type());
            running(args...);
        }
        if (handler_) qFatal("A callback handler installed a new handler for its own callback");
        handler_ = std::move(running);
    }

private:
    Handler handler_;
};

}  // namespace vantrel::ui::globals
