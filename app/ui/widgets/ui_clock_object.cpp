/*
 * Runs a UiClock from real time for QML. sync() moves the clock to the elapsed reading, which
 * fires due timers, and publish() then tells bindings about the new `now`. When deadlines may have
 * changed, the clock calls arm(), which sets one wake-up timer whose timeout leads back to sync().
 * In manual mode that wake-up stays stopped and advance() moves the clock instead.
 */
#include "app/ui/widgets/ui_clock_object.hpp"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace vantrel::ui::widgets {

namespace {
constexpr const char* kClockName = "vantrel_ui_clock";
}

UiClockObject::UiClockObject(QObject* parent) : QObject(parent) {
    elapsed_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] { sync(); });
    clock_.on_deadline_changed([this] { arm(); });
}

UiClockObject& UiClockObject::of(QQmlEngine& engine) {
    if (auto* existing = engine.findChild<UiClockObject*>(kClockName, Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    auto* made = new UiClockObject(&engine);
    made->setObjectName(kClockName);
    QJSEngine::setObjectOwnership(made, QJSEngine::CppOwnership);
    return *made;
}

UiClockObject* UiClockObject::create(QQmlEngine* qml, QJSEngine*) { return &of(*qml); }

void UiClockObject::set_manual(bool manual) {
    if (manual == manual_) return;
    // Catches up while still on the monotonic timer, so manual mode starts from the current
    // reading.
    if (!manual_) sync();
    manual_ = manual;
    if (!manual_) {
        // Back on the monotonic timer: continue from the manual reading.
        elapsed_.restart();
        elapsed_base_ = clock_.now();
    }
    arm();
    emit manual_changed();
}

void UiClockObject::tick() {
    if (!manual_) sync();
}

void UiClockObject::advance(double ms) {
    // Written as !(ms > 0) so that NaN is refused along with zero and negative steps.
    if (!manual_ || !(ms > 0)) return;
    clock_.advance(ms);
    publish();
}

void UiClockObject::sync() {
    clock_.advance_to(elapsed_base_ + static_cast<double>(elapsed_.nsecsElapsed()) / 1e6);
    publish();
}

void UiClockObject::publish() {
    if (clock_.now() == published_) return;
    published_ = clock_.now();
    emit now_changed();
}

void UiClockObject::arm() {
    const auto deadline = clock_.next_deadline();
    if (manual_ || !deadline) {
        wake_.stop();
        return;
    }
    const double wait = *deadline - clock_.now();
    // Rounds up to whole milliseconds: a wait of 0.3 becomes 1, where 0 would wake before the
    // deadline and arm again.
    wake_.start(static_cast<int>(std::clamp(std::ceil(wait), 0.0, 1e9)));
}

}  // namespace vantrel::ui::widgets
