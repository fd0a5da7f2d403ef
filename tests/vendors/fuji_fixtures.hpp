/*
 * Builds Fujifilm test data from the inside out: entries become a maker note, the note goes into
 * an Exif block, and the block into a JPEG. The note's numbers stay little-endian even when the
 * Exif block around it is big-endian.
 */
#pragma once
// Fujifilm maker notes, JPEGs carrying them and RAF files, built by the tests.
#include "io/fixtures/containers.hpp"
#include "io/fixtures/tiff.hpp"

#include <bit>

namespace fuji_fixtures {

using fixtures::Bytes;

struct NoteEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    Bytes values;  // little-endian, as maker notes store them
};

inline NoteEntry note_sshort(std::uint16_t tag, std::int16_t v) {
    Bytes b;
    // The cast keeps the two's complement bits: -1 is stored as FF FF.
    fixtures::put_le(b, static_cast<std::uint16_t>(v), 2);
    return {tag, 8, 1, b};
}
inline NoteEntry note_short(std::uint16_t tag, std::uint16_t v) {
    Bytes b;
    fixtures::put_le(b, v, 2);
    return {tag, 3, 1, b};
}
inline NoteEntry note_slongs(std::uint16_t tag, std::vector<std::int32_t> values) {
    Bytes b;
    for (auto v : values) fixtures::put_le(b, static_cast<std::uint32_t>(v), 4);
    return {tag, 9, static_cast<std::uint32_t>(values.size()), b};
}
inline NoteEntry note_long(std::uint16_t tag, std::uint32_t v) {
    Bytes b;
    fixtures::put_le(b, v, 4);
    return {tag, 4, 1, b};
}

// "FUJIFILM", the offset 12 of its IFD, the IFD and then the values that don't fit.
inline Bytes maker_note(const std::vector<NoteEntry>& entries) {
    Bytes out = fixtures::text_bytes("FUJIFILM");
    fixtures::put_le(out, 12, 4);
    fixtures::put_le(out, entries.size(), 2);
    // Offsets count from the note's first byte: header, entry count, 12 bytes per entry and the
    // closing offset. With one entry the values start at 12 + 2 + 12 + 4 = 30.
    std::size_t data_at = 12 + 2 + 12 * entries.size() + 4;
    Bytes data;
    for (const NoteEntry& e : entries) {
        fixtures::put_le(out, e.tag, 2);
        fixtures::put_le(out, e.type, 2);
        fixtures::put_le(out, e.count, 4);
        // Up to four bytes sit in the entry itself, padded with zeros; two 32-bit values need
        // eight and go to the data area.
        if (e.values.size() <= 4) {
            Bytes field = e.values;
            field.resize(4, 0);
            fixtures::append(out, field);
        } else {
            // The offset must be taken before the values are appended, while data.size() still
            // marks their start.
            fixtures::put_le(out, data_at + data.size(), 4);
            fixtures::append(data, e.values);
        }
    }
    // No further IFD follows.
    fixtures::put_le(out, 0, 4);
    fixtures::append(out, data);
    return out;
}

// An Exif block whose Exif IFD holds the maker note.
inline Bytes exif_with_note(const Bytes& note, bool big_endian = false) {
    fixtures::Tiff t(big_endian);
    const int ifd0 = t.add_ifd();
    const int exif = t.add_ifd();
    t.ascii(ifd0, 271, "FUJIFILM");
    t.link(ifd0, 0x8769, exif);
    t.rationals(exif, 33437, {{28, 10}});
    t.entry(exif, 0x927C, 7, static_cast<std::uint32_t>(note.size()), note);
    return t.build();
}

inline Bytes jpeg_with_recipe(const std::vector<NoteEntry>& entries, bool big_endian = false) {
    return fixtures::jpeg_with_exif(exif_with_note(maker_note(entries), big_endian));
}

inline Bytes floats(const std::vector<float>& values, bool big_endian) {
    Bytes b;
    // Writes the float's bit pattern in the asked byte order: 1.0f is 3F 80 00 00 when big-endian.
    for (float v : values) fixtures::put(b, std::bit_cast<std::uint32_t>(v), 4, big_endian);
    return b;
}

}  // namespace fuji_fixtures
