#include "io/file_types.hpp"

#include "io/camera_tiff.hpp"

#include "base/regular_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace vantrel_io {
namespace {

// Beside the nine of the major makers, every format whose files the RAW plug-in decodes (and
// Phase One's, which it recognises): left to the image decoders, these TIFF-structured files
// showed their thumbnail as the photo.
constexpr std::array<std::string_view, 20> raw_extensions = {"raf", "dng", "nef", "arw", "cr2", "cr3", "orf",
                                                             "rw2", "pef", "3fr", "ari", "dcr", "dcs", "erf",
                                                             "iiq", "kdc", "mef", "mos", "mrw", "srw"};
constexpr std::array<std::string_view, 7> picture_extensions = {"jpg", "jpeg", "png", "tif", "tiff", "webp", "bmp"};
constexpr std::array<std::string_view, 3> heif_extensions = {"hif", "heic", "heif"};

template <std::size_t N>
bool extension_in(const std::filesystem::path& path, const std::array<std::string_view, N>& table) {
    const auto extension = lower_extension(path);
    return extension && std::find(table.begin(), table.end(), *extension) != table.end();
}

class File {
public:
    // Only a regular file is read: a FIFO or a device in a photo's place is never waited on.
    explicit File(const std::filesystem::path& path) {
        if (auto file = base::open_regular_file(path)) fd_ = std::move(file->fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Exactly `out.size()` bytes from `offset`; false on any failure or a shorter file.
    bool read_at(std::uint64_t offset, std::span<std::uint8_t> out) const {
        if (!fd_.valid()) return false;
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::pread(fd_.get(), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done == out.size();
    }

private:
    base::Fd fd_;
};

}  // namespace

bool is_raw_extension(const std::filesystem::path& path) { return extension_in(path, raw_extensions); }

bool is_image_file(const std::filesystem::path& path) {
    return extension_in(path, picture_extensions) || extension_in(path, raw_extensions);
}

bool is_heif_file(const std::filesystem::path& path) { return extension_in(path, heif_extensions); }

namespace {

// Whether the file's first 16 bytes could be read, and whether they begin with the RAF signature.
struct Start {
    bool read = false;
    bool raf = false;
};
Start start_of(const File& file) {
    std::uint8_t bytes[16];
    Start start;
    start.read = file.read_at(0, bytes);
    start.raf = start.read && std::memcmp(bytes, "FUJIFILMCCD-RAW", 15) == 0;
    return start;
}

}  // namespace

bool announced_raw(const std::filesystem::path& path) {
    const File file(path);
    return start_of(file).raf || is_raw_extension(path);
}

bool read_magic(const std::filesystem::path& path) {
    const File file(path);
    const Start start = start_of(file);
    if (start.raf || is_raw_extension(path)) return true;
    // Camera data under another name (a renamed or unlisted TIFF-based RAW) is a RAW file too.
    return start.read && holds_camera_data([&file](std::uint64_t offset, std::span<std::uint8_t> out) {
               return file.read_at(offset, out);
           });
}

std::span<const std::string_view> raw_file_extensions() { return raw_extensions; }

}  // namespace vantrel_io
