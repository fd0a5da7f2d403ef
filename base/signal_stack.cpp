/*
 * Maps a signal stack for the calling thread and registers it with the kernel. A thread-local
 * owner records the mapping and undoes both steps when the thread ends. A stack that was set up
 * elsewhere is left alone and not recorded.
 */
#include "base/signal_stack.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace base {
namespace {

constexpr std::size_t kStackBytes = 64 * 1024;

struct ThreadStack {
    void* memory = nullptr;
    std::size_t bytes = 0;

    ~ThreadStack() {
        if (!memory) return;
        // Switched off before it is unmapped, so that no signal is delivered onto memory already
        // gone.
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(memory, bytes);
    }
};

thread_local ThreadStack own_stack;

}  // namespace

void ensure_signal_stack() {
    if (own_stack.memory) return;
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto minimum = static_cast<std::size_t>(::sysconf(_SC_SIGSTKSZ));
    // Rounded up to whole pages: with 4096-byte pages, 65536 stays as it is and a minimum of 70000
    // becomes 73728.
    const std::size_t usable = (std::max(kStackBytes, minimum) + page - 1) / page * page;
    // A guard page below the stack: a handler that overruns it faults instead of writing over
    // whatever lies there.
    const std::size_t bytes = usable + page;
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return;
    ::mprotect(memory, page, PROT_NONE);
    stack_t alternate{};
    alternate.ss_sp = static_cast<char*>(memory) + page;
    alternate.ss_size = usable;
    if (::sigaltstack(&alternate, nullptr) != 0) {
        ::munmap(memory, bytes);
        return;
    }
    // Recorded only after registration succeeded; until then the destructor has nothing to undo.
    own_stack.memory = memory;
    own_stack.bytes = bytes;
}

}  // namespace base
