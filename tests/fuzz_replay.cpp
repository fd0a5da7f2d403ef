// Replays a fuzz target's corpus (the folder in VANTREL_FUZZ_CORPUS) as an ordinary test: every
// file must pass through the target without a crash, a sanitizer report, or tripping the memory
// and time caps the fuzzers run under.
#include "fuzz_support/guard.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Freed blocks are held back less long, so that they count less against the next input.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=0:quarantine_size_mb=32"; }

TEST(FuzzCorpus, EveryInputPasses) {
    const char* dir = std::getenv("VANTREL_FUZZ_CORPUS");
    ASSERT_NE(dir, nullptr);
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        vantrel::fuzz::run_guarded(&LLVMFuzzerTestOneInput, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size(), path.c_str());
        ++count;
    }
    EXPECT_GT(count, 0u);
}
