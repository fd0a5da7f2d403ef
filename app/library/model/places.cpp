#include "app/library/model/places.hpp"

#include "app/library/view/listing.hpp"

#include <algorithm>

namespace vantrel::library {

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return path_components(a) == path_components(b);
}

bool within(const std::filesystem::path& path, const std::filesystem::path& ancestor) {
    const auto p = path_components(path);
    const auto a = path_components(ancestor);
    return a.size() <= p.size() && std::equal(a.begin(), a.end(), p.begin());
}

}  // namespace vantrel::library
