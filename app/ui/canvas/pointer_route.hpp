#pragma once
// Where a press, release, move or double click over the photo goes: the picker, the spot tool,
// the mask tool or the view (pan, zoom to a point). Keeps the last pointer position (drag steps
// pan by the distance since the previous step) and which tool a left press handed the drag to.
#include "app/ui/canvas/pointer_rules.hpp"

#include <limits>
#include <vector>

namespace vantrel::ui::canvas {

enum class Button { left, right, middle };

enum class Call {
    sample_at,    // the picker samples under the pointer
    pick_at,      // the picker takes the colour
    spot,         // spot tool stroke: x, phase, y
    spot_hover,   // spot tool, no button held
    mask,         // mask tool stroke: x, phase, y
    pan,          // x, y are the distance to move
    zoom_toggle,  // zoom to the point and back
};

struct Step {
    Call call;
    double x = 0;
    double y = 0;
    int phase = 0;  // strokes: 0 press, 1 move, 2 release
    bool operator==(const Step&) const = default;
};

class PointerRoute {
public:
    // Double clicks and double taps zoom only on the canvas (the whole layer until it is set).
    void set_canvas(CanvasArea canvas) { canvas_ = canvas; }
    CanvasArea canvas() const { return canvas_; }

    // `double_tap`: the press completed a touch double tap (the caller asks the shared detector
    // for every press, so that it sees them all).
    std::vector<Step> press(const Modes& modes, Button button, double x, double y, bool double_tap);
    std::vector<Step> release(const Modes& modes, Button button, double x, double y);
    // Any change of the pointer position, hovering or with a button held.
    std::vector<Step> move(const Modes& modes, bool pressed, bool hovered, double x, double y);
    std::vector<Step> double_click(double x, double y) const;

    double last_x() const { return last_x_; }
    double last_y() const { return last_y_; }

private:
    enum class Owner { none, spot, mask };
    // A tool gets the moves and the release of a drag only when its left press started it
    // there: a drag with another button never reaches it half-way.
    Owner owner_ = Owner::none;
    CanvasArea canvas_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    double last_x_ = 0;
    double last_y_ = 0;
};

}  // namespace vantrel::ui::canvas
