#include "app/editor/frame/mask_hand_over.hpp"

namespace vantrel::editor::frame {

// The mask layers reach the engine with the rest of the edit today (their painted strokes
// replayed from the edit); live paint slots and the selection overlay join here.
bool hand_masks_to_engine(Editor&, irisel::pipeline::Pipeline&) { return false; }

}  // namespace vantrel::editor::frame
