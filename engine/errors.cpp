/*
 * Builds the texts shown for the engine's errors. Each message() switches on the stored kind and
 * formats the carried detail into one line. GpuInitError::error() also chains its cause.
 */
#include "engine/errors.hpp"

#include <fmt/format.h>

namespace irisel {

std::string GpuInitError::message() const {
    switch (kind_) {
        // The cause is optional, so a missing one leaves the text empty after the colon.
        case Kind::NoAdapter: return fmt::format("No GPU adapter found: {}", source_ ? source_->full() : "");
        case Kind::SoftwareAdapterOnly: return "Only a software (CPU) adapter is available";
        case Kind::NoDevice: return fmt::format("The GPU device couldn't be created: {}", source_ ? source_->full() : "");
    }
    // Reached only if kind_ holds a value outside the enumerators.
    return {};
}

base::Error GpuInitError::error() const {
    // The text already holds the cause's text; the chain keeps it reachable as well.
    return source_ ? base::Error(message(), *source_) : base::Error(message());
}

std::string WgpuImageError::message() const {
    return kind_ == Kind::PipelineInitializationError ? "Failed to initialize pipeline" : "WGPU device error";
}

// A size of {8000, 6000} prints as 8000 × 6000: width first.
std::string OutOfGpuMemory::message() const {
    return fmt::format("Not enough GPU memory for a {} × {} px image", size.first, size.second);
}

std::string RawError::message() const {
    switch (kind_) {
        case Kind::InvalidFrame: return fmt::format("Invalid RAW frame: {}", reason_);
        case Kind::Unsupported: return fmt::format("Unsupported RAW file: {}", reason_);
        case Kind::Decode: return fmt::format("Failed to decode RAW file: {}", reason_);
    }
    return {};
}

// A read failure prints the I/O error's full(), an invalid file only message().
std::string LutError::message() const {
    if (kind_ == Kind::Read) return fmt::format("Could not read LUT {}: {}", path_, detail_.full());
    return fmt::format("Invalid .cube LUT {}: {}", path_, detail_.message());
}

}  // namespace irisel
