#pragma once
// The parser's standard help layout, with what the short help (-h) leaves out and the long
// help (--help) adds: the root's long description and the help texts of possible values.
#include <CLI/CLI.hpp>
#include <map>
#include <span>
#include <string>

#include "cli/cli.hpp"

namespace tavik {

class HelpFormatter : public CLI::Formatter {
public:
    void set_long_about(const CLI::App* app, std::string text) { long_about_[app] = std::move(text); }
    void set_possible_values(const CLI::Option* option, std::span<const PossibleValue> values) {
        possible_values_[option] = values;
    }

    // The help of `app`; `usage_name` is the command path shown in the usage line ("tavik apply").
    std::string help(const CLI::App& app, const std::string& usage_name, bool long_help);
    std::string usage(const CLI::App& app, const std::string& usage_name) const { return make_usage(&app, usage_name); }

    std::string make_description(const CLI::App* app) const override;
    std::string make_option_desc(const CLI::Option* option) const override;

private:
    bool long_help_ = false;
    std::map<const CLI::App*, std::string> long_about_;
    std::map<const CLI::Option*, std::span<const PossibleValue>> possible_values_;
};

}  // namespace tavik
