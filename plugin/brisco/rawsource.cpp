/*
 * Loads a regular file into one zero-filled memory block and hands out bounds-checked views of it.
 * Opening checks the size first, allocates, reads only the stretches that hold data, then checks
 * the length again; bytes already in memory enter through the shared-vector constructors instead.
 * Either way one keeper pointer holds the storage alive. Plain spans and borrowed padded views do
 * not share that ownership, so some copy of the source must outlive them, while an owned padded
 * view carries its own bytes.
 */
#include "brisco/rawsource.hpp"

#include "base/error.hpp"
#include "base/regular_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brisco {
namespace {

// Closes the descriptor on every return path of open(), early errors included; -1 means there is
// nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

constexpr std::size_t huge_page = std::size_t(2) << 20;

// A zero-filled block of `size` bytes. Large ones are a fresh anonymous mapping on whole 2 MB
// pages (a file's worth of fresh 4 KB pages costs more in faults than its read): it reads as
// zeros without being written, so pages nothing is read into cost nothing.
std::shared_ptr<std::uint8_t> zeroed_block(std::size_t size) {
    // Below 1 MB calloc serves. Size 0 asks for one byte because calloc(0) may return null, which
    // open() would take for running out of memory.
    if (size < huge_page / 2)
        return std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1)),
                                             std::free);
    // Adding huge_page - 1 to a size near SIZE_MAX would wrap and map far too little.
    if (size > SIZE_MAX - huge_page) return nullptr;
    // Rounds up to whole huge pages: 3,000,000 bytes become 2 pages, 4,194,304 bytes.
    const std::size_t rounded = (size + huge_page - 1) / huge_page * huge_page;
    void* block = ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap reports failure as MAP_FAILED, not null, while the caller tests for null.
    if (block == MAP_FAILED) return nullptr;
    (void)::madvise(block, rounded, MADV_HUGEPAGE);
    // munmap needs the mapped length, so the deleter carries the rounded size rather than the
    // requested one.
    return std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(block),
                                         [rounded](std::uint8_t* p) { ::munmap(p, rounded); });
}

IoError os_failure(int error_number) { return IoError::other(base::os_error_text(error_number)); }

// A path that cannot be resolved is kept as given, so a failure here does not undo a finished
// read.
std::string canonical_or_given(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string out(resolved);
    std::free(resolved);
    return out;
}

}  // namespace

// The span must already include the padding, so it is PADDING bytes longer than len; nothing here
// keeps its memory alive.
PaddedView PaddedView::borrowed(std::span<const std::uint8_t> with_padding, std::uint64_t len) {
    PaddedView v;
    v.buffer_ = with_padding;
    v.len_ = static_cast<std::size_t>(len);
    return v;
}

PaddedView PaddedView::owned(std::vector<std::uint8_t> with_padding, std::uint64_t len) {
    PaddedView v;
    // The vector goes behind a shared pointer before the span is taken, so copies of the view
    // share one heap buffer and their spans stay valid.
    v.owned_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(with_padding));
    v.buffer_ = *v.owned_;
    v.len_ = static_cast<std::size_t>(len);
    return v;
}

std::expected<RawSource, IoError> RawSource::open(const std::string& path, std::uint64_t max_size) {
    // Never waited on: a FIFO (or a link to one or to a device) is refused before anything is read.
    auto opened = base::open_regular_file(path);
    if (!opened) {
        const bool folder = opened.error().kind() == "os" && opened.error().code() == EISDIR;
        return std::unexpected(IoError::other(folder ? base::not_regular_text : opened.error().message()));
    }
    Fd f;
    f.fd = opened->fd.release();
    const struct stat& st = opened->status;
    // The negative test comes first, as the cast would turn such a size into a huge one. A file of
    // exactly max_size bytes is accepted.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > max_size)
        return std::unexpected(IoError::other(fmt::format("file of {} bytes is larger than the limit of {} bytes",
                                                          static_cast<long long>(st.st_size), max_size)));
    const auto size = static_cast<std::size_t>(st.st_size);
    auto buffer = zeroed_block(size);
    if (!buffer) return std::unexpected(IoError::other(fmt::format("out of memory reading {} bytes", size)));
    // Only the file's data is read: its holes (a sparse file's) stay the block's zeros and cost
    // no memory.
    std::size_t at = 0;
    // Each pass finds the next data stretch and reads it to its end. With data at 0-4096 and
    // 8192-12288, the first pass stops at 4096 and the second seeks to 8192; the gap stays zero.
    while (at < size) {
        off_t data = ::lseek(f.fd, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // a hole to the end
        if (data < 0) data = static_cast<off_t>(at);  // no hole information: read on
        off_t hole = ::lseek(f.fd, data, SEEK_HOLE);
        // Without hole information the rest of the file counts as one data stretch.
        if (hole < 0) hole = static_cast<off_t>(size);
        const std::size_t from = static_cast<std::size_t>(data);
        // The file may have grown since its size was taken; the block holds only size bytes.
        const std::size_t to = std::min(size, static_cast<std::size_t>(hole));
        if (from >= to) break;
        std::size_t got = from;
        while (got < to) {
            // pread may return fewer bytes than asked, hence the loop. Block index and file offset
            // are the same number, and the seeks above do not affect where it reads.
            ssize_t n = ::pread(f.fd, buffer.get() + got, to - got, static_cast<off_t>(got));
            if (n < 0) {
                if (errno == EINTR) continue;
                return std::unexpected(os_failure(errno));
            }
            // A file cut short while it was read (a pulled card, a writer truncating it).
            if (n == 0)
                return std::unexpected(IoError::unexpected_eof(
                    fmt::format("file shrank while it was read ({} of {} bytes)", got, size)));
            got += static_cast<std::size_t>(n);
        }
        at = to;
    }
    // Cut short while its holes were skipped.
    struct stat after {};
    // A cut inside a hole gives no zero-length read: the seek just finds no more data, as with a
    // hole at the end. Only the new size shows it. A file that grew passes with its first size
    // bytes.
    if (::fstat(f.fd, &after) == 0 && static_cast<std::uint64_t>(after.st_size) < size)
        return std::unexpected(IoError::unexpected_eof(fmt::format("file shrank while it was read ({} of {} bytes)",
                                                                   static_cast<long long>(after.st_size), size)));

    RawSource s;
    // The pointer is taken before the move below empties buffer. The keeper is typed void but
    // retains the block's own deleter, free or munmap.
    s.data_ = buffer.get();
    s.size_ = size;
    s.keep_ = std::move(buffer);
    s.path_ = canonical_or_given(path);
    return s;
}

// bytes must not be null, as it is dereferenced at once.
RawSource RawSource::from_shared(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string path) {
    RawSource s;
    s.data_ = bytes->data();
    s.size_ = bytes->size();
    s.keep_ = std::move(bytes);
    s.path_ = std::move(path);
    return s;
}

RawSource RawSource::from_vec(std::vector<std::uint8_t> bytes, std::string path) {
    return from_shared(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), std::move(path));
}

std::expected<std::span<const std::uint8_t>, IoError> RawSource::subview(std::uint64_t offset,
                                                                        std::uint64_t len) const {
    // Subtracting instead of adding avoids wraparound: with 100 bytes, offset 90 and len 2^64 - 5
    // would sum to 85 and pass. An offset at the end with len 0 gives an empty span.
    if (offset > size_ || len > size_ - offset)
        return std::unexpected(IoError::unexpected_eof(fmt::format("subview(): Offset {}+{} is behind EOF", offset, len)));
    return bytes().subspan(offset, len);
}

std::expected<PaddedView, IoError> RawSource::subview_padded(std::uint64_t offset, std::uint64_t len) const {
    if (offset > size_ || len > size_ - offset)
        return std::unexpected(
            IoError::unexpected_eof(fmt::format("subview_padded(): Offset {}+{} is behind EOF", offset, len)));
    // Borrowing needs 16 real bytes after the data. In a 100-byte source, offset 80 with len 4
    // leaves 16 and is borrowed; len 5 leaves 15 and is copied with zero padding.
    if (size_ - offset - len >= PaddedView::PADDING)
        return PaddedView::borrowed(bytes().subspan(offset, len + PaddedView::PADDING), len);
    std::vector<std::uint8_t> copy(len + PaddedView::PADDING, 0);
    std::memcpy(copy.data(), data_ + offset, len);
    return PaddedView::owned(std::move(copy), len);
}

std::expected<std::span<const std::uint8_t>, IoError> RawSource::subview_until_eof(std::uint64_t offset) const {
    if (offset > size_)
        return std::unexpected(
            IoError::unexpected_eof(fmt::format("subview_until_eof(): Offset {} is behind EOF", offset)));
    return bytes().subspan(offset);
}

std::expected<PaddedView, IoError> RawSource::subview_until_eof_padded(std::uint64_t offset) const {
    // An offset exactly at the end is an error here, whereas subview_until_eof() returns an empty
    // span for it.
    if (offset >= size_)
        return std::unexpected(
            IoError::unexpected_eof(fmt::format("subview_until_eof_padded(): Offset {} is behind EOF", offset)));
    const std::uint64_t len = size_ - offset;
    // Data running to the end has no bytes behind it to borrow, so this view is an owned copy.
    std::vector<std::uint8_t> copy(len + PaddedView::PADDING, 0);
    std::memcpy(copy.data(), data_ + offset, len);
    return PaddedView::owned(std::move(copy), len);
}

}  // namespace brisco
