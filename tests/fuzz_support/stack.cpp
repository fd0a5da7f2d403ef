/*
 * Captures the calling thread's stack as raw return addresses and, as a separate step, writes them
 * to stderr as text, so a stack can be kept and printed later. A capture walks the frames through
 * an unwinder callback, then uses the runtime's address range to trim the innermost frames.
 * warm_up_frames fills that range, so captures made before it are not trimmed.
 */
#include "fuzz_support/stack.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <unwind.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_symbolize_pc(void* pc, const char* format, char* out, std::size_t size);
#endif

namespace vantrel::fuzz {
namespace {

// The sanitizer runtime's code, found once: a stack taken inside its allocator starts with
// the runtime's own frames, of which only the outermost (malloc, operator new…) is worth saying.
struct Range {
    // Half-open; the default of 0 and 0 holds no address, which turns trimming off when no range
    // was found.
    std::uintptr_t begin = 0, end = 0;
    bool holds(std::uintptr_t pc) const { return pc >= begin && pc < end; }
};
Range& runtime_code() {
    static Range range;
    return range;
}

#if defined(__SANITIZE_ADDRESS__)
// Returning 0 moves dl_iterate_phdr on to the next loaded object and 1 stops it; the first
// executable segment is taken.
int find_runtime(dl_phdr_info* info, std::size_t, void* arg) {
    const auto base = reinterpret_cast<std::uintptr_t>(arg);
    if (info->dlpi_addr != base) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD || !(h.p_flags & PF_X)) continue;
        runtime_code() = {base + h.p_vaddr, base + h.p_vaddr + h.p_memsz};
        return 1;
    }
    return 0;
}
#endif

struct Walk {
    Frames* frames;
    int skip;
};

_Unwind_Reason_Code on_frame(_Unwind_Context* context, void* arg) {
    auto* walk = static_cast<Walk*>(arg);
    const auto pc = _Unwind_GetIP(context);
    if (pc == 0 || pc == ~std::uintptr_t{0}) return _URC_END_OF_STACK;
    if (walk->skip > 0) {
        --walk->skip;
        return _URC_NO_REASON;
    }
    Frames& f = *walk->frames;
    // A full array ends the walk, so a very deep stack loses its outermost frames.
    if (f.count == static_cast<int>(sizeof f.pc / sizeof f.pc[0])) return _URC_END_OF_STACK;
    f.pc[f.count++] = reinterpret_cast<void*>(pc);
    return _URC_NO_REASON;
}

// Continues after a partial write; an error drops the rest.
void write_all(const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

Frames capture_frames(int skip) {
    Frames frames;
    // The extra one drops the frame of capture_frames itself, so a skip of 0 starts at its caller.
    Walk walk{&frames, skip + 1};
    _Unwind_Backtrace(on_frame, &walk);
    int inner = 0;
    const Range runtime = runtime_code();
    // With three runtime frames and then one other, inner ends at 2 and two frames remain. The
    // bound on count keeps at least one.
    while (inner + 1 < frames.count && runtime.holds(reinterpret_cast<std::uintptr_t>(frames.pc[inner])) &&
           runtime.holds(reinterpret_cast<std::uintptr_t>(frames.pc[inner + 1])))
        ++inner;
    if (inner > 0) {
        std::memmove(frames.pc, frames.pc + inner, sizeof(void*) * static_cast<std::size_t>(frames.count - inner));
        frames.count -= inner;
    }
    return frames;
}

void write_frames(const Frames& frames) {
    for (int i = 0; i < frames.count; ++i) {
        // A return address points past its call: the call is the byte before it.
        void* call = static_cast<char*>(frames.pc[i]) - 1;
        char place[480] = {};
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_symbolize_pc(call, "%p %F %L", place, sizeof place);
#else
        Dl_info info{};
        if (::dladdr(call, &info) && info.dli_fname)
            std::snprintf(place, sizeof place, "%p (%s+0x%zx)", call, info.dli_fname,
                          static_cast<std::size_t>(static_cast<char*>(call) - static_cast<char*>(info.dli_fbase)));
        else
            std::snprintf(place, sizeof place, "%p", call);
#endif
        char line[512];
        const int n = std::snprintf(line, sizeof line, "    #%d %s\n", i, place);
        if (n > 0) write_all(line, std::strlen(line));
    }
}

// The discarded capture makes the unwinder's first run happen here, before guard.cpp installs its
// allocation hooks, and not inside one.
void warm_up_frames() {
#if defined(__SANITIZE_ADDRESS__)
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&__sanitizer_symbolize_pc), &info) && info.dli_fbase)
        ::dl_iterate_phdr(find_runtime, info.dli_fbase);
#endif
    (void)capture_frames(0);
}

}  // namespace vantrel::fuzz
