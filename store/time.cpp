#include "store/time.hpp"

#include <atomic>
#include <chrono>

namespace vantrel_store {
namespace {
// The one shift a test installed; zero otherwise.
std::atomic<std::int64_t> shift{0};
}  // namespace

std::int64_t now_ms() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() + shift.load();
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

ClockShift::ClockShift(std::int64_t shift_ms) { shift.store(shift_ms); }
ClockShift::~ClockShift() { shift.store(0); }

}  // namespace vantrel_store
