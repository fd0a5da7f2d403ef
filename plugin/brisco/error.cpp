/*
 * Builds error values with fixed wording and renders them for display. I/O and missing-tag errors
 * become failed decodes, so message() puts its "possibly corrupt image" prefix before their text.
 */
#include "brisco/error.hpp"

#include "base/log.hpp"

namespace brisco {

BriscoError BriscoError::not_in_this_build(std::string_view format) {
    // The true flag makes message() return this sentence alone, without the empty model, make and
    // mode.
    return Unsupported{fmt::format("{} files are not supported by this build", format), "", "", "", true};
}

BriscoError BriscoError::io_context(std::string_view context, const IoError& error, std::string_view path) {
    return decoder_failed(fmt::format("I/O error in context '{}', {} on file: {}", context, error.message, path));
}

BriscoError BriscoError::missing_tag(std::string_view tag_name) {
    return decoder_failed(fmt::format("Couldn't find tag TiffCommonTag::{}", tag_name));
}

BriscoError BriscoError::from_io(const IoError& error) {
    // Logged on creation, unlike io_context, which leaves reporting to the caller.
    base::log::error("brisco", "I/O error: {}", error.message);
    return decoder_failed(fmt::format("I/O Error without context: {}", error.message));
}

std::string BriscoError::message() const {
    if (const auto* f = decoder_failed_value())
        return fmt::format("Failed to decode image, possibly corrupt image: {}", f->text);
    // Relies on the variant having two alternatives; with a third, this get could throw.
    const auto& u = std::get<Unsupported>(value_);
    if (u.absent_from_build) return u.what;
    return fmt::format("Error: {}, model '{}', make: '{}', mode: '{}'", u.what, u.model, u.make, u.mode);
}

}  // namespace brisco
