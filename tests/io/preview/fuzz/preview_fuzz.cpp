// Any bytes as a photo file through the preview search (an in-memory file), then the chosen
// preview and the bytes themselves through the decoder and the orientation.
#include "io/preview/decode.hpp"
#include "io/preview/embedded.hpp"
#include "fuzz_support/claimed_frame.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel_io;
    const std::span<const std::uint8_t> bytes(data, size);
    (void)preview::jpeg_size(bytes);
    // A valid frame this large passes the memory tripwire by itself: its preview isn't decoded.
    if (!vantrel::fuzz::past_the_tripwire(bytes)) {
        if (auto image = preview::decode_jpeg(bytes, 32))
            (void)preview::orient(std::move(*image), size > 0 ? static_cast<std::uint16_t>(data[0] % 10) : 1);
        (void)preview::decode_jpeg_at_least(bytes, size > 1 ? data[1] : 0u);
    }

    const int fd = ::memfd_create("preview-fuzz", MFD_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    for (const std::uint32_t min_long_side : {0u, 64u, 100000u}) {
        const auto found = preview::embedded_jpeg(path, min_long_side);
        if (!found || vantrel::fuzz::past_the_tripwire(found->bytes)) continue;
        if (auto image = preview::decode_jpeg(found->bytes, 16)) (void)preview::orient(std::move(*image), found->orientation);
    }
    ::close(fd);
    return 0;
}
