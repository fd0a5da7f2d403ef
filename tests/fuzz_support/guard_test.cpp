// The fuzz tripwires on inputs made to cross them: what each outcome may cost, where a finding
// is said to have happened, and the same caps from a shell as under scripts/fuzz.
#include "fuzz_support/guard.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using vantrel::fuzz::run_guarded;

constexpr std::size_t mib = std::size_t{1} << 20;

// One block, never touched: only the heap sees it.
__attribute__((noinline)) void allocate_untouched(std::size_t bytes) {
    void* volatile block = std::malloc(bytes);
    std::free(block);
}

int refused_after_a_claim_sized_block(const std::uint8_t*, std::size_t) {
    allocate_untouched(400 * mib);
    return 0;
}

// Blocks of 100 MiB, written: the resident set grows by all of them.
int whole_decode_of_200_mib(const std::uint8_t*, std::size_t) {
    void* blocks[4];
    for (auto& b : blocks) b = std::memset(std::malloc(100 * mib), 1, 100 * mib);
    for (auto* b : blocks) std::free(b);
    vantrel::fuzz::decoded_whole(200 * mib);
    return 0;
}

int refused_after_touching_400_mib(const std::uint8_t*, std::size_t) {
    void* blocks[4];
    for (auto& b : blocks) b = std::memset(std::malloc(100 * mib), 1, 100 * mib);
    for (auto* b : blocks) std::free(b);
    return 0;
}

__attribute__((noinline)) void stall_in_a_scan_loop() { std::this_thread::sleep_for(std::chrono::seconds(30)); }

int slow(const std::uint8_t*, std::size_t) {
    stall_in_a_scan_loop();
    return 0;
}

// Past the ceiling while it runs (2 × the 128 MiB output budget + 256 MiB).
int over_the_ceiling(const std::uint8_t*, std::size_t) {
    allocate_untouched(600 * mib);
    return 0;
}

int claims_a_huge_frame_then_over_the_ceiling(const std::uint8_t* data, std::size_t size) {
    vantrel::fuzz::claim_output(std::uint64_t{4} << 30);
    return over_the_ceiling(data, size);
}

class Guard : public testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        for (const char* name : {"VANTREL_FUZZ_MIB", "VANTREL_FUZZ_SECONDS", "VANTREL_FUZZ_OUTPUT_MIB"}) ::unsetenv(name);
    }
    static void run(vantrel::fuzz::Target target, const char* label = nullptr) {
        const std::uint8_t byte = 0;
        run_guarded(target, &byte, 1, label);
    }
};

TEST_F(Guard, DefaultsAreTheFuzzScriptsCaps) {
    const auto limits = vantrel::fuzz::limits_from_environment();
    EXPECT_EQ(limits.mebibytes, 300u);
    EXPECT_EQ(limits.seconds, 5.0);
    EXPECT_EQ(limits.output_mebibytes, 128u);
    EXPECT_EQ(vantrel::fuzz::ceiling_bytes(limits), 512 * mib);
}

// A refused input stays under the limit, counted on the heap as well as resident; the finding
// names the allocation that crossed it.
TEST_F(Guard, RefusedInputPastTheLimitSaysWhereItAllocated) {
    EXPECT_DEATH(run(refused_after_a_claim_sized_block),
                 "fuzz tripwire: input grew the resident set by [0-9]+ MiB and the heap by 400 MiB \\(limit 300 MiB: not "
                 "decoded whole\\)\n  where it passed 300 MiB:\n(.*\n)*.*allocate_untouched");
    EXPECT_DEATH(run(refused_after_touching_400_mib, "corpus/file.jpg"),
                 "heap by 400 MiB \\(limit 300 MiB: not decoded whole\\) on corpus/file.jpg");
}

TEST_F(Guard, WholeDecodeMayTakeTwiceItsOutputAnd256MiB) {
    run(whole_decode_of_200_mib);
    ::setenv("VANTREL_FUZZ_MIB", "500", 1);
    run(refused_after_a_claim_sized_block);  // the limit moves the heap's cap too, from a shell
}

TEST_F(Guard, PastTheCeilingTripsAtTheAllocation) {
    EXPECT_DEATH(run(over_the_ceiling),
                 "fuzz tripwire: input grew the heap by (59[0-9]|60[0-9]) MiB \\(limit 512 MiB\\)\n  allocated at:\n(.*\n)*.*allocate_untouched");
}

TEST_F(Guard, TimeTripwireSaysWhereItWas) {
    ::setenv("VANTREL_FUZZ_SECONDS", "0.3", 1);
    EXPECT_DEATH(run(slow), "fuzz tripwire: input ran for 0.[3-9] s \\(limit 0.3 s\\)\n  where it was:\n(.*\n)*.*stall_in_a_scan_loop");
}

// A frame claimed past the output budget may be a valid photo that large: a fuzzer leaves it past
// the ceiling without a finding; a corpus replay follows it to its end, where it was refused.
TEST_F(Guard, ClaimPastTheBudgetIsFollowedOnlyInACorpus) {
    EXPECT_EXIT(run(claims_a_huge_frame_then_over_the_ceiling), testing::ExitedWithCode(0),
                "fuzz: not followed: a whole decode of the claimed frame \\(4096 MiB\\) passes the output budget \\(128 "
                "MiB\\), and the input went past the tripwires of one within it: input grew the heap by (59[0-9]|60[0-9]) MiB");
    EXPECT_DEATH(run(claims_a_huge_frame_then_over_the_ceiling, "corpus/huge.jpg"),
                 "the heap by (59[0-9]|60[0-9]) MiB \\(limit 300 MiB: not decoded whole\\) on corpus/huge.jpg");
}

}  // namespace
