// Fuzz target of the CIFF heap walk and the record getters.
#include "brisco/formats/ciff/ciff.hpp"

#include <cstddef>
#include <cstdint>

namespace {

// Reads each entry at index 0, at its last index and one past it, then recurses into the
// sub-directories. A count of 0 skips the subtraction, so all three reads then use index 0.
void exercise(const brisco::formats::ciff::CiffIfd& ifd) {
    for (const auto& [tag, e] : ifd.entries) {
        (void)e.get_u32(0);
        (void)e.get_u32(e.count ? e.count - 1 : 0);
        (void)e.get_u32(e.count);
        (void)e.get_strings();
    }
    for (const auto& sub : ifd.sub_ifds) exercise(sub);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using brisco::formats::ciff::CiffIfd;
    auto tree = CiffIfd::new_file({data, size});
    if (tree) {
        exercise(*tree);
        (void)tree->find_entry(brisco::formats::ciff::CiffTag::MakeModel);
    }
    return 0;
}
