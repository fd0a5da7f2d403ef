/*
 * Renders a TiffError as text, with a prefix in message() and as a quoted, escaped
 * constructor-like form in debug(). The Io kind draws on io_, the others on text_, because the
 * factories fill only the matching one.
 */
#include "brisco/formats/tiff/error.hpp"

namespace brisco::formats::tiff {

std::string TiffError::message() const {
    switch (kind_) {
        case Kind::Overflow: return fmt::format("Overflow error: {}", text_);
        case Kind::General: return fmt::format("General error: {}", text_);
        case Kind::FormatMismatch: return fmt::format("Format mismatch: {}", text_);
        case Kind::Io: return fmt::format("I/O error: {}", io_.message);
    }
    // Reached only if kind_ holds no listed enumerator.
    return text_;
}

std::string TiffError::debug() const {
    switch (kind_) {
        case Kind::Overflow: return fmt::format("Overflow({:?})", text_);
        case Kind::General: return fmt::format("General({:?})", text_);
        case Kind::FormatMismatch: return fmt::format("FormatMismatch({:?})", text_);
        case Kind::Io:
            return fmt::format("Io({}, {:?})", io_.kind == IoError::Kind::UnexpectedEof ? "UnexpectedEof" : "Other",
                               io_.message);
    }
    return text_;
}

}  // namespace brisco::formats::tiff
