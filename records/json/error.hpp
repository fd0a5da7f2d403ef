#pragma once
// Reader errors: a kind for callers and tests, and the message text, with the line and column
// of the offending text when the error comes from a text reader.
#include "base/error.hpp"

#include <cstddef>
#include <expected>
#include <string>

namespace vantrel_core::json {

enum class ErrorKind {
    // Syntax errors of the text reader.
    UnexpectedEnd,
    ExpectedColon,
    ExpectedCommaOrEnd,
    ExpectedValue,
    KeyMustBeString,
    InvalidNumber,
    InvalidEscape,
    InvalidUnicode,
    ControlCharacter,
    InvalidUtf8,
    TrailingCharacters,
    TrailingComma,
    NestingTooDeep,
    // Errors of the records read from the text or from a value.
    InvalidType,
    InvalidValue,
    InvalidLength,
    UnknownVariant,
    DuplicateField,
    MissingField,
    // A record's own check failed (codecs, sizes); the message says which.
    Custom,
    // A writer was handed a value it cannot write so that it reads back.
    Unwritable,
};

class Error : public base::Error {
public:
    Error(ErrorKind kind, std::string what, std::size_t line = 0, std::size_t column = 0);

    ErrorKind kind() const { return kind_; }
    // The message without the position.
    const std::string& what() const { return what_; }
    // 1-based; 0 when the error carries no position.
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

private:
    ErrorKind kind_;
    std::string what_;
    std::size_t line_;
    std::size_t column_;
};

template <class T>
using Result = std::expected<T, Error>;

}  // namespace vantrel_core::json
