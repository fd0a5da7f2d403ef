#pragma once
// The stand-in plug-in as the process's RAW engine: chosen before anything asks for the engines.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "image_fixtures.hpp"
#include "io/raw/fake_plugin.hpp"

namespace source_testing {

inline const bool fake_plugin_chosen = (::setenv("VANTREL_BRISCO_LIB", FAKE_BRISCO_SO, 1), true);

// A w × h Bayer sensor of even level, with an optional hot sample.
inline std::vector<std::uint16_t> flat_samples(std::uint32_t w, std::uint32_t h, std::uint16_t level = 1000) {
    return std::vector<std::uint16_t>(std::size_t{w} * h, level);
}

inline void write_file(const std::filesystem::path& path, const image_fixtures::Bytes& bytes) {
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace source_testing
