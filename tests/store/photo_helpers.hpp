#pragma once
// Photos and marks for the tests of the store's changes.
#include "store/catalog/catalog.hpp"
#include "temp_folder.hpp"

#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace store_test {

// `count` photos in `folder`, "p0.jpg" on with their numbers `digits` wide, each of its own bytes.
inline std::vector<std::filesystem::path> make_photos(const std::filesystem::path& folder, int count, int digits) {
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> photos;
    for (int p = 0; p < count; ++p) {
        photos.push_back(folder / fmt::format("p{:0{}}.jpg", p, digits));
        write_bytes(photos.back(), fmt::format("pixels {}", p));
    }
    return photos;
}

inline std::vector<std::string> texts(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.string());
    return out;
}

inline vantrel_store::catalog::Marks rating(std::uint8_t r) {
    vantrel_store::catalog::Marks m;
    m.rating = r;
    return m;
}

}  // namespace store_test
