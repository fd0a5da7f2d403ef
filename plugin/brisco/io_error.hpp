#pragma once
// The I/O failure of reads from a byte view: a kind and the text shown for it.
#include <string>

namespace brisco {

struct IoError {
    enum class Kind { UnexpectedEof, Other };
    Kind kind = Kind::Other;
    std::string message;

    static IoError unexpected_eof(std::string message) { return {Kind::UnexpectedEof, std::move(message)}; }
    // The short-read error of every cursor.
    static IoError fill_buffer() { return unexpected_eof("failed to fill whole buffer"); }
    static IoError other(std::string message) { return {Kind::Other, std::move(message)}; }

    const std::string& text() const { return message; }
    friend bool operator==(const IoError&, const IoError&) = default;
};

}  // namespace brisco
