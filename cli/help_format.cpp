/*
 * Renders help in the parser's standard layout and adds text to it in the long form. help() sets
 * long_help_ around make_help(), which calls back into make_description() and make_option_desc();
 * the member carries the mode to them because their signatures have no place for it.
 */
#include "cli/help_format.hpp"

#include <algorithm>

namespace tavik {

std::string HelpFormatter::help(const CLI::App& app, const std::string& usage_name, bool long_help) {
    long_help_ = long_help;
    std::string text = make_help(&app, usage_name, CLI::AppFormatMode::Normal);
    // Both overrides are public; called outside help() they give the short text.
    long_help_ = false;
    return text;
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
    if (long_help_) {
        // An app with no registered long text gets the standard description in the long help too.
        if (auto found = long_about_.find(app); found != long_about_.end()) return found->second + "\n";
    }
    return CLI::Formatter::make_description(app);
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
    std::string text = CLI::Formatter::make_option_desc(option);
    auto found = possible_values_.find(option);
    if (!long_help_ || found == possible_values_.end()) return text;
    // The option's type already names the values; the long help adds what they mean.
    const auto& values = found->second;
    if (std::none_of(values.begin(), values.end(), [](const PossibleValue& v) { return !v.help.empty(); })) return text;
    text += "\nPossible values:";
    for (const PossibleValue& value : values) {
        text += "\n- ";
        text += value.name;
        if (!value.help.empty()) {
            text += ": ";
            text += value.help;
        }
    }
    return text;
}

}  // namespace tavik
