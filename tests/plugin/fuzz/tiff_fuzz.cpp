// Fuzz target of the TIFF readers: the file reader, the embedded-structure reader, maker notes,
// strip and tile slices, EXIF merging and the value getters over whatever they found.
#include "brisco/exif.hpp"
#include "brisco/formats/tiff/reader.hpp"
#include "brisco/rawsource.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace brisco;
using namespace brisco::formats::tiff;

// Runs the getters and slice readers on one directory, then goes one level down. Maker notes and
// sub-directories are followed only from depth 0, which bounds the work on deeply nested input.
void exercise(const Ifd& ifd, const RawSource& file, Cursor& cursor, int depth) {
    for (const auto& [tag, entry] : ifd.entries) {
        const Value& v = entry.value;
        (void)v.count();
        (void)v.byte_size();
        (void)v.type_name();
        (void)v.as_string();
        // With a count of 5 the indices are 0 and 4; an empty value gets index 0 twice, because
        // the guard avoids computing 0 - 1.
        for (std::uint64_t i : {std::uint64_t(0), v.count() ? v.count() - 1 : 0}) {
            (void)v.get_u8(i);
            (void)v.get_u16(i);
            (void)v.get_u32(i);
            (void)v.get_u64(i);
            (void)v.get_f32(i);
            (void)v.force_u32(i);
        }
    }
    (void)Exif::from_ifd(ifd);
    (void)ifd.data_mode();
    (void)ifd.strip_data(file);
    (void)ifd.tile_data(file);
    if (ifd.contains_singlestrip_image()) (void)ifd.singlestrip_data(file);
    (void)ifd.collect_with_tag(37500);
    (void)ifd.get_entry_recursive(37500);
    (void)ifd.read_entry_word(0x2010, cursor);
    for (bool relative : {false, true}) {
        auto note = ifd.parse_makernote(cursor, relative);
        // Both the outer result and the inner value must be set before the double dereference. At
        // depth 1 the note is still parsed but not followed.
        if (note && *note && depth == 0) exercise(**note, file, cursor, depth + 1);
    }
    for (const auto& [tag, list] : ifd.sub)
        for (const Ifd& s : list)
            if (depth == 0) exercise(s, file, cursor, depth + 1);
}

}  // namespace

// Reads the same bytes through two entry points, and a failure of the first does not stop the
// second.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RawSource file = RawSource::from_vec(std::vector<std::uint8_t>(data, data + size));
    {
        Cursor cursor(file.bytes());
        auto reader = TiffReader::create(cursor, false, std::vector<std::uint16_t>{33424, 0x3000});
        if (reader) {
            (void)main_image_ifd(reader->ifds());
            (void)Ifd::find_makernote_ifd(reader->ifds());
            (void)reader->has_entry(50706);
            for (const Ifd& ifd : reader->ifds()) exercise(ifd, file, cursor, 0);
        }
    }
    {
        // A fresh cursor makes this pass independent of where the first one stopped.
        Cursor cursor(file.bytes());
        auto root = Ifd::parse_root(cursor, 0, std::vector<std::uint16_t>{330, 34665});
        if (root) exercise(*root, file, cursor, 0);
    }
    return 0;
}
