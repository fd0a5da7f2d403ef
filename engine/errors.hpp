/*
 * Value types that carry a failure as a kind plus its detail, and turn into a base::Error on
 * demand. They share no base class, only the same three calls: message() for the text, source()
 * for the cause or null, and error() for the conversion. The classes with private constructors are
 * built through their static factories, which pair each kind with the detail it needs, so
 * message() and source() can rely on that pairing.
 */
#pragma once
// The engine's error values. Each displays through message(), the text users and logs see, and
// exposes its carried cause through source().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.hpp"

namespace irisel {

class GpuInitError {
public:
    enum class Kind { NoAdapter, SoftwareAdapterOnly, NoDevice };

    static GpuInitError no_adapter(base::Error source) { return {Kind::NoAdapter, std::move(source)}; }
    // The one kind without a cause, so source() gives null here.
    static GpuInitError software_adapter_only() { return {Kind::SoftwareAdapterOnly, std::nullopt}; }
    static GpuInitError no_device(base::Error source) { return {Kind::NoDevice, std::move(source)}; }

    Kind kind() const { return kind_; }
    std::string message() const;
    // The pointer refers into this object and must not outlive it.
    const base::Error* source() const { return source_ ? &*source_ : nullptr; }
    base::Error error() const;

private:
    GpuInitError(Kind kind, std::optional<base::Error> source) : kind_(kind), source_(std::move(source)) {}
    Kind kind_;
    std::optional<base::Error> source_;
};

class WgpuImageError {
public:
    enum class Kind { PipelineInitializationError, WgpuDeviceError };

    static WgpuImageError pipeline_initialization(base::Error source) {
        return {Kind::PipelineInitializationError, std::move(source)};
    }
    static WgpuImageError device_error(base::Error source) { return {Kind::WgpuDeviceError, std::move(source)}; }

    Kind kind() const { return kind_; }
    std::string message() const;
    // Never null, because both factories require a cause.
    const base::Error* source() const { return &source_; }
    // message() is a fixed text without the cause, so the chained source_ is what carries the
    // detail onward.
    base::Error error() const { return base::Error(message(), source_); }

private:
    WgpuImageError(Kind kind, base::Error source) : kind_(kind), source_(std::move(source)) {}
    Kind kind_;
    base::Error source_;
};

// The error type of the input upload; it has one variant.
struct BufferError {
    enum class Kind { BufferCreationFailed };
    Kind kind = Kind::BufferCreationFailed;
    std::string message() const { return "Failed to create buffer"; }
    const base::Error* source() const { return nullptr; }
    base::Error error() const { return base::Error(message()); }
};

struct OutOfGpuMemory {
    std::pair<std::uint32_t, std::uint32_t> size;  // width, height in pixels
    std::string message() const;
    const base::Error* source() const { return nullptr; }
    base::Error error() const { return base::Error(message()); }
};

// The kind of the base::Error a RawError becomes; its code is the RawError's Kind.
inline constexpr std::string_view raw_error_kind = "raw";

class RawError {
public:
    enum class Kind { InvalidFrame, Unsupported, Decode };

    static RawError invalid_frame(std::string reason) { return {Kind::InvalidFrame, std::move(reason)}; }
    static RawError unsupported(std::string reason) { return {Kind::Unsupported, std::move(reason)}; }
    static RawError decode(std::string reason) { return {Kind::Decode, std::move(reason)}; }

    Kind kind() const { return kind_; }
    const std::string& reason() const { return reason_; }
    std::string message() const;
    const base::Error* source() const { return nullptr; }
    base::Error error() const {
        base::Error e(message());
        // The code is the enumerator's position: InvalidFrame 0, Unsupported 1, Decode 2.
        // Reordering Kind changes the codes that readers of the base::Error see.
        e.set_kind(std::string(raw_error_kind), static_cast<int>(kind_));
        return e;
    }

private:
    RawError(Kind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}
    Kind kind_;
    std::string reason_;
};

class LutError {
public:
    enum class Kind { Read, Invalid };

    static LutError read(std::string path, base::Error io) { return {Kind::Read, std::move(path), std::move(io)}; }
    static LutError invalid(std::string path, std::string message) {
        // The plain text is wrapped in a base::Error so that both kinds can share detail_.
        return {Kind::Invalid, std::move(path), base::Error(std::move(message))};
    }

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    std::string message() const;
    // For Invalid, detail_ is only the wrapped message text and not a separate cause, so it isn't
    // exposed.
    const base::Error* source() const { return kind_ == Kind::Read ? &detail_ : nullptr; }
    base::Error error() const { return base::Error(message()); }

private:
    LutError(Kind kind, std::string path, base::Error detail)
        : kind_(kind), path_(std::move(path)), detail_(std::move(detail)) {}
    Kind kind_;
    std::string path_;
    base::Error detail_;
};

}  // namespace irisel
