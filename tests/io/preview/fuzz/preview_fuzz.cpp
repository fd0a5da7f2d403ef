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

namespace {

// A preview that decoded tells the guard its size: its tripwire is then its own.
void count(const base::Result<vantrel_core::image::Image>& image) {
    if (image) vantrel::fuzz::decoded_whole(image->as<std::uint8_t>().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel_io;
    const std::span<const std::uint8_t> bytes(data, size);
    (void)preview::jpeg_size(bytes);
    vantrel::fuzz::claim_frame(bytes);
    if (auto image = preview::decode_jpeg(bytes, 32)) {
        count(image);
        (void)preview::orient(std::move(*image), size > 0 ? static_cast<std::uint16_t>(data[0] % 10) : 1);
    }
    count(preview::decode_jpeg_at_least(bytes, size > 1 ? data[1] : 0u));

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
        if (!found) continue;
        vantrel::fuzz::claim_frame(found->bytes);
        auto image = preview::decode_jpeg(found->bytes, 16);
        count(image);
        if (image) (void)preview::orient(std::move(*image), found->orientation);
    }
    ::close(fd);
    return 0;
}
