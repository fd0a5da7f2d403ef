#pragma once
// The library's error value: a failed decode with its text, or a readable file the library
// does not decode. Nothing is thrown for file damage; every fallible step returns this.
#include "brisco/formats/tiff/error.hpp"
#include "brisco/io_error.hpp"

#include <fmt/format.h>

#include <expected>
#include <string>
#include <string_view>
#include <variant>

namespace brisco {

class BriscoError {
public:
    struct DecoderFailed {
        std::string text;
        friend bool operator==(const DecoderFailed&, const DecoderFailed&) = default;
    };
    struct Unsupported {
        std::string what, model, make, mode;
        // The format is recognised, but this build has no decoder for it: `what` says which.
        bool absent_from_build = false;
        friend bool operator==(const Unsupported&, const Unsupported&) = default;
    };

    BriscoError(DecoderFailed v) : value_(std::move(v)) {}
    BriscoError(Unsupported v) : value_(std::move(v)) {}
    // A container reader's error becomes a failed decode carrying its display text.
    BriscoError(const formats::tiff::TiffError& e) : value_(DecoderFailed{e.message()}) {}

    static BriscoError decoder_failed(std::string text) { return DecoderFailed{std::move(text)}; }
    // Any camera definition with `make`, `model` and `mode` texts.
    template <class Camera>
    static BriscoError unsupported(const Camera& camera, std::string what) {
        return Unsupported{std::move(what), std::string(camera.model), std::string(camera.make),
                           std::string(camera.mode)};
    }
    // "{} files are not supported by this build": a recognised format without a decoder here.
    static BriscoError not_in_this_build(std::string_view format);
    static BriscoError io_context(std::string_view context, const IoError& error, std::string_view path);
    // "Couldn't find tag TiffCommonTag::<name>".
    static BriscoError missing_tag(std::string_view tag_name);
    // A read outside the file: "I/O Error without context: {}" (logged as "I/O error: {}").
    static BriscoError from_io(const IoError& error);

    const DecoderFailed* decoder_failed_value() const { return std::get_if<DecoderFailed>(&value_); }
    const Unsupported* unsupported_value() const { return std::get_if<Unsupported>(&value_); }
    bool is_unsupported() const { return unsupported_value() != nullptr; }
    bool is_absent_from_build() const { return is_unsupported() && unsupported_value()->absent_from_build; }

    // The display text.
    std::string message() const;

    friend bool operator==(const BriscoError&, const BriscoError&) = default;

private:
    std::variant<DecoderFailed, Unsupported> value_;
};

template <class T>
using BriscoResult = std::expected<T, BriscoError>;

// A failed decode with `text`, ready to return from any BriscoResult function.
inline std::unexpected<BriscoError> fail(std::string text) {
    return std::unexpected(BriscoError::decoder_failed(std::move(text)));
}

}  // namespace brisco

template <>
struct fmt::formatter<brisco::BriscoError> : fmt::formatter<std::string> {
    auto format(const brisco::BriscoError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string>::format(e.message(), ctx);
    }
};
