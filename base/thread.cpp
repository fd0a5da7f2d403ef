#include "base/thread.hpp"

#include <pthread.h>
#include <sched.h>

namespace base {

void set_current_thread_name(const std::string& name) {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

std::string current_thread_name() {
    char buffer[32] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    return buffer;
}

unsigned usable_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // A mask too small for the machine's processors fails: what the system reports then.
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        if (const int n = CPU_COUNT(&set); n > 0) return static_cast<unsigned>(n);
    return std::thread::hardware_concurrency();
}

}  // namespace base
