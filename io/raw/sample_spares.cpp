#include "io/raw/sample_spares.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

#include "base/huge_pages.hpp"

namespace vantrel_io::raw::sample_spares {
namespace {

// Below this the C library's own free list already reuses the memory.
constexpr std::size_t least_bytes = std::size_t{32} << 20;
// Larger arrays (a rare huge sensor) are not held on to.
constexpr std::size_t most_bytes = std::size_t{256} << 20;
// One per thumbnail decode worker.
constexpr std::size_t most_kept = 3;

std::mutex mutex;
std::vector<std::vector<std::uint16_t>> spares;

bool photo_sized(std::size_t samples) {
    const std::size_t bytes = samples * sizeof(std::uint16_t);
    return bytes >= least_bytes && bytes <= most_bytes;
}

}  // namespace

std::vector<std::uint16_t> take(std::size_t n) {
    if (photo_sized(n)) {
        std::scoped_lock lock(mutex);
        std::vector<std::uint16_t>* best = nullptr;
        for (auto& spare : spares)
            if (spare.capacity() >= n && (!best || spare.capacity() < best->capacity())) best = &spare;
        if (best) {
            auto taken = std::move(*best);
            std::swap(*best, spares.back());
            spares.pop_back();
            taken.clear();
            return taken;
        }
    }
    std::vector<std::uint16_t> fresh;
    fresh.reserve(n);
    base::advise_huge_pages(fresh.data(), n * sizeof(std::uint16_t));
    return fresh;
}

void give_back(std::vector<std::uint16_t> samples) {
    if (!photo_sized(samples.capacity())) return;
    std::vector<std::uint16_t> dropped;
    std::scoped_lock lock(mutex);
    if (spares.size() < most_kept) {
        spares.push_back(std::move(samples));
        return;
    }
    auto smallest = std::min_element(spares.begin(), spares.end(),
                                     [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    if (smallest->capacity() >= samples.capacity()) return;
    dropped = std::exchange(*smallest, std::move(samples));
}

std::size_t kept() {
    std::scoped_lock lock(mutex);
    return spares.size();
}

}  // namespace vantrel_io::raw::sample_spares
