/*
 * Carries one pipeline failure as a kind plus the details that belong to it. Each static factory
 * sets the kind and fills only the matching fields, and error() then joins the message with the
 * cause for callers that want a base::Error.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/error.hpp"
#include "engine/errors.hpp"

namespace irisel::pipeline {

class PipelineError {
public:
    enum class Kind { InputBufferError, RawDevelopError, InputSizeMismatch };
    using Size = std::pair<std::uint32_t, std::uint32_t>;

    // Each cause is set in place: GCC takes a moved empty std::optional<RawError> for one read
    // uninitialised.
    static PipelineError input_buffer(BufferError source) {
        PipelineError e(Kind::InputBufferError);
        e.buffer_.emplace(source);
        return e;
    }
    static PipelineError raw_develop(RawError source) {
        PipelineError e(Kind::RawDevelopError);
        e.raw_.emplace(std::move(source));
        return e;
    }
    static PipelineError input_size_mismatch(Size expected, Size actual) {
        PipelineError e(Kind::InputSizeMismatch);
        e.expected_ = expected;
        e.actual_ = actual;
        return e;
    }

    Kind kind() const { return kind_; }
    Size expected() const { return expected_; }
    Size actual() const { return actual_; }
    std::string message() const;
    // The underlying cause, if any.
    std::optional<base::Error> source() const;
    base::Error error() const;

private:
    // Private, so that an error can only start from a factory and its kind always agrees with its
    // details.
    explicit PipelineError(Kind kind) : kind_(kind) {}
    Kind kind_;
    std::optional<BufferError> buffer_;
    std::optional<RawError> raw_;
    // Both sizes stay (0, 0) unless the kind is InputSizeMismatch.
    Size expected_{};
    Size actual_{};
};

}  // namespace irisel::pipeline
