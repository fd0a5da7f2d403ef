#pragma once
// The movie box tree of a CR3 file, as far as the decoders need it: per track the sample
// tables and the compressed-raw sample entry with its CMP1 box, and Canon's metadata box with
// the TIFF structures CMT1 to CMT4.
#include "brisco/formats/bmff/box.hpp"
#include "brisco/formats/bmff/cr3_boxes.hpp"
#include "brisco/formats/tiff/reader.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace brisco::formats::bmff {

// Canon's codec parameters of a compressed-raw track.
using Cmp1Box = cr3::Cmp1Box;

// The compressed-raw sample entry ("CRAW") of a track's sample description.
struct CrawBox {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::optional<Cmp1Box> cmp1;
};

struct StscEntry {
    std::uint32_t first_chunk = 0;
    std::uint32_t samples_per_chunk = 0;
    std::uint32_t sample_description_index = 0;
    // The number, from 1, of the first sample of this entry's run of chunks.
    std::uint32_t first_sample = 0;
};

struct StszBox {
    // 0 when the sizes are listed.
    std::uint32_t sample_size = 0;
    std::vector<std::uint32_t> sizes;
};

struct SampleTables {
    std::vector<StscEntry> stsc;
    StszBox stsz;
    // Chunk positions, numbered from 1 by their place; absent when the track has none.
    std::optional<std::vector<std::uint64_t>> chunk_offsets;
};

struct Track {
    SampleTables tables;
    std::optional<CrawBox> craw;
};

struct CanonMetadata {
    tiff::TiffReader cmt1, cmt2, cmt3, cmt4;
};

struct MovieBox {
    BoxHeader header;
    std::vector<Track> tracks;
    // Absent as a whole when the Canon box is missing.
    std::optional<CanonMetadata> canon;
};

// Reads the movie box whose header was just read (the cursor stands behind it); the cursor is
// left at the end of the box.
BmffResult<MovieBox> parse_boxes(Cursor& cursor, const BoxHeader& header);

}  // namespace brisco::formats::bmff
