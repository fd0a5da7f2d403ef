#pragma once
// Rows of an image that arrive while an encoder already works on it: the producer opens the
// gate from the top down, the encoder waits for the rows it needs next.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vantrel_io::export_ {

class RowGate {
public:
    // The first `rows` rows are in place; a smaller count than before changes nothing.
    void open_to(std::uint32_t rows);
    // Returns once the first `rows` rows are in place.
    void wait_for(std::uint32_t rows) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable opened_;
    std::uint32_t open_ = 0;
};

}  // namespace vantrel_io::export_
