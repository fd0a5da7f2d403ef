// Fuzz target of the whole road behind the C interface over an in-memory file: detection,
// decoding into the record and the preview.
#include "abi/convert.hpp"
#include "fuzz_support/guard.hpp"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = brisco::RawSource::from_vec(std::vector<std::uint8_t>(data, data + size));
    RawDecodeOutput out{};
    if (brisco::abi::decode_source(file, out)) {
        // A decoded photo tells the guard its size: its tripwire is then its own.
        vantrel::fuzz::decoded_whole(out.sample_count * sizeof *out.samples);
        std::free(out.samples);
    }
    (void)brisco::abi::preview_source(file);
    return 0;
}
