#include "base/file_bytes.hpp"

#include "base/file_stream.hpp"

#include <algorithm>

namespace base {
namespace {

// Pieces of a few MiB: a signal or a slow device interrupts a read between pieces, never
// in the middle of a gigabyte.
constexpr std::size_t piece_bytes = std::size_t{8} << 20;

}  // namespace

Result<FileBytes> FileBytes::read(const std::filesystem::path& path, std::uint64_t max_bytes) {
    auto stream = FileStream::open(path, max_bytes);
    if (!stream) return std::unexpected(std::move(stream.error()));
    const auto size = static_cast<std::size_t>(stream->size());
    // Uninitialised: every byte is written by the read before it is looked at.
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[std::max<std::size_t>(size, 1)]);
    while (stream->offset() < size) {
        const std::size_t at = static_cast<std::size_t>(stream->offset());
        auto piece = stream->next(std::span(data.get() + at, std::min(piece_bytes, size - at)));
        if (!piece) return std::unexpected(std::move(piece.error()));
    }
    if (auto same = stream->finish(); !same) return std::unexpected(std::move(same.error()));
    return FileBytes(std::move(data), size);
}

}  // namespace base
