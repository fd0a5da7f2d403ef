#pragma once
// Frame pacing for Qt's threaded render loop: the UI thread hands the scene over to the render
// thread (polish and sync) and waits meanwhile; if the render thread is still drawing, submitting
// or presenting the last frame, that wait is the whole rest of it. The window's update requests
// are therefore held back while a frame is under way and go, at once, when it ends: the UI thread
// handles input in the meantime instead of waiting. The items are still polished (laid out) at
// once, as the request would have.
#include <QObject>

#include <atomic>
#include <chrono>

class QQuickWindow;

namespace vantrel::startup {

class RenderPacing : public QObject {
public:
    // Paces the window's frames for as long as it lives (it is the window's child).
    static void install(QQuickWindow& window);

    // How many update requests waited for the frame before them (tests, the bench).
    std::uint64_t held_back() const { return held_back_.load(); }
    static const RenderPacing* of(const QQuickWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit RenderPacing(QQuickWindow& window);
    void frame_ended();

    QQuickWindow& window_;
    // Set by the render thread from the start of a frame to its end.
    std::atomic<bool> drawing_{false};
    std::atomic<std::chrono::steady_clock::rep> drawing_since_{0};
    // An update request waits for the frame's end (UI thread only).
    bool waiting_ = false;
    std::atomic<std::uint64_t> held_back_{0};
};

}  // namespace vantrel::startup
