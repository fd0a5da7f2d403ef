// The memory and time tripwires every fuzz input runs under, in the fuzzers, in a replay from a
// shell and in the corpus replay alike: a decoder that commits more than its input can justify,
// or takes too long, aborts the process with a message and the stack that did it instead of
// passing quietly.
//
// An input that a target decodes whole may cost up to 2 × its output + 256 MiB (the decoder's
// output and a copy of it, and its working state); any other input (refused, or decoded only in
// part) stays under `mebibytes`. Memory is what the input adds to the resident set or, under
// AddressSanitizer, to the heap (allocated, touched or not), whichever is more. A whole decode
// past `output_mebibytes` is more than a fuzzer can follow quickly: an input whose claimed frame
// would decode to more is run, but in a fuzzer, past the tripwires of a decode within that budget,
// it can't be told from a valid large photo and ends there without a finding. A corpus replay
// follows it to its end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel::fuzz {

using Target = int (*)(const std::uint8_t*, std::size_t);

struct Limits {
    std::size_t mebibytes = 300;        // what an input not decoded whole may add
    double seconds = 5;                 // wall time of one input
    std::size_t output_mebibytes = 128; // the largest whole decode followed
};

// VANTREL_FUZZ_MIB, VANTREL_FUZZ_SECONDS and VANTREL_FUZZ_OUTPUT_MIB override the defaults.
Limits limits_from_environment();

// What no input may pass while it runs in a fuzzer: 2 × the largest output followed + 256 MiB,
// and never less than `mebibytes`.
std::uint64_t ceiling_bytes(const Limits& limits);

// Runs target on one input; aborts past either limit, naming label (a corpus path) if given. With
// a label (a corpus replay) no output budget applies.
int run_guarded(Target target, const std::uint8_t* data, std::size_t size, const char* label = nullptr);

// Called by a target while an input runs. That a whole decode of the input would give about
// `bytes` of output (its header's claim, read before a decoder sees it).
void claim_output(std::uint64_t bytes);
// That a decode of the input ended whole, giving `bytes` of output. The largest counts.
void decoded_whole(std::uint64_t bytes);

}  // namespace vantrel::fuzz
