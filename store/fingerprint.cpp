/*
 * Hashes a photo's size and its two ends into a short hex string, so a huge file costs no more
 * than a small one. The file is opened once and its parts are read through that descriptor. The
 * size taken at opening decides how much is read, and a file that ends sooner gives an error, not
 * a digest of fewer bytes.
 */
#include "store/fingerprint.hpp"

#include "base/blake3.hpp"
#include "base/regular_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace vantrel_store::fingerprint {
namespace {

// read(2) may give less than asked, so it is repeated until `length` is reached. A length of 0, an
// empty file's, succeeds without reading.
base::Result<void> read_exact(int fd, std::uint8_t* out, std::size_t length) {
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::read(fd, out + got, length - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(base::os_error(errno));
        }
        if (n == 0) return base::fail("unexpected end of file");
        got += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace

base::Result<std::string> fingerprint_file(const std::filesystem::path& path) {
    // Never waited on: a FIFO or a link to a device in a photo's place is refused with its reason.
    auto file = base::open_regular_file(path);
    if (!file) return std::unexpected(std::move(file.error()));
    const base::Fd& fd = file->fd;
    const auto size = static_cast<std::uint64_t>(file->status.st_size);

    base::Blake3 hasher;
    std::array<std::uint8_t, 8> size_bytes{};
    // Shifts keep the byte order the same on every machine: size 258 gives 2, 1 and six zeros.
    for (std::size_t i = 0; i < size_bytes.size(); ++i) size_bytes[i] = static_cast<std::uint8_t>(size >> (8 * i));
    hasher.update(size_bytes);

    const auto head = static_cast<std::size_t>(std::min<std::uint64_t>(size, piece_length));
    std::vector<std::uint8_t> buffer(head);
    if (auto r = read_exact(fd.get(), buffer.data(), head); !r) return std::unexpected(r.error());
    hasher.update(buffer);

    if (size > piece_length) {
        // Never overlaps the head: 100 KiB gives a tail of 36 KiB, 200 KiB a tail starting at 136
        // KiB.
        const auto tail = static_cast<std::size_t>(std::min<std::uint64_t>(size - piece_length, piece_length));
        if (::lseek(fd.get(), static_cast<off_t>(size - tail), SEEK_SET) < 0)
            return std::unexpected(base::os_error(errno));
        if (auto r = read_exact(fd.get(), buffer.data(), tail); !r) return std::unexpected(r.error());
        hasher.update(std::span<const std::uint8_t>(buffer.data(), tail));
    }

    std::array<std::uint8_t, 16> digest{};
    hasher.finalize(digest);
    return base::to_hex(digest);
}

}  // namespace vantrel_store::fingerprint
