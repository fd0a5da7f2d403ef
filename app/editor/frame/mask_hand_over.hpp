#pragma once
// The masks' part of the frame's hand-over to the engine: the mask layers with their paint
// slots and the selected mask's overlay. Called every frame with a photo open, after the
// edit's parameters went to the engine.
#include "app/editor/editor.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace vantrel::editor::frame {

// True when the viewport must be drawn again.
bool hand_masks_to_engine(Editor& editor, irisel::pipeline::Pipeline& pipeline);

}  // namespace vantrel::editor::frame
