/*
 * Opens a regular file and gives its bytes as one read-only view, mapped where the file system
 * allows it and otherwise read into a vector. Both ways end in the same pointer and size, so
 * readers needn't know which was taken; a flag tells release whether there is a mapping to undo. A
 * move hands the view over and leaves the source empty.
 */
#include "base/mapped_file.hpp"

#include "base/fd.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace base {

Result<MappedFile> MappedFile::open(const std::filesystem::path& path, std::uint64_t max_bytes) {
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return std::unexpected(os_error(errno));
    // Type and size are asked of the descriptor, not the path, so they describe the very file that
    // is mapped even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return std::unexpected(os_error(errno));
    if (S_ISDIR(info.st_mode)) return std::unexpected(os_error(EISDIR));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > max_bytes)
        return fail(fmt::format("the file is {} bytes, more than the {} bytes of the largest file accepted", size,
                                max_bytes));
    // mmap refuses a length of zero, so an empty file becomes a null view that release won't
    // unmap.
    if (size == 0) return MappedFile(nullptr, 0);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (data != MAP_FAILED) {
        ::madvise(data, size, MADV_SEQUENTIAL);
        return MappedFile(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size));
    }
    if (errno != ENODEV) return std::unexpected(os_error(errno));
    // A file system without mappings (some FUSE ones): read whole, as large as the file says.
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < copy.size()) {
        // One pread may give fewer bytes than asked: a file of 10 bytes may come as 6 and then 4,
        // the second read starting at offset 6.
        const ssize_t n = ::pread(fd.get(), copy.data() + done, copy.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(os_error(errno));
        // The file became shorter after fstat; the copy is cut to what was read.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    copy.resize(done);
    return MappedFile(std::move(copy));
}

MappedFile::MappedFile(std::vector<std::uint8_t> copy) : copy_(std::move(copy)) {
    data_ = copy_.data();
    size_ = copy_.size();
}

void MappedFile::release() {
    if (mapped_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
    mapped_ = false;
    data_ = nullptr;
    size_ = 0;
    copy_.clear();
}

// The member initialisers have already made this object empty, so the release inside the
// assignment finds nothing to unmap.
MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // Has to come first: the address and size of the old mapping are overwritten below.
        release();
        // A moved vector keeps its buffer, so the view stays valid.
        copy_ = std::move(other.copy_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
        other.copy_.clear();
    }
    return *this;
}

MappedFile::~MappedFile() { release(); }

}  // namespace base
