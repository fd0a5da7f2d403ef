#pragma once
// The mask list's commands on the open photo's layers: the two switches of a row, duplicating,
// selecting (with the brush refinement), reordering, clearing the paint and removing the adding or
// the subtracting strokes. Rows count from the newest mask; a row out of range names none. The
// callers refresh MasksState and ask for a frame.
#include "app/editor/editor.hpp"

#include <cstdint>

namespace vantrel::image_develop::masks::layers {

// Flips the row's `visible` flag.
void toggle_first_switch(editor::Editor& editor, int row);
// Flips the row's `invert` flag.
void toggle_second_switch(editor::Editor& editor, int row);
// Copies the row's mask (" copy" after its name) just above it and selects the copy; refused at
// 16 masks and while the mask waits for its subject.
void duplicate_layer(editor::Editor& editor, int row);
// Selects the row's mask (a row out of range deselects), dropping an untouched mask left
// behind; `mode` is the brush refinement of a mask that is not a brush mask.
void select_layer(editor::Editor& editor, int row, std::uint8_t mode);
// Swaps the row's mask with the one `delta` rows further down the list.
void move_layer(editor::Editor& editor, int row, int delta);
// Removes every paint operation of the selected mask.
void clear_layer_paint(editor::Editor& editor);

}  // namespace vantrel::image_develop::masks::layers

namespace vantrel::image_develop::masks::parts {

// Removes the selected mask's adding (1) or subtracting (2) strokes; 0 does nothing.
void remove_part(editor::Editor& editor, std::uint8_t part);

}  // namespace vantrel::image_develop::masks::parts
