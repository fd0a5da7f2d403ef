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

    static PipelineError input_buffer(BufferError source) { return {Kind::InputBufferError, source, {}, {}, {}}; }
    static PipelineError raw_develop(RawError source) { return {Kind::RawDevelopError, {}, std::move(source), {}, {}}; }
    static PipelineError input_size_mismatch(Size expected, Size actual) {
        return {Kind::InputSizeMismatch, {}, {}, expected, actual};
    }

    Kind kind() const { return kind_; }
    Size expected() const { return expected_; }
    Size actual() const { return actual_; }
    std::string message() const;
    // The underlying cause, if any.
    std::optional<base::Error> source() const;
    base::Error error() const;

private:
    PipelineError(Kind kind, std::optional<BufferError> buffer, std::optional<RawError> raw, Size expected, Size actual)
        : kind_(kind), buffer_(buffer), raw_(std::move(raw)), expected_(expected), actual_(actual) {}
    Kind kind_;
    std::optional<BufferError> buffer_;
    std::optional<RawError> raw_;
    Size expected_{};
    Size actual_{};
};

}  // namespace irisel::pipeline
