// The memory and time tripwires every fuzz input runs under, in the fuzzers and in the corpus
// replay alike: a decoder that commits more than its input can justify, or takes too long, aborts
// the process with a message instead of passing quietly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel::fuzz {

using Target = int (*)(const std::uint8_t*, std::size_t);

struct Limits {
    std::size_t mebibytes = 300;  // resident memory an input may add to what the process held
    double seconds = 10;          // wall time of one input
};

// VANTREL_FUZZ_MIB and VANTREL_FUZZ_SECONDS override the defaults.
Limits limits_from_environment();

// Runs target on one input; aborts past either limit, naming label (a corpus path) if given.
int run_guarded(Target target, const std::uint8_t* data, std::size_t size, const char* label = nullptr);

}  // namespace vantrel::fuzz
