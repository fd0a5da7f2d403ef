// The coverage callbacks AFL++'s runtime lacks, for the build's own tools in a fuzzing build:
// their libraries carry the callbacks, and nothing counts a tool's edges.
extern "C" {
void __sanitizer_cov_trace_pc() {}
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}
