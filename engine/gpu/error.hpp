#pragma once
// Errors of the GPU layer. Like WebGPU, most of them are not returned by the call that caused
// them: they go to the innermost matching error scope or, without one, to the device's
// uncaptured-error callback.
#include <string>

#include "engine/gpu/types.hpp"

namespace irisel::gpu {

enum class ErrorType { validation, out_of_memory, internal };

struct Error {
    ErrorType type = ErrorType::validation;
    std::string message;
};

const char* error_type_name(ErrorType type);

}  // namespace irisel::gpu
