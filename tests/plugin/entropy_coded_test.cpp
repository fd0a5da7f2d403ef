// The count of a JPEG scan's entropy-coded bytes, shared by the lossless and the lossy decoder:
// what a lossless scan holds ends at its first marker, what a lossy frame's scans hold only at
// the end of image.
#include "brisco/decompressors/entropy_coded.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace entropy_coded_test {

using brisco::decompressors::CodedSpan;
using brisco::decompressors::entropy_coded_bytes;
using Bytes = std::vector<std::uint8_t>;

TEST(EntropyCodedBytes, CountsDataNotMarkersInEitherSpan) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::uint64_t one_scan, all_scans;
    };
    const Case cases[] = {
        {"plain data", {1, 2, 3, 4}, 4, 4},
        {"a stuffed 0xFF counts once", {1, 0xFF, 0x00, 2}, 3, 3},
        {"fill bytes before a restart marker count not", {1, 0xFF, 0xFF, 0xFF, 0xD3, 2, 3}, 3, 3},
        {"the end of image ends both", {1, 2, 0xFF, 0xD9, 5, 6, 7}, 2, 2},
        {"a comment ends one scan, not the frame's",
         {1, 2, 0xFF, 0xFE, 0x00, 0x05, 'a', 'b', 'c', 3, 4, 0xFF, 0xD9}, 2, 4},
        {"a second scan header's data counts for the frame",
         {1, 0xFF, 0xDA, 0x00, 0x04, 9, 9, 2, 3, 0xFF, 0xD9, 8}, 1, 3},
        {"TEM is passed over only across scans", {1, 0xFF, 0x01, 2, 3}, 1, 3},
        {"a marker cut at the end", {1, 2, 0xFF}, 2, 2},
        {"a segment's length cut at the end", {1, 2, 0xFF, 0xE1, 0x00}, 2, 2},
        {"a segment longer than the data", {1, 0xFF, 0xE1, 0x40, 0x00, 7, 7}, 1, 1},
        {"nothing", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entropy_coded_bytes(c.bytes, UINT64_MAX, CodedSpan::OneScan), c.one_scan);
        EXPECT_EQ(entropy_coded_bytes(c.bytes, UINT64_MAX, CodedSpan::AllScans), c.all_scans);
    }
}

TEST(EntropyCodedBytes, StopsOnceEnoughIsFound) {
    const Bytes data(1 << 20, 0x55);
    for (CodedSpan span : {CodedSpan::OneScan, CodedSpan::AllScans}) {
        // Counting goes in runs between 0xFF bytes: one run here, so it is counted whole...
        EXPECT_EQ(entropy_coded_bytes(data, 10, span), data.size());
        // ...while runs after `enough` is reached are not visited.
        Bytes runs;
        for (int i = 0; i < 1000; ++i) runs.insert(runs.end(), {7, 7, 0xFF, 0x00});
        EXPECT_EQ(entropy_coded_bytes(runs, 6, span), 6u);
    }
}

}  // namespace entropy_coded_test
