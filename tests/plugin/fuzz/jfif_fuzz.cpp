// Fuzz target of the JPEG segment reader and the EXIF structures it keeps.
#include "brisco/formats/jfif/jfif.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisco::formats;
    brisco::Cursor cursor({data, size});
    auto j = jfif::Jfif::parse(cursor);
    if (!j) return 0;
    if (const tiff::Ifd* exif = j->exif()) {
        for (const auto& [tag, entry] : exif->entries) (void)entry.value.force_u32(0);
        for (const auto& next : exif->chain) (void)next.entries.size();
    }
    if (const auto* xmp = j->xmp()) (void)xmp->packet.size();
    return 0;
}
