#pragma once
// The images of a pipeline are tiled working images behind shared handles; two handles are the
// same image when they point at the same object.
#include <memory>

#include "engine/buffer/input_buffer.hpp"

namespace irisel::pipeline {

using Image = std::shared_ptr<buffer::InputBuffer>;

}  // namespace irisel::pipeline
