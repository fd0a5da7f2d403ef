/*
 * Turns a PipelineError into text and into a base::Error that carries the underlying cause when
 * there is one.
 */
#include "engine/pipeline/pipeline_error.hpp"

#include <fmt/format.h>

namespace irisel::pipeline {

std::string PipelineError::message() const {
    switch (kind_) {
        case Kind::InputBufferError: return "Failed to initialize input buffer";
        case Kind::RawDevelopError: return "Failed to develop RAW data";
        case Kind::InputSizeMismatch:
            return fmt::format("Replacement input is ({}, {}) px, the pipeline's is ({}, {}) px", actual_.first,
                               actual_.second, expected_.first, expected_.second);
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<base::Error> PipelineError::source() const {
    // The factories set at most one cause, so the order of these tests does not matter; a size
    // mismatch has none.
    if (buffer_) return buffer_->error();
    if (raw_) return raw_->error();
    return std::nullopt;
}

base::Error PipelineError::error() const {
    if (auto cause = source()) return base::Error(message(), *cause);
    return base::Error(message());
}

}  // namespace irisel::pipeline
