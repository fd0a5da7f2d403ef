#include "io/raw/sample_spares.hpp"

#include <algorithm>
#include <utility>

#include "base/huge_pages.hpp"

namespace vantrel_io::raw {
namespace {

// Below this the C library's own free list already reuses the memory.
constexpr std::size_t least_bytes = std::size_t{32} << 20;
// Larger arrays (a rare huge sensor) are not held on to.
constexpr std::size_t most_bytes = std::size_t{256} << 20;
// One per thumbnail decode worker.
constexpr std::size_t most_kept = 3;

bool photo_sized(std::size_t samples) {
    const std::size_t bytes = samples * sizeof(std::uint16_t);
    return bytes >= least_bytes && bytes <= most_bytes;
}

}  // namespace

std::vector<std::uint16_t> fresh_samples(std::size_t n) {
    std::vector<std::uint16_t> fresh;
    fresh.reserve(n);
    base::advise_huge_pages(fresh.data(), n * sizeof(std::uint16_t));
    return fresh;
}

std::vector<std::uint16_t> SampleSpares::take(std::size_t n) {
    if (photo_sized(n)) {
        std::scoped_lock lock(mutex_);
        std::vector<std::uint16_t>* best = nullptr;
        for (auto& spare : spares_)
            if (spare.capacity() >= n && (!best || spare.capacity() < best->capacity())) best = &spare;
        if (best) {
            auto taken = std::move(*best);
            std::swap(*best, spares_.back());
            spares_.pop_back();
            taken.clear();
            return taken;
        }
    }
    return fresh_samples(n);
}

void SampleSpares::give_back(std::vector<std::uint16_t> samples) {
    if (!photo_sized(samples.capacity())) return;
    // Declared before the lock: an array that gives way is freed after it is released.
    std::vector<std::uint16_t> dropped;
    std::scoped_lock lock(mutex_);
    if (spares_.size() < most_kept) {
        spares_.push_back(std::move(samples));
        return;
    }
    auto smallest = std::min_element(spares_.begin(), spares_.end(),
                                     [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    if (smallest->capacity() >= samples.capacity()) return;
    dropped = std::exchange(*smallest, std::move(samples));
}

std::size_t SampleSpares::kept() const {
    std::scoped_lock lock(mutex_);
    return spares_.size();
}

}  // namespace vantrel_io::raw
