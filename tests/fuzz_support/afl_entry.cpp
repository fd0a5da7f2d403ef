// Links a fuzz target to AFL++'s driver (libAFLDriver.a): the driver's calls of
// LLVMFuzzerTestOneInput are redirected here (-Wl,--wrap) so that every input runs under the
// tripwires, and GCC's basic-block callbacks (-fsanitize-coverage=trace-pc) feed AFL++'s
// coverage map. This file itself is compiled without the callbacks.
#include "fuzz_support/guard.hpp"

#include <cstddef>
#include <cstdint>

extern "C" {

int __real_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int __wrap_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vantrel::fuzz::run_guarded(&__real_LLVMFuzzerTestOneInput, data, size);
}

// AFL++'s runtime (afl-compiler-rt.o) owns the map. It sizes it from the highest edge index a
// compiler pass announces in __afl_final_loc, before its own constructors run; announcing 256 Ki
// edges keeps the hashed block pairs of a whole decoder library from colliding much.
extern std::uint8_t* __afl_area_ptr;
extern std::uint32_t __afl_map_size;
extern std::uint32_t __afl_final_loc;
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
__attribute__((constructor(1))) static void announce_map_size() { __afl_final_loc = (1u << 18) - 1; }

// An edge is the pair (previous block, this block), each block known by its return address
// from the start of the executable, so that every run of the binary (the fuzzer's, afl-tmin's,
// a fork server started again) numbers the edges alike whatever address it was loaded at.
extern const char __ehdr_start[] __attribute__((visibility("hidden")));
static thread_local std::uintptr_t previous_block;

void __sanitizer_cov_trace_pc() {
    const auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)) -
                    reinterpret_cast<std::uintptr_t>(__ehdr_start);
    const std::uintptr_t block = (pc * 0x9E3779B97F4A7C15ull) >> 40;
    __afl_area_ptr[(block ^ previous_block) & (__afl_map_size - 1)]++;
    previous_block = block >> 1;
}

// The sanitizer options scripts/fuzz runs the fuzzers with, but for those that only serve AFL++
// (abort_on_error) and the symbols: a replay from a shell behaves as under the script. Freed
// blocks are held back less long, so that they count less against the next input; no cap of
// ASan's own on one allocation: the guard measures every input against its own tripwire.
const char* __asan_default_options() {
    return "detect_leaks=0:allocator_may_return_null=0:quarantine_size_mb=32";
}

// GCC logs floating-point comparisons too; AFL++'s runtime has no use for them.
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}

}  // extern "C"
