// Lets GCC-built fuzz targets run under clang-14's libFuzzer runtime. clang-14 cannot compile
// this code base (libstdc++ 12's <expected> needs newer concepts support), and libFuzzer 14 no
// longer reads GCC's -fsanitize-coverage=trace-pc. This shim turns the per-block callback into
// 8-bit edge counters that libFuzzer reads as inline counters; link it before the runtime with
// -Wl,--allow-multiple-definition. Not part of any build: see the commands in fuzz/README.
#include <stdint.h>

#define COUNTERS (1 << 16)
static uint8_t counters[COUNTERS];
static __thread uintptr_t previous;

void __sanitizer_cov_8bit_counters_init(uint8_t* start, uint8_t* stop);

__attribute__((constructor(101))) static void init(void) {
    __sanitizer_cov_8bit_counters_init(counters, counters + COUNTERS);
}

void __sanitizer_cov_trace_pc(void) {
    uintptr_t pc = (uintptr_t)__builtin_return_address(0);
    pc = (pc ^ (pc >> 16)) * 0x9E3779B1u;
    counters[(pc ^ previous) & (COUNTERS - 1)]++;
    previous = pc >> 1;
}

// GCC also reports float comparisons, which libFuzzer 14 has no hooks for.
void __sanitizer_cov_trace_cmpf(float a, float b) { (void)a; (void)b; }
void __sanitizer_cov_trace_cmpd(double a, double b) { (void)a; (void)b; }
