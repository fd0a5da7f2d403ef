// Any bytes through the Exif reader, in both modes, and every field through its display text.
#include "io/exif/reader.hpp"
#include "io/metadata/exposure.hpp"
#include "io/metadata/fields.hpp"
#include "io/metadata/read.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel_io;
    const std::span<const std::uint8_t> bytes(data, size);
    for (const auto mode : {exif::Mode::strict, exif::Mode::lenient}) {
        const auto parsed = exif::read_from_container(bytes, mode);
        // A failed parse can still carry Exif data in its error, so that goes through the display
        // code too. The pointer is null when the error holds none.
        const exif::ExifData* found = parsed ? &*parsed : parsed.error().data.get();
        if (found == nullptr) continue;
        for (const exif::Field& field : found->fields()) (void)metadata::display_fields(field, *found);
        (void)metadata::ascii_texts(*found, metadata::export_ascii_entries());
        (void)metadata::exposure_summary(*found).texts();
    }
    (void)metadata::read_orientation(bytes);
    (void)metadata::exposure_summary_from_raw(bytes);
    // Results are thrown away: a crash, a hang or a sanitizer report is what marks an input as
    // bad, and 0 tells libFuzzer the input ran normally.
    return 0;
}
