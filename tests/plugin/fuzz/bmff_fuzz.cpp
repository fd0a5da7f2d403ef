// Fuzz target of the ISO-BMFF reader, the CR3 movie tree, sample lookups and the CRX parameters.
#include "brisco/decoders/cr3_track.hpp"
#include "brisco/decompressors/crx/codec_params.hpp"
#include "brisco/formats/bmff/bmff.hpp"
#include "brisco/formats/bmff/sample_table.hpp"

#include <cstddef>
#include <cstdint>

// Parses the input as a BMFF file and, only when that succeeds, runs the brand check, sample
// lookups, CRX parameter parsing and raw track selection on the resulting tree. Results are
// discarded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisco::formats::bmff;
    brisco::Cursor cursor({data, size});
    auto file = Bmff::create(cursor);
    if (!file) return 0;
    (void)has_brand(*file, "crx ");
    for (const Track& t : file->moov.tracks) {
        const std::uint32_t last = static_cast<std::uint32_t>(t.tables.stsz.sizes.size());
        // With three sizes this asks for samples 0, 1, 2, 3, 4 and 0xFFFFFFFF, so both sides of
        // the count are tried.
        for (std::uint32_t n : {0u, 1u, 2u, last, last + 1, 0xFFFFFFFFu}) (void)sample_offset(t.tables, n);
        if (t.craw && t.craw->cmp1) (void)brisco::decompressors::crx::CodecParams::create(*t.craw->cmp1);
    }
    for (std::size_t track : {std::size_t(0), std::size_t(2), std::size_t(1000)})
        (void)brisco::decoders::cr3::raw_track(file->moov, 2, track);
    return 0;
}
