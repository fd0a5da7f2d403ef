#pragma once
// GPU work of the open photo that the window need not wait for (rendering ahead, the chain of a
// new photo, RAW development, a new photo's upload) goes to the queue the window shares in
// slices (irisel::gpu::SlicedSubmissions): the window's frames wait behind one slice instead of
// the whole of it. Someone has to poll the device for the next slice to go.
#include "app/editor/editor.hpp"

#include <memory>

namespace vantrel::editor::frame {

// Polls the device every millisecond while sliced work waits to be sent; then stops.
void keep_slices_moving(Editor& editor, const std::shared_ptr<EditorCell>& cell);

// The editor's frames wait until the work submitted so far is done (`gpu_idle`).
void wait_for_gpu(Editor& editor);

}  // namespace vantrel::editor::frame
