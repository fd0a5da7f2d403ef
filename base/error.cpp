/*
 * Follows an error's causes from the outermost inwards to list, join, search or compare them, and
 * builds errors from errno values.
 */
#include "base/error.hpp"

#include <cstring>
#include <fmt/format.h>

namespace base {

std::vector<std::string> Error::chain() const {
    std::vector<std::string> out;
    for (const Error* e = this; e != nullptr; e = e->source()) out.push_back(e->message());
    return out;
}

std::string Error::full() const {
    std::string out = message_;
    for (const Error* e = source(); e != nullptr; e = e->source()) {
        out += ": ";
        out += e->message();
    }
    return out;
}

// The pointer leads into this chain, so it must not outlive the errors that hold it.
const Error* Error::find_kind(std::string_view kind) const {
    for (const Error* e = this; e != nullptr; e = e->source())
        if (e->kind_ == kind) return e;
    return nullptr;
}

// Only the messages count, in order; kinds and codes are ignored.
bool operator==(const Error& a, const Error& b) { return a.chain() == b.chain(); }

std::string os_error_text(int error_number) {
    char buffer[256];
    // This form returns the text, which need not lie in `buffer`, so the returned pointer is the
    // one to use.
    const char* text = strerror_r(error_number, buffer, sizeof buffer);
    return fmt::format("{} (os error {})", text, error_number);
}

Error os_error(int error_number) {
    Error e(os_error_text(error_number));
    e.set_kind("os", error_number);
    return e;
}

}  // namespace base
