#include "base/file_bytes.hpp"

#include "base/file_stream.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace base {
namespace {

// Pieces of a few MiB: a signal or a slow device interrupts a read between pieces, never
// in the middle of a gigabyte.
constexpr std::size_t piece_bytes = std::size_t{8} << 20;

void free_bytes(std::uint8_t* p) { std::free(p); }
void delete_bytes(std::uint8_t* p) { delete[] p; }

// A file that takes fewer blocks than its size has holes (or lies on a file system that packs it).
bool sparse(const struct stat& status) { return std::uint64_t(status.st_blocks) * 512 < std::uint64_t(status.st_size); }

}  // namespace

Result<FileBytes> FileBytes::read(const std::filesystem::path& path, std::uint64_t max_bytes) {
    auto stream = FileStream::open(path, max_bytes);
    if (!stream) return std::unexpected(std::move(stream.error()));
    const auto size = static_cast<std::size_t>(stream->size());
    const bool holes = sparse(stream->status());
    // Uninitialised where every byte is read into it; zeroed where holes aren't read, by pages
    // that the system gives zeroed and untouched.
    const std::size_t allocated = std::max<std::size_t>(size, 1);
    Data data = holes ? Data(static_cast<std::uint8_t*>(std::calloc(allocated, 1)), free_bytes)
                      : Data(new std::uint8_t[allocated], delete_bytes);
    if (!data) throw std::bad_alloc();
    for (std::uint64_t next = 0; next < size;) {
        const auto extent = holes ? stream->data_from(next) : FileStream::Extent{next, size};
        stream->seek(extent.begin);
        while (stream->offset() < extent.end) {
            const std::size_t at = static_cast<std::size_t>(stream->offset());
            auto piece = stream->next(std::span(data.get() + at, std::min<std::size_t>(piece_bytes, extent.end - at)));
            if (!piece) return std::unexpected(std::move(piece.error()));
        }
        next = std::max(extent.end, next + 1);
    }
    if (auto same = stream->finish(); !same) return std::unexpected(std::move(same.error()));
    return FileBytes(std::move(data), size);
}

}  // namespace base
