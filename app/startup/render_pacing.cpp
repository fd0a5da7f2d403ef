#include "app/startup/render_pacing.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuick/private/qquickwindow_p.h>

namespace vantrel::startup {
namespace {

using Clock = std::chrono::steady_clock;

// A frame that seems to take longer than this may never end (one the render thread gave up on,
// a window hidden meanwhile): the request goes anyway. A window's first frame on a software
// device, compiling its shaders, takes most of a second on a loaded machine, and ends.
constexpr std::chrono::milliseconds kLongestHold{2000};

constexpr const char* kName = "vantrel_render_pacing";

}  // namespace

void RenderPacing::install(QQuickWindow& window) {
    if (!of(window)) new RenderPacing(window);
}

const RenderPacing* RenderPacing::of(const QQuickWindow& window) {
    return window.findChild<RenderPacing*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly);
}

RenderPacing::RenderPacing(QQuickWindow& window) : QObject(&window), window_(window) {
    setObjectName(QString::fromLatin1(kName));
    // Both on the thread that renders.
    connect(
        &window, &QQuickWindow::beforeFrameBegin, this,
        [this] {
            drawing_since_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            drawing_.store(true, std::memory_order_release);
        },
        Qt::DirectConnection);
    connect(
        &window, &QQuickWindow::afterFrameEnd, this,
        [this] {
            drawing_.store(false, std::memory_order_release);
            QMetaObject::invokeMethod(this, &RenderPacing::frame_ended, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window.installEventFilter(this);
}

bool RenderPacing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::UpdateRequest) return false;
    if (!drawing_.load(std::memory_order_acquire)) return false;
    const auto since = Clock::time_point(Clock::duration(drawing_since_.load(std::memory_order_relaxed)));
    if (Clock::now() - since > kLongestHold) return false;
    held_back_.fetch_add(1, std::memory_order_relaxed);
    // Layouts still follow now, as they would with the request: input that comes before the
    // frame hits the items where they are.
    QQuickWindowPrivate::get(&window_)->polishItems();
    if (!waiting_) {
        waiting_ = true;
        // Should the frame's end never be heard of, the request still goes.
        QTimer::singleShot(kLongestHold, this, [this] { frame_ended(); });
    }
    return true;
}

void RenderPacing::frame_ended() {
    if (!waiting_) return;
    waiting_ = false;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window_, &request);
}

}  // namespace vantrel::startup
