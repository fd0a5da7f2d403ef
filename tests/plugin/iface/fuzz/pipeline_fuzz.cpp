// Fuzz target of the whole road behind the C interface over an in-memory file: detection,
// decoding into the record and the preview.
#include "abi/convert.hpp"
#include "fuzz_support/claimed_frame.hpp"
#include "fuzz_support/guard.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A flat JPEG preview can be valid at any size within the decoder's limit: the largest frame
    // the file holds is its claim, as a photo's header is.
    const std::span<const std::uint8_t> bytes(data, size);
    vantrel::fuzz::claim_output(
        std::max(vantrel::fuzz::claimed_output_bytes(bytes), vantrel::fuzz::embedded_jpeg_output(bytes)));
    const auto file = brisco::RawSource::from_vec(std::vector<std::uint8_t>(data, data + size));
    RawDecodeOutput out{};
    if (brisco::abi::decode_source(file, out)) {
        // A decoded photo tells the guard its size: its tripwire is then its own.
        vantrel::fuzz::decoded_whole(out.sample_count * sizeof *out.samples);
        std::free(out.samples);
    }
    if (auto preview = brisco::abi::preview_source(file); preview && *preview)
        vantrel::fuzz::decoded_whole((*preview)->pixels.size());
    return 0;
}
