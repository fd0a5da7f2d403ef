#pragma once
// The process's environment as start-up reads it: taken once from the entry point's `env`.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::startup {

class Environment {
public:
    Environment() = default;
    explicit Environment(char** env);
    explicit Environment(const std::map<std::string, std::string>& values) : values_(values.begin(), values.end()) {}

    std::optional<std::string> get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name).has_value(); }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

// Display-check mode: VANTREL_DISPLAY_CHECK is present, whatever its value.
bool display_check_mode(const Environment& env);

}  // namespace vantrel::startup
