/*
 * Reads the directories of a classic TIFF structure to answer two questions: whether the file
 * holds camera data, and whether it ends before the data its directories point to. Both go through
 * walk_tiff, which checks the header and starts a Walk with a visitor that stops it by returning
 * true, so the result of the walk is the answer. Bytes come only through the ReadAt callback, so a
 * file need not be in memory as a whole. Limits on directories, entries and pieces bound the work
 * on damaged files.
 */
#include "io/camera_tiff.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "io/extension.hpp"
#include "io/preview/ifd.hpp"

namespace vantrel_io {
namespace {

constexpr std::uint16_t new_subfile_type = 0x00FE;
constexpr std::uint16_t photometric = 0x0106;
constexpr std::uint16_t strip_offsets = 0x0111;
constexpr std::uint16_t strip_byte_counts = 0x0117;
constexpr std::uint16_t tile_offsets = 0x0144;
constexpr std::uint16_t tile_byte_counts = 0x0145;
constexpr std::uint16_t sub_ifds = 0x014A;
constexpr std::uint16_t dng_version = 0xC612;
// This and the next constant are values of the photometric tag, not tags.
constexpr std::uint16_t photometric_cfa = 32803;
constexpr std::uint16_t photometric_linear_raw = 34892;

// Bounds of the walk: real files hold a handful of directories of a few dozen entries.
constexpr std::size_t max_directories = 32;
constexpr std::uint16_t max_entries = 1024;
constexpr std::uint32_t max_sub_ifds = 16;
// Strips or tiles whose places are checked per directory; a photo has a few thousand at most.
constexpr std::uint32_t max_pieces = 1u << 20;

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;  // the first value (SHORT or LONG), or where the values lie
    // Points at the entry's raw four-byte value field inside the buffer of the running directory
    // call, so entries must not be kept after the visitor returns.
    const std::uint8_t* field;
};

// IFD0, the directories chained after it and their SubIFDs two levels deep. `visit` sees each
// directory's entries and ends the walk by answering true; so does `unreadable` for a directory
// the file doesn't hold.
class Walk {
public:
    using Visit = std::function<bool(const std::vector<Entry>& entries, bool first)>;
    using Unreadable = std::function<bool(std::uint32_t offset)>;

    // The reader is held by reference and must outlive the walk; the callbacks are moved in. An
    // empty unreadable callback means that unreadable directories just end their branch.
    Walk(const ReadAt& read, bool big, Visit visit, Unreadable unreadable = {})
        : read_(read), big_(big), visit_(std::move(visit)), unreadable_(std::move(unreadable)) {}

    // Returns true as soon as a callback stops the walk, and passes that up through all the
    // recursion. False means that this branch is finished, also when it was skipped or damaged.
    bool directory(std::uint32_t offset, bool first, int depth) {
        // Offset 0 ends a chain. The set of visited offsets breaks cycles, such as a directory
        // naming itself as the next one, and its size caps the whole walk at 32 directories. The
        // insertion comes last, so offsets refused by the other tests are not recorded.
        if (offset == 0 || depth > 2 || visited_.size() >= max_directories || !visited_.insert(offset).second)
            return false;
        std::uint8_t count_bytes[2];
        if (!read_(offset, count_bytes)) return unreadable_ && unreadable_(offset);
        const std::uint16_t count = u16(count_bytes);
        // Checked before the allocation, which thus stays within 1024 × 12 = 12288 bytes. An
        // implausible count ends the branch without calling unreadable, as the bytes were there to
        // be read.
        if (count == 0 || count > max_entries) return false;
        std::vector<std::uint8_t> bytes(std::size_t{count} * 12);
        if (!read_(std::uint64_t{offset} + 2, bytes)) return unreadable_ && unreadable_(offset);

        std::vector<Entry> entries;
        std::vector<std::uint32_t> children;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint8_t* e = bytes.data() + std::size_t{i} * 12;
            const std::uint16_t tag = u16(e), type = u16(e + 2);
            const std::uint32_t n = u32(e + 4);
            // A SHORT fills the first two bytes of the field. Read as four bytes, a big-endian 1
            // (00 01 00 00) would come out as 65536.
            entries.push_back({tag, type, n, type == 3 ? u16(e + 8) : u32(e + 8), e + 8});
            if (tag == sub_ifds && (type == 4 || type == 13) && n > 0) {
                // A list of SubIFDs that the file doesn't hold (DNG writers put it last).
                auto listed = values(entries.back(), std::min(n, max_sub_ifds));
                // When the callback is missing or answers false, the walk goes on without these
                // children, and the directory's own entries are still visited.
                if (!listed && unreadable_ && unreadable_(offset)) return true;
                if (listed) children = std::move(*listed);
            }
        }
        // The directory itself is visited before its children and before the next one in the
        // chain, so the first call a visitor gets is for IFD0 if that can be read.
        if (visit_(entries, first)) return true;
        for (std::uint32_t child : children)
            if (directory(child, false, depth + 1)) return true;
        // Only the main chain follows the link to a next directory; SubIFDs are reached through
        // their parent's list alone.
        if (depth > 0) return false;
        std::uint8_t next[4];
        // The link follows the entries: for a directory at 8 with 10 entries it lies at 8 + 2 +
        // 120 = 130. If it can't be read, the chain counts as ended and unreadable is not asked.
        if (!read_(std::uint64_t{offset} + 2 + bytes.size(), next)) return false;
        return directory(u32(next), false, depth);
    }

    // One value lies in the entry itself (two SHORTs or one LONG), more lie where it points;
    // none when they can't be read.
    std::optional<std::vector<std::uint32_t>> values(const Entry& e, std::uint32_t n) const {
        const std::size_t width = e.type == 3 ? 2 : 4;
        std::vector<std::uint8_t> bytes(std::size_t{n} * width);
        // Two SHORTs take 4 bytes and are copied from the entry; two LONGs take 8 and are read
        // from the offset. That offset comes from the raw field, because value holds just two
        // bytes of it when the type is SHORT.
        if (bytes.size() <= 4) std::memcpy(bytes.data(), e.field, bytes.size());
        else if (!read_(u32(e.field), bytes)) return std::nullopt;
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = 0; i < n; ++i) out.push_back(width == 2 ? u16(bytes.data() + i * 2) : u32(bytes.data() + i * 4));
        return out;
    }

private:
    // The loaders take a flag for little-endian order, hence the negation.
    std::uint16_t u16(const std::uint8_t* p) const { return preview::load_u16(std::span(p, 2), 0, !big_); }
    std::uint32_t u32(const std::uint8_t* p) const { return preview::load_u32(std::span(p, 4), 0, !big_); }

    const ReadAt& read_;
    bool big_;
    Visit visit_;
    Unreadable unreadable_;
    // Offsets of the directories entered so far, shared by the chain and the SubIFDs.
    std::set<std::uint32_t> visited_;
};

// Runs the walk over a classic TIFF structure; false for anything else.
bool walk_tiff(const ReadAt& read, const Walk::Visit& visit, const Walk::Unreadable& unreadable = {},
               Walk** walk_out = nullptr) {
    std::uint8_t header[8];
    if (!read(0, header)) return false;
    // The length is given because the literals contain a NUL. The version number 42 ('*') is part
    // of the match, so BigTIFF files, which carry 43, are refused.
    const bool little = std::memcmp(header, "II*\0", 4) == 0;
    const bool big = std::memcmp(header, "MM\0*", 4) == 0;
    if (!little && !big) return false;
    Walk walk(read, big, visit, unreadable);
    // Set before the walk starts, so that a visitor can call values() through it. The pointer
    // refers to a local object and is valid only while the walk runs.
    if (walk_out) *walk_out = &walk;
    const std::uint32_t first = preview::load_u32(header, 4, little);
    return walk.directory(first, true, 0);
}

// The returned reader captures the span, not the bytes, so the buffer must outlive it.
ReadAt over(std::span<const std::uint8_t> file) {
    return [file](std::uint64_t offset, std::span<std::uint8_t> out) {
        // Subtracting after the first test avoids an overflow that offset + size could have with a
        // huge offset.
        if (offset > file.size() || out.size() > file.size() - offset) return false;
        std::memcpy(out.data(), file.data() + offset, out.size());
        return true;
    };
}

}  // namespace

// No unreadable callback is passed, so a missing directory counts as holding nothing and the
// answer rests on those that could be read.
bool holds_camera_data(const ReadAt& read) {
    return walk_tiff(read, [](const std::vector<Entry>& entries, bool first) {
        for (const Entry& e : entries) {
            if (e.tag == dng_version) return true;
            if (e.tag == photometric && (e.value == photometric_cfa || e.value == photometric_linear_raw)) return true;
            // Bit 0 marks a reduced-resolution image. It counts in the first directory only, since
            // ordinary TIFF files may carry a thumbnail in a later one.
            if (e.tag == new_subfile_type && first && (e.value & 1) != 0) return true;
        }
        return false;
    });
}

bool holds_camera_data(std::span<const std::uint8_t> file) { return holds_camera_data(over(file)); }

// An unreadable directory answers true at once. Otherwise the visitor compares the places of
// strips and tiles with the size, without reading the image data itself.
bool ends_before_its_data(const ReadAt& read, std::uint64_t size) {
    Walk* walk = nullptr;
    // Written without at + bytes, so it can't overflow: with size 1000, 200 bytes at 900 are past
    // the end because 200 > 100.
    auto past_end = [size](std::uint64_t at, std::uint64_t bytes) { return at > size || bytes > size - at; };
    return walk_tiff(
        read,
        [&](const std::vector<Entry>& entries, bool) {
            for (const auto& [offsets_tag, counts_tag] : {std::pair{strip_offsets, strip_byte_counts}, std::pair{tile_offsets, tile_byte_counts}}) {
                const auto offset = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.tag == offsets_tag; });
                const auto count = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.tag == counts_tag; });
                // Without both lists, or with lists of different lengths, the pieces can't be
                // paired, so this kind is passed over and says nothing about the file's length.
                if (offset == entries.end() || count == entries.end() || offset->count != count->count) continue;
                const std::uint32_t n = std::min(offset->count, max_pieces);
                const std::size_t width = offset->type == 3 ? 2 : 4;
                // The lists themselves lie past the end.
                if (std::uint64_t{n} * width > 4 && past_end(offset->value, std::uint64_t{n} * width)) return true;
                const auto at = walk->values(*offset, n);
                const auto bytes = walk->values(*count, n);
                // A list that can't be read counts as lying past the end, like the data it
                // describes.
                if (!at || !bytes) return true;
                for (std::uint32_t i = 0; i < n; ++i)
                    if (past_end((*at)[i], (*bytes)[i])) return true;
            }
            return false;
        },
        [](std::uint32_t) { return true; }, &walk);
}

std::string raw_not_supported_text(const std::filesystem::path& path) {
    auto extension = lower_extension(path);
    if (!extension || extension->empty()) return "TIFF-based RAW files are not supported";
    // Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8
    // sequences, stay as they are. An extension "dng" gives "DNG RAW files are not supported".
    for (char& c : *extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return *extension + " RAW files are not supported";
}

}  // namespace vantrel_io
