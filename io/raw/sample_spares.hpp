#pragma once
// Sample arrays that a RAW decode copies the plug-in's samples into, kept for the next decode once
// their photo is done with them. A 24 MP photo's array is larger than the C library keeps, so a
// fresh one is new memory every time: the kernel zeroes it and faults it in, which on a virtual
// machine cost about as much CPU as unpacking the samples. Thumbnails of a RAW folder give their
// arrays back; a decode takes the smallest kept one that holds its samples. The thumbnail pipeline
// owns one set for its decode workers; other decodes take none and get a fresh array.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vantrel_io::raw {

// An empty array with room for n samples, new memory.
std::vector<std::uint16_t> fresh_samples(std::size_t n);

// Safe to use from several threads at once.
class SampleSpares {
public:
    SampleSpares() = default;
    SampleSpares(const SampleSpares&) = delete;
    SampleSpares& operator=(const SampleSpares&) = delete;

    // An empty array with room for n samples, kept or new.
    std::vector<std::uint16_t> take(std::size_t n);

    // Keeps the array for a later take() when it is photo-sized; at most a few are kept, the
    // smallest given way to a larger one.
    void give_back(std::vector<std::uint16_t> samples);

    // How many arrays are kept (for tests).
    std::size_t kept() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint16_t>> spares_;
};

}  // namespace vantrel_io::raw
