#pragma once
// The bytes of a RAW file and the bounded and padded sub-views that decoders read through.
//
// Opening a path reads the whole file into memory instead of mapping it: a mapped file that is
// truncated or whose card is pulled raises SIGBUS inside the host process, while a read simply
// fails. Only regular files are opened (a FIFO or device would block or never end), without
// following the caller into blocking opens, and up to a size cap.
#include "brisco/error.hpp"
#include "brisco/io_error.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace brisco {

// A view whose buffer extends 16 readable bytes past its data (the file's own following bytes,
// or zeros in an owned copy).
class PaddedView {
public:
    static constexpr std::uint64_t PADDING = 16;

    static PaddedView borrowed(std::span<const std::uint8_t> with_padding, std::uint64_t len);
    static PaddedView owned(std::vector<std::uint8_t> with_padding, std::uint64_t len);

    // The data and the 16 bytes behind it.
    std::span<const std::uint8_t> buffer() const { return buffer_; }
    // The requested data only.
    std::span<const std::uint8_t> data() const { return buffer_.first(len_); }
    std::uint64_t len() const { return len_; }
    bool is_owned() const { return owned_ != nullptr; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> owned_;
    std::span<const std::uint8_t> buffer_;
    std::size_t len_ = 0;
};

class RawSource {
public:
    // Files above this size are refused before anything is read.
    static constexpr std::uint64_t MAX_FILE_SIZE = std::uint64_t(2) << 30;

    // Reads a regular file whole. Failures are I/O errors with the operating system's text.
    static std::expected<RawSource, IoError> open(const std::string& path,
                                                  std::uint64_t max_size = MAX_FILE_SIZE);
    // Bytes a decoder holds (decrypted or extracted data, a test's buffer).
    static RawSource from_shared(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string path = {});
    static RawSource from_vec(std::vector<std::uint8_t> bytes, std::string path = {});

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    std::uint64_t len() const { return size_; }
    const std::string& path() const { return path_; }

    std::expected<std::span<const std::uint8_t>, IoError> subview(std::uint64_t offset, std::uint64_t len) const;
    std::expected<PaddedView, IoError> subview_padded(std::uint64_t offset, std::uint64_t len) const;
    std::expected<std::span<const std::uint8_t>, IoError> subview_until_eof(std::uint64_t offset) const;
    std::expected<PaddedView, IoError> subview_until_eof_padded(std::uint64_t offset) const;

private:
    std::shared_ptr<const void> keep_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::string path_;
};

}  // namespace brisco
