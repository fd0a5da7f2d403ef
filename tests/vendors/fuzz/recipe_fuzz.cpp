// Any bytes through the recipe reader, as a JPEG or as the head of a RAF file.
#include "vendors/fujifilm/jpeg.hpp"
#include "vendors/fujifilm/summary.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel_vendors::fujifilm;
    if (const auto recipe = jpeg::parse_recipe(std::span<const std::uint8_t>(data, size))) (void)recipe_summary(*recipe);
    return 0;
}
