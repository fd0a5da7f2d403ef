#include "io/file_types.hpp"

#include "base/unicode.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace vantrel_io {
namespace {

constexpr std::array<std::string_view, 9> raw_extensions = {"raf", "dng", "nef", "arw", "cr2",
                                                            "cr3", "orf", "rw2", "pef"};
constexpr std::array<std::string_view, 7> picture_extensions = {"jpg", "jpeg", "png", "tif", "tiff", "webp", "bmp"};
constexpr std::array<std::string_view, 3> heif_extensions = {"hif", "heic", "heif"};

template <std::size_t N>
bool extension_in(const std::filesystem::path& path, const std::array<std::string_view, N>& table) {
    const auto extension = lower_extension(path);
    return extension && std::find(table.begin(), table.end(), *extension) != table.end();
}

// Reads exactly `out.size()` bytes from the start; false on any failure or a shorter file.
bool read_start(const std::filesystem::path& path, char* out, std::size_t size) {
    const std::string& native = path.native();
    if (native.find('\0') != std::string::npos) return false;
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == size;
}

}  // namespace

std::optional<std::string> lower_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    if (name.empty() || name == "..") return std::nullopt;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string extension = name.substr(dot + 1);
    if (!base::is_valid_utf8(extension)) return std::nullopt;
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

bool is_raw_extension(const std::filesystem::path& path) { return extension_in(path, raw_extensions); }

bool is_image_file(const std::filesystem::path& path) {
    return extension_in(path, picture_extensions) || extension_in(path, raw_extensions);
}

bool is_heif_file(const std::filesystem::path& path) { return extension_in(path, heif_extensions); }

bool read_magic(const std::filesystem::path& path) {
    char start[16];
    if (read_start(path, start, sizeof start) && std::memcmp(start, "FUJIFILMCCD-RAW", 15) == 0) return true;
    return is_raw_extension(path);
}

}  // namespace vantrel_io
