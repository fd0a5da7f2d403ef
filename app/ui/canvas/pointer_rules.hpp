#pragma once
// What the canvas does with the pointer: the cursor, the wheel and the brush arithmetic. The QML
// layer only forwards events; every decision is here so it can be checked without a window.
namespace vantrel::ui::canvas {

// The tools that take the pointer, each already gated by the view's tool panels.
struct Modes {
    bool picker = false;
    bool heal = false;
    bool brush = false;
    bool mask = false;
    bool over_spot = false;  // heal: the pointer is over a placed spot
};

enum class Cursor { crosshair, none, grab, grabbing };
Cursor cursor(const Modes& modes, bool pressed);

// A mouse binding: the flags it needs held. Further held modifiers do not spoil a match.
struct Binding {
    bool control = false;
    bool shift = false;
};
struct Held {
    bool control_or_meta = false;
    bool shift = false;
};
bool matches(Binding binding, Held held);

// The part of the layer the photo is fitted to: the layer less the strips that the develop panel's
// column and the filmstrip's band take at its right and bottom. Over those strips the pointer is
// beside the photo, not on it: it neither zooms nor pans the view.
struct CanvasArea {
    double width = 0;
    double height = 0;
};
bool on_canvas(CanvasArea area, double x, double y);

struct Wheel {
    double dx = 0;
    double dy = 0;
    double x = 0;  // the pointer, in layer coordinates
    double y = 0;
    CanvasArea canvas;
    Held held;
    Modes modes;
    bool wheel_pans = false;  // the editor prefers panning: plain turns pan
    Binding pan;
    Binding brush_size;
    Binding brush_hardness;
    double size = 40;      // current brush size
    double hardness = 50;  // current brush hardness
    double layer_width = 0;
    double layer_height = 0;
};

enum class WheelKind { none, pan, zoom, brush_size, brush_hardness, heal_scale, heal_softness };
struct WheelAction {
    WheelKind kind = WheelKind::none;
    double a = 0;  // pan: dx; zoom: factor; brush: the new value; heal: factor or step
    double b = 0;  // pan: dy
};
// Whether a turn that changes no brush pans the view (else it zooms): the pan binding is held,
// or the turn comes from a touchpad and neither Ctrl nor Meta is held. The crop box forwards
// its turns with the same decision.
bool scroll_pans(Binding pan, Held held, bool wheel_pans);
// The hardness binding is checked before the size binding (it is the size one plus Shift). A
// turn off the canvas that changes no brush does nothing.
WheelAction wheel(const Wheel& turn);

// 1.0014 to the power of dy clamped to ±120: one notch is one step however fast the wheel spins.
double zoom_factor(double dy);
// Size grows by 1.003^sum, rounded to two decimals (half away from zero), kept in 2..250.
double grown_brush_size(double size, double sum);
double moved_hardness(double hardness, double sum);
// A layer without area takes no pointer work: nothing divides by its size, nothing is sent.
bool has_area(double width, double height);

}  // namespace vantrel::ui::canvas
