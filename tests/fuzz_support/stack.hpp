// A thread's stack as return addresses, taken and said without allocating: inside the
// allocator's hooks and in signal handlers.
#pragma once

namespace vantrel::fuzz {

struct Frames {
    void* pc[48] = {};
    int count = 0;
};

// The calling thread's stack, less its innermost `skip` frames (the guard's own).
Frames capture_frames(int skip);

// To standard error, one frame a line, as the sanitizers print theirs: with function and
// file:line where the sanitizer's symbolizer gives them (its `symbolize` option), else the
// module and offset.
void write_frames(const Frames& frames);

// The unwinder's first-use work (finding its tables, binding its symbols) done beforehand.
void warm_up_frames();

}  // namespace vantrel::fuzz
