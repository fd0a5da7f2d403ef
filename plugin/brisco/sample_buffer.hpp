#pragma once
// The storage of a sample array: a block for free(), so that the C interface can hand
// the samples to its caller without a copy (release(); the caller frees them with free()).
// New samples are zero. A large block lies on whole 2 MB pages: on a virtual machine every fresh
// 4 KB page costs a fault the host sees too, tens of times the cost of writing the page.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/huge_pages.hpp"

namespace brisco {

template <class T>
class SampleBuffer {
    static_assert(std::is_trivially_copyable_v<T>, "samples are plain numbers");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    SampleBuffer() = default;
    // n zero samples.
    explicit SampleBuffer(size_type n) { resize(n); }
    SampleBuffer(size_type n, T value) { assign(n, value); }
    SampleBuffer(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    // A copy of the values (for tests and small tables; decoders fill a buffer in place).
    SampleBuffer(const std::vector<T>& values) { assign(values.begin(), values.end()); }
    SampleBuffer(const SampleBuffer& other) { assign(other.begin(), other.end()); }
    SampleBuffer(SampleBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          untouched_from_(std::exchange(other.untouched_from_, 0)) {}
    SampleBuffer& operator=(SampleBuffer other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(untouched_from_, other.untouched_from_);
        return *this;
    }
    ~SampleBuffer() { std::free(data_); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    size_type size() const { return size_; }
    size_type capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    size_type max_size() const { return std::size_t(-1) / 2 / sizeof(T); }

    T& operator[](size_type i) { return data_[i]; }
    const T& operator[](size_type i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    // Room for n samples; the block's new part is zero, so resize() into it needs no fill.
    void reserve(size_type n) {
        if (n <= capacity_) return;
        if (n > max_size()) throw std::bad_alloc();
        T* block = static_cast<T*>(base::allocate_zeroed_on_huge_pages(n * sizeof(T)));
        if (!block) throw std::bad_alloc();
        if (size_) std::memcpy(block, data_, size_ * sizeof(T));
        std::free(data_);
        data_ = block;
        capacity_ = n;
        untouched_from_ = size_;
    }
    // Samples past the old size are zero.
    void resize(size_type n) {
        if (n > capacity_) reserve(n);
        // Only samples once written and then cut off hold stale values; the rest are the new block's zeros.
        const size_type stale_end = std::min(n, untouched_from_);
        if (stale_end > size_) std::memset(data_ + size_, 0, (stale_end - size_) * sizeof(T));
        size_ = n;
        untouched_from_ = std::max(untouched_from_, n);
    }
    void assign(size_type n, T value) {
        clear();
        reserve(n);
        std::fill(data_, data_ + n, value);
        size_ = n;
        untouched_from_ = std::max(untouched_from_, n);
    }
    template <class It>
    void assign(It first, It last) {
        clear();
        const auto n = static_cast<size_type>(std::distance(first, last));
        reserve(n);
        std::copy(first, last, data_);
        size_ = n;
        untouched_from_ = std::max(untouched_from_, n);
    }
    void clear() { size_ = 0; }
    // Gives the room beyond size() back; realloc shrinks the block where it lies.
    void shrink_to_fit() {
        if (size_ == capacity_ || size_ == 0) return;
        if (T* block = static_cast<T*>(std::realloc(data_, size_ * sizeof(T)))) {
            data_ = block;
            capacity_ = size_;
            untouched_from_ = size_;
        }
    }

    // Hands the block over; the receiver frees it with free(). The buffer is empty afterwards.
    T* release() {
        size_ = capacity_ = untouched_from_ = 0;
        return std::exchange(data_, nullptr);
    }

    friend bool operator==(const SampleBuffer& a, const SampleBuffer& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const SampleBuffer& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* data_ = nullptr;
    size_type size_ = 0;
    size_type capacity_ = 0;
    // Samples at or past this index were never written since the block was allocated zero.
    size_type untouched_from_ = 0;
};

}  // namespace brisco
