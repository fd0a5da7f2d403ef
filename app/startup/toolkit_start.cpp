#include "app/startup/toolkit_start.hpp"

#include <QtGlobal>

#include <cstdlib>

namespace vantrel::startup {
namespace {

// The toolkit's message handler is a plain function: it finds the guard standing through these.
const ToolkitStartGuard* standing = nullptr;
QtMessageHandler before = nullptr;

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (before) before(type, context, message);
    if (type == QtFatalMsg && standing) standing->on_fatal();
}

}  // namespace

ToolkitStartGuard::ToolkitStartGuard(std::function<void()> say) : say_(std::move(say)), standing_(true) {
    standing = this;
    before = qInstallMessageHandler(on_message);
}

void ToolkitStartGuard::end() {
    if (!standing_) return;
    standing_ = false;
    standing = nullptr;
    qInstallMessageHandler(before);
    before = nullptr;
}

void ToolkitStartGuard::on_fatal() const {
    if (say_) say_();
    // Inside the toolkit's half-made start: nothing else is left to run or to tear down.
    std::_Exit(1);
}

}  // namespace vantrel::startup
