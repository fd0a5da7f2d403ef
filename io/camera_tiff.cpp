#include "io/camera_tiff.hpp"

#include <cstring>
#include <set>
#include <vector>

#include "io/extension.hpp"
#include "io/preview/ifd.hpp"

namespace vantrel_io {
namespace {

constexpr std::uint16_t new_subfile_type = 0x00FE;
constexpr std::uint16_t photometric = 0x0106;
constexpr std::uint16_t sub_ifds = 0x014A;
constexpr std::uint16_t dng_version = 0xC612;
constexpr std::uint16_t photometric_cfa = 32803;
constexpr std::uint16_t photometric_linear_raw = 34892;

// Bounds of the walk: real files hold a handful of directories of a few dozen entries.
constexpr std::size_t max_directories = 32;
constexpr std::uint16_t max_entries = 1024;
constexpr std::uint32_t max_sub_ifds = 16;

class Walk {
public:
    Walk(const ReadAt& read, bool big) : read_(read), big_(big) {}

    // True as soon as a directory shows camera data.
    bool directory(std::uint32_t offset, bool first, int depth) {
        if (offset == 0 || depth > 2 || visited_.size() >= max_directories || !visited_.insert(offset).second)
            return false;
        std::uint8_t count_bytes[2];
        if (!read_(offset, count_bytes)) return false;
        const std::uint16_t count = u16(count_bytes);
        if (count == 0 || count > max_entries) return false;
        std::vector<std::uint8_t> entries(std::size_t{count} * 12);
        if (!read_(std::uint64_t{offset} + 2, entries)) return false;

        std::vector<std::uint32_t> children;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint8_t* e = entries.data() + std::size_t{i} * 12;
            const std::uint16_t tag = u16(e), type = u16(e + 2);
            const std::uint32_t n = u32(e + 4);
            const std::uint32_t value = type == 3 ? u16(e + 8) : u32(e + 8);
            if (tag == dng_version) return true;
            if (tag == photometric && (value == photometric_cfa || value == photometric_linear_raw)) return true;
            if (tag == new_subfile_type && first && (value & 1) != 0) return true;
            if (tag == sub_ifds && (type == 4 || type == 13) && n > 0) children = offsets(e + 8, std::min(n, max_sub_ifds));
        }
        for (std::uint32_t child : children)
            if (directory(child, false, depth + 1)) return true;
        if (depth > 0) return false;
        std::uint8_t next[4];
        if (!read_(std::uint64_t{offset} + 2 + entries.size(), next)) return false;
        return directory(u32(next), false, depth);
    }

private:
    std::uint16_t u16(const std::uint8_t* p) const { return preview::load_u16(std::span(p, 2), 0, !big_); }
    std::uint32_t u32(const std::uint8_t* p) const { return preview::load_u32(std::span(p, 4), 0, !big_); }
    // One offset lies in the entry itself, more lie where the entry points.
    std::vector<std::uint32_t> offsets(const std::uint8_t* field, std::uint32_t n) const {
        if (n == 1) return {u32(field)};
        std::vector<std::uint8_t> bytes(std::size_t{n} * 4);
        if (!read_(u32(field), bytes)) return {};
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = 0; i < n; ++i) out.push_back(u32(bytes.data() + std::size_t{i} * 4));
        return out;
    }

    const ReadAt& read_;
    bool big_;
    std::set<std::uint32_t> visited_;
};

}  // namespace

bool holds_camera_data(const ReadAt& read) {
    std::uint8_t header[8];
    if (!read(0, header)) return false;
    const bool little = std::memcmp(header, "II*\0", 4) == 0;
    const bool big = std::memcmp(header, "MM\0*", 4) == 0;
    if (!little && !big) return false;
    Walk walk(read, big);
    const std::uint32_t first = preview::load_u32(header, 4, little);
    return walk.directory(first, true, 0);
}

bool holds_camera_data(std::span<const std::uint8_t> file) {
    return holds_camera_data([file](std::uint64_t offset, std::span<std::uint8_t> out) {
        if (offset > file.size() || out.size() > file.size() - offset) return false;
        std::memcpy(out.data(), file.data() + offset, out.size());
        return true;
    });
}

std::string raw_not_supported_text(const std::filesystem::path& path) {
    auto extension = lower_extension(path);
    if (!extension || extension->empty()) return "TIFF-based RAW files are not supported";
    for (char& c : *extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return *extension + " RAW files are not supported";
}

}  // namespace vantrel_io
