// Fuzz target of the RAF record directory (at the offset the first four bytes name, and at 0)
// and of the Canon colour-data readers over the same bytes.
#include "brisco/decoders/cr2_colordata.hpp"
#include "brisco/decoders/raf_records.hpp"
#include "brisco/rawsource.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brisco;
    const RawSource file = RawSource::from_vec(std::vector<std::uint8_t>(data, data + size));
    std::uint32_t offset = 0;
    if (size >= 4) offset = load_u32(data, Endian::Big);
    (void)decoders::raf::parse_fuji_records(file, offset);
    auto dir = decoders::raf::parse_fuji_records(file, 0);
    if (dir) (void)decoders::cr2::colordata_wb_old(&*dir, file);

    std::vector<std::uint16_t> words;
    for (std::size_t i = 0; i + 1 < size; i += 2) words.push_back(load_u16(data + i, Endian::Little));
    if (size >= 8) {
        const std::size_t wb = data[4], black = data[5], w1 = data[6], w2 = data[7];
        (void)decoders::cr2::parse_colordata(words, words.empty() ? 0 : words[0], wb, black, w1, w2);
    }
    return 0;
}
