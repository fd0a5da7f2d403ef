#pragma once
// The arithmetic behind the window's keyboard shortcuts: stepping and moving the library's focus,
// and the brush steps of the bracket keys.
namespace vantrel::ui::window {

// The focus index `delta` photos on, saturated to the 32-bit range (the handler clamps it to the
// photos shown).
int step_target(int focus_index, int delta);

// The index a row up (delta -1) or down (+1) from the focused photo: the focus moved by
// `columns` × `delta`, held between the last photo and 0 in single precision; 0 for an empty
// grid. The float becomes an int by truncation, saturated to the 32-bit range.
int move_rows_target(int photo_count, int focus_index, int columns, int delta);

// The bracket keys' brush size step: size × factor in double precision, rounded to hundredths
// (halves away from zero), then held to 2..250.
float scaled_brush_size(float size, float factor);

// The brace keys' hardness step: a single-precision add, held to 0..100.
float stepped_brush_hardness(float hardness, float step);

}  // namespace vantrel::ui::window
