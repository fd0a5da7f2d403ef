/*
 * Publishes a row count under a mutex; waiters test the count itself, so an opening before the
 * wait isn't missed.
 */
#include "io/export/row_gate.hpp"

#include <algorithm>

namespace vantrel_io::export_ {

void RowGate::open_to(std::uint32_t rows) {
    {
        std::scoped_lock lock(mutex_);
        open_ = std::max(open_, rows);
    }
    opened_.notify_all();
}

void RowGate::wait_for(std::uint32_t rows) const {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [&] { return open_ >= rows; });
}

}  // namespace vantrel_io::export_
