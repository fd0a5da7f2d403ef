#pragma once
// Image-sized host buffers on 2 MB pages. On a virtual machine the first write to each fresh
// 4 KB page is a fault that the host sees as well: filling 96 MB of them measured about a
// second of CPU here, against tens of milliseconds on 2 MB pages. The advice has to come after
// the buffer is allocated and before anything writes it.
#include <cstddef>
#include <vector>

namespace base {

// Asks the kernel to back the whole 2 MB pages inside the range with huge pages; small ranges
// are left alone.
void advise_huge_pages(const void* data, std::size_t bytes);

// Gives the whole small pages inside the range back to the system; the range stays mapped and
// reads as zero once touched again. For memory of this process's own that holds nothing of use.
void release_pages(void* data, std::size_t bytes);

// A block of at least `bytes` for free(). From 1 MB up it starts at a 2 MB boundary and its
// length is rounded up to whole 2 MB pages, all of them advised: a block from malloc shares its
// first and last 2 MB with other memory and those stay on 4 KB pages. Contents undefined;
// nullptr when memory runs out.
void* allocate_on_huge_pages(std::size_t bytes);
// The same block, zero (calloc below 1 MB).
void* allocate_zeroed_on_huge_pages(std::size_t bytes);

// n zero values, their memory advised before the zeros are written.
template <class T>
std::vector<T> zeroed_on_huge_pages(std::size_t n) {
    std::vector<T> values;
    values.reserve(n);
    advise_huge_pages(values.data(), n * sizeof(T));
    values.resize(n);
    return values;
}

}  // namespace base
