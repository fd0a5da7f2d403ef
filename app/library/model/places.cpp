#include "app/library/model/places.hpp"

#include "app/library/view/listing.hpp"

#include <algorithm>
#include <string_view>

namespace vantrel::library {

namespace {

// The next component of a path's text from `at`, as path_components counts them: empty parts
// and "." after the first component are skipped. Reads without allocating: the sidebar compares
// many paths on every refresh.
std::string_view next_component(std::string_view text, std::size_t& at, bool first) {
    while (at <= text.size()) {
        if (at == 0 && !text.empty() && text[0] == '/') {
            at = 1;
            return text.substr(0, 1);
        }
        const auto end = std::min(text.find('/', at), text.size());
        const std::string_view part = text.substr(at, end - at);
        at = end + 1;
        if (part.empty() || (part == "." && !first)) {
            first = first && part.empty();
            continue;
        }
        return part;
    }
    return {};
}

}  // namespace

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string_view x = a.native(), y = b.native();
    if (x == y) return true;
    std::size_t i = 0, j = 0;
    bool first = true;
    for (;;) {
        const auto p = next_component(x, i, first);
        const auto q = next_component(y, j, first);
        if (p != q) return false;
        if (p.empty()) return true;
        first = false;
    }
}

std::string path_key(const std::filesystem::path& path) {
    const std::string_view text = path.native();
    std::string key;
    key.reserve(text.size());
    std::size_t at = 0;
    bool first = true;
    // Components cannot hold a separator, so one between them keeps the key unambiguous.
    for (auto part = next_component(text, at, first); !part.empty(); part = next_component(text, at, first)) {
        if (!first) key += '/';
        key += part;
        first = false;
    }
    return key;
}

bool within(const std::filesystem::path& path, const std::filesystem::path& ancestor) {
    const auto p = path_components(path);
    const auto a = path_components(ancestor);
    return a.size() <= p.size() && std::equal(a.begin(), a.end(), p.begin());
}

}  // namespace vantrel::library
