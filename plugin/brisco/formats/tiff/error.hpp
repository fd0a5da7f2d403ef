#pragma once
// The error of the container readers: four kinds, each with its display prefix.
#include "brisco/io_error.hpp"

#include <fmt/format.h>

#include <expected>
#include <string>

namespace brisco::formats::tiff {

class TiffError {
public:
    enum class Kind { Overflow, General, FormatMismatch, Io };

    static TiffError overflow(std::string text) { return TiffError(Kind::Overflow, std::move(text), {}); }
    static TiffError general(std::string text) { return TiffError(Kind::General, std::move(text), {}); }
    static TiffError format_mismatch(std::string text) {
        return TiffError(Kind::FormatMismatch, std::move(text), {});
    }
    static TiffError io(IoError error) { return TiffError(Kind::Io, {}, std::move(error)); }
    // The short read of a cursor.
    static TiffError eof() { return io(IoError::fill_buffer()); }

    Kind kind() const { return kind_; }
    // The carried text (for Io the I/O error's text).
    const std::string& text() const { return kind_ == Kind::Io ? io_.message : text_; }
    const IoError& io_error() const { return io_; }

    // "General error: ..." and the like.
    std::string message() const;
    // Kind name and content, as logged for skipped entries.
    std::string debug() const;

    friend bool operator==(const TiffError&, const TiffError&) = default;

private:
    TiffError(Kind kind, std::string text, IoError io) : kind_(kind), text_(std::move(text)), io_(std::move(io)) {}

    Kind kind_;
    std::string text_;
    IoError io_;
};

template <class T>
using TiffResult = std::expected<T, TiffError>;

}  // namespace brisco::formats::tiff

template <>
struct fmt::formatter<brisco::formats::tiff::TiffError> : fmt::formatter<std::string> {
    auto format(const brisco::formats::tiff::TiffError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string>::format(e.message(), ctx);
    }
};
