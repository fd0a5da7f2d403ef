// A process that installs the crash handler and then crashes as its first argument says; the
// record goes to the file named by the second.
//   loader-locked   another thread sits inside dl_iterate_phdr (holding the loader's lock) while
//                   the main thread faults
//   overflow-named  a thread started by base::spawn_named overflows its stack
//   overflow-main   the main thread overflows its stack
//   overflow-async  a thread started by base::run_async overflows its stack
//   overflow-pool   a worker of the shared data-parallel pool overflows its stack
//   late-module     a library loaded after the handler was installed, then a fault
#include "app/reports/crash_record.hpp"
#include "base/async.hpp"
#include "base/thread.hpp"

#include <tbb/parallel_for.h>

#include <dlfcn.h>

#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

std::atomic<bool> holding{false};

int hold_the_loader(dl_phdr_info*, std::size_t, void*) {
    holding = true;
    for (;;) ::pause();
}

// Recurses until the stack runs out; the volatile buffer keeps every frame.
[[gnu::noinline]] int deeper(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) return 0;
    return deeper(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const int record = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (record < 0) return 2;
    vantrel::reports::install_crash_handler(record);
    const std::string_view how = argv[1];
    if (how == "loader-locked") {
        base::spawn_named("loader-holder", [] { dl_iterate_phdr(hold_the_loader, nullptr); }).detach();
        while (!holding) ::usleep(1000);
        *static_cast<volatile int*>(nullptr) = 1;
    } else if (how == "overflow-named") {
        auto t = base::spawn_named("overflowing", [] { deeper(0); });
        t.join();
    } else if (how == "overflow-main") {
        deeper(0);
    } else if (how == "overflow-async") {
        auto overflowing = base::run_async("overflowing", [] { return deeper(0); });
        overflowing.get();
    } else if (how == "overflow-pool") {
        // One worker overflows (two at once would end the process before either record).
        static std::atomic<bool> first{true};
        static const auto main_thread = std::this_thread::get_id();
        tbb::parallel_for(0, 1 << 20, [](int) {
            if (std::this_thread::get_id() != main_thread && first.exchange(false)) deeper(0);
            ::usleep(100);
        });
    } else if (how == "late-module") {
        if (!::dlopen(LATE_MODULE, RTLD_NOW)) return 4;
        ::sleep(2);
        *static_cast<volatile int*>(nullptr) = 1;
    }
    return 3;
}
