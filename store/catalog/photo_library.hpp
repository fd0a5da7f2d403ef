#pragma once
// What the catalog asks of the platform's photo library: whether a path lies inside it and the
// library's own identifier for such a photo. No platform registers a library on Linux; the
// default answers say so.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vantrel_store::catalog {

struct PhotoLibrary {
    std::function<bool(const std::filesystem::path&)> contains = [](const std::filesystem::path&) { return false; };
    std::function<std::optional<std::string>(const std::filesystem::path&)> identifier =
        [](const std::filesystem::path&) { return std::nullopt; };
};

}  // namespace vantrel_store::catalog
