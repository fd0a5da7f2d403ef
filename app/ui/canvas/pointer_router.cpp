/*
 * Wraps one PointerRoute for QML: modes and button numbers are converted on the way in, and the
 * steps become a list of maps on the way out. Presses and moves can change the last position, so
 * they pass through steps(), which signals it; releases and double clicks leave it alone and skip
 * the signal.
 */
#include "app/ui/canvas/pointer_router.hpp"

#include "app/ui/canvas/canvas_rules.hpp"

namespace vantrel::ui::canvas {

namespace {

// Every other value, such as a back or forward button, counts as middle. The route only tells left
// from the rest.
Button button_of(int button) {
    switch (button) {
    case Qt::LeftButton: return Button::left;
    case Qt::RightButton: return Button::right;
    default: return Button::middle;
    }
}

// These strings are what QML compares against, so a new Call needs its name here and a branch
// there.
const char* call_name(Call call) {
    switch (call) {
    case Call::sample_at: return "sample_at";
    case Call::pick_at: return "pick_at";
    case Call::spot: return "spot";
    case Call::spot_hover: return "spot_hover";
    case Call::mask: return "mask";
    case Call::pan: return "pan";
    case Call::zoom_toggle: return "zoom_toggle";
    }
    return "";
}

QVariantList as_list(const std::vector<Step>& steps) {
    QVariantList list;
    for (const Step& step : steps) {
        list << QVariantMap{{"call", QString::fromLatin1(call_name(step.call))},
                            {"x", step.x},
                            {"y", step.y},
                            {"phase", step.phase}};
    }
    return list;
}

}  // namespace

// The route has already run when the argument arrives, so handlers of moved() read the new
// position. The signal also goes out for a hover that changed nothing.
QVariantList PointerRouter::steps(const std::vector<Step>& steps) {
    emit moved();
    return as_list(steps);
}

QVariantList PointerRouter::press(const QVariantMap& modes, int button, double x, double y, bool double_tap) {
    return steps(route_.press(modes_from(modes), button_of(button), x, y, double_tap));
}

QVariantList PointerRouter::release(const QVariantMap& modes, int button, double x, double y) {
    return as_list(route_.release(modes_from(modes), button_of(button), x, y));
}

QVariantList PointerRouter::move(const QVariantMap& modes, bool pressed, bool hovered, double x, double y) {
    return steps(route_.move(modes_from(modes), pressed, hovered, x, y));
}

QVariantList PointerRouter::double_click(double x, double y) const { return as_list(route_.double_click(x, y)); }

void PointerRouter::set_canvas_width(double width) {
    // An unchanged width sends no signal, which keeps bindings from re-evaluating for nothing. The
    // height is carried over, and it stays infinite until it is set itself.
    if (route_.canvas().width == width) return;
    route_.set_canvas({width, route_.canvas().height});
    emit canvas_changed();
}

void PointerRouter::set_canvas_height(double height) {
    if (route_.canvas().height == height) return;
    route_.set_canvas({route_.canvas().width, height});
    emit canvas_changed();
}

}  // namespace vantrel::ui::canvas
