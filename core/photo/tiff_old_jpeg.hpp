#pragma once
// An old-style JPEG TIFF (compression 6): libtiff reads one JPEG stream made of the
// JPEGInterchangeFormat stream, if there is one, followed by the strips or tiles, the stream's
// tables coming from the JPEGQTables, JPEGDCTables and JPEGACTables tags where it has none. Its
// decoder reads the file itself, in order: a strip can't be decoded alone from its bytes.
#include <tiffio.h>

#include <cstdint>
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vantrel_core::photo::tiff_old_jpeg {

// The entropy-coded bytes of that stream that the file holds: the segments before a scan
// (comments, application data, tables) count for nothing, and bytes that are both the
// interchange stream and a strip (one strip that is the whole stream, strips inside it) once.
std::uint64_t data_bytes(TIFF* tiff, std::span<const std::uint8_t> file);

// Whether only the file's end can tell where that stream ends: a stretch of it has no byte count
// (libtiff reads it to the end of the file) and the file's last bytes hold no end marker. Data
// that runs out there was cut off with the file, as a count past the file's end would say.
bool ends_with_the_file(TIFF* tiff, std::span<const std::uint8_t> file);

// A classic TIFF seen with its first directory and the values it points at in the other byte
// order, its strips untouched, and the directories after the first cut off. Only the pages of the
// file that the directory touches are copied; every other byte is read from below: the file, or
// another such view.
class Swapped {
public:
    // A big-endian classic TIFF ("MM") seen little-endian; nothing for any other file. libtiff
    // loses track of an old-style JPEG's strips in a big-endian file of 8-bit samples (the step
    // that swaps samples after a decode, none for bytes, replaces the codec's own, which counts
    // the strips read): strips read after the first come out of order. Read little-endian, the
    // same JPEG data decodes in order.
    static std::optional<Swapped> little_endian(std::span<const std::uint8_t> file);
    // A little-endian classic TIFF seen big-endian; nothing for any other file. Through the same
    // step, a single strip's reads go on one after the other in one stream, where little-endian
    // each read starts the stream again from its top: its rows decode once, in parts. `below`
    // is the file, or the view it is seen through (which must outlive this one).
    static std::optional<Swapped> big_endian(std::span<const std::uint8_t> file);
    static std::optional<Swapped> big_endian(const Swapped& below);

    std::uint64_t size() const { return size_; }
    // The bytes [at, at + out.size()), which lie within size().
    void read(std::uint64_t at, std::span<std::uint8_t> out) const;

private:
    static constexpr std::uint64_t page_bytes = 4096;
    struct Page {
        std::array<std::uint8_t, page_bytes> bytes;
        std::bitset<page_bytes> swapped;
    };

    Swapped(std::span<const std::uint8_t> file, const Swapped* below)
        : file_(file), below_(below), size_(below ? below->size() : file.size()) {}
    // The view's bytes below its own pages.
    std::uint8_t below(std::uint64_t at) const;
    Page& page(std::uint64_t index);
    void swap_directory(bool big);

    std::span<const std::uint8_t> file_;
    const Swapped* below_ = nullptr;
    std::uint64_t size_ = 0;
    std::map<std::uint64_t, std::unique_ptr<Page>> pages_;
};

}  // namespace vantrel_core::photo::tiff_old_jpeg
