/*
 * Tries the libraries in file order and returns a pointer into `sources`, which must outlive it.
 */
#include "tools/licence_list/by_file_name.hpp"

#include <fnmatch.h>

namespace licence_list {

const toml::table* library_by_file_name(const toml::table& sources, const std::string& file_name) {
    const auto* libraries = sources["library"].as_array();
    if (!libraries) return nullptr;
    for (const auto& node : *libraries) {
        const auto* library = node.as_table();
        const auto* patterns = library ? (*library)["links"].as_array() : nullptr;
        if (!patterns) continue;
        // Patterns that aren't strings are skipped. Without flags, fnmatch lets `*` match slashes
        // and a leading dot too.
        for (const auto& pattern : *patterns)
            if (auto text = pattern.value<std::string>(); text && fnmatch(text->c_str(), file_name.c_str(), 0) == 0)
                return library;
    }
    return nullptr;
}

}  // namespace licence_list
