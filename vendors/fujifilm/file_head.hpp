#pragma once
// The head of a RAF file: its magic and the embedded JPEG it points to.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vantrel_vendors::fujifilm {

inline constexpr std::string_view raf_magic = "FUJIFILMCCD-RAW";
inline constexpr std::size_t raf_header_size = 104;

// The big-endian fields of a RAF header that are read.
struct RafHeader {
    std::uint32_t jpeg_offset = 0;
    std::uint32_t jpeg_length = 0;
    std::uint32_t container_offset = 0;
};

// None unless `header` holds at least 104 bytes starting with the RAF magic.
std::optional<RafHeader> parse_raf_header(std::span<const std::uint8_t> header);

// The first min(length, limit) bytes of a RAF's embedded JPEG (no limit: all of it); none for
// any other file or when the file can't be opened or ends before those bytes.
std::optional<std::vector<std::uint8_t>> read_file_head(const std::filesystem::path& path,
                                                        std::optional<std::uint64_t> limit);

}  // namespace vantrel_vendors::fujifilm
