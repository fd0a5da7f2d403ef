#pragma once
// The error convention: fallible operations return std::expected<T, E>. E carries a message
// (lower-case text, the cause appended after ": ") and an optional chain of causes.
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class Error {
public:
    Error() = default;
    explicit Error(std::string message) : message_(std::move(message)) {}
    Error(std::string message, Error cause)
        : message_(std::move(message)), source_(std::make_shared<const Error>(std::move(cause))) {}

    const std::string& message() const { return message_; }
    const Error* source() const { return source_.get(); }

    // An optional tag that lets callers tell errors apart without reading their text:
    // a kind ("os", "sqlite", or a module's own) and a number within it (errno, result code).
    Error& set_kind(std::string kind, int code = 0) {
        kind_ = std::move(kind);
        code_ = code;
        return *this;
    }
    const std::string& kind() const { return kind_; }
    int code() const { return code_; }
    // The first error of that kind in the chain, this one included, or null.
    const Error* find_kind(std::string_view kind) const;

    // A new error whose cause is this one.
    Error context(std::string outer) const { return Error(std::move(outer), *this); }

    // The messages from the outermost to the innermost cause.
    std::vector<std::string> chain() const;
    // "message: cause: cause", as logged or shown.
    std::string full() const;

    friend bool operator==(const Error& a, const Error& b);

private:
    std::string message_;
    std::shared_ptr<const Error> source_;
    std::string kind_;
    int code_ = 0;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) { return std::unexpected(Error(std::move(message))); }
inline std::unexpected<Error> fail(std::string message, Error cause) {
    return std::unexpected(Error(std::move(message), std::move(cause)));
}

// The operating system's text for an errno value, e.g. "No such file or directory (os error 2)".
std::string os_error_text(int error_number);
// Kind "os", code the errno value.
Error os_error(int error_number);

}  // namespace base
