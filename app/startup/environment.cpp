/*
 * Copies the environment block into a map once, so later lookups don't see changes made to the
 * process's environment.
 */
#include "app/startup/environment.hpp"

namespace vantrel::startup {

Environment::Environment(char** env) {
    for (char** entry = env; entry && *entry; ++entry) {
        std::string_view text(*entry);
        // Split at the first "=", so "A=b=c" gives A the value "b=c". Entries without one are
        // skipped.
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        // emplace keeps the first of two entries with the same name.
        values_.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
}

std::optional<std::string> Environment::get(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    // A variable set to nothing gives an empty string, not none, so has() is true for it.
    return it->second;
}

bool display_check_mode(const Environment& env) { return env.has("VANTREL_DISPLAY_CHECK"); }

}  // namespace vantrel::startup
