#include "core/photo/tiff_rows.hpp"

#include "core/photo/tiff_lerc.hpp"
#include "core/photo/tiff_webp.hpp"
#include "records/image/data_bounds.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vantrel_core::photo::tiff_rows {
namespace {

std::uint32_t strile_count(TIFF* tiff) { return TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff); }

// The strile's offset and byte count as its directory says, or none when they can't be read.
bool strile(TIFF* tiff, std::uint32_t i, std::uint64_t& offset, std::uint64_t& bytes) {
    int error = 0;
    offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
    if (error) return false;
    bytes = TIFFGetStrileByteCountWithErr(tiff, i, &error);
    return !error;
}

// Decodes one strip or tile from the bytes the file holds of it.
class Decoder {
public:
    Decoder(TIFF* tiff, std::span<const std::uint8_t> file, bool& data_ended) : tiff_(tiff), file_(file), data_ended_(data_ended) {
        std::uint16_t compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
        lerc_ = compression == COMPRESSION_LERC;
        webp_ = compression == COMPRESSION_WEBP;
        // These decode any number of bytes (the others only whole rows): with no predictor to
        // undo, which only rearranges what decodes and is left off while rows are counted.
        switch (compression) {
            case COMPRESSION_NONE:
            case COMPRESSION_PACKBITS:
            case COMPRESSION_LERC: part_rows_ = true; break;
            case COMPRESSION_LZW:
            case COMPRESSION_DEFLATE:
            case COMPRESSION_ADOBE_DEFLATE:
            case COMPRESSION_LZMA:
            case COMPRESSION_ZSTD: part_rows_ = TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_NONE) != 0; break;
            default: break;
        }
        if (lerc_ && !TIFFGetField(tiff, TIFFTAG_LERC_ADD_COMPRESSION, &lerc_add_)) lerc_add_ = LERC_ADD_COMPRESSION_NONE;
        std::uint16_t planar = PLANARCONFIG_CONTIG, spp = 1;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
        depth_ = planar == PLANARCONFIG_SEPARATE ? 1 : spp;
    }

    // The strile's size in columns and rows, and its bytes of samples, for the LERC and WebP checks.
    void segment(std::uint32_t cols, std::uint32_t rows, std::uint64_t bytes) {
        cols_ = cols;
        rows_ = rows;
        segment_bytes_ = bytes;
    }

    // Whether the strile's first `size` bytes of samples decode.
    bool decodes(std::uint32_t i, tmsize_t size) {
        if (i != loaded_ && !load(i)) return false;
        if (in_.empty() || size <= 0 || static_cast<std::uint64_t>(size) > out_size_) return false;
        data_ended_ = false;
        const bool ok = TIFFReadFromUserBuffer(tiff_, i, in_.data(), static_cast<tmsize_t>(in_.size()), out_.get(), size) != 0;
        return ok && !data_ended_;
    }

    // Whether the coding decodes part of a row.
    bool decodes_part_rows() const { return part_rows_; }

    // The strile's coded bytes that the file holds.
    std::uint64_t held(std::uint32_t i) {
        if (i != loaded_) load(i);
        return in_.size();
    }

    // An output buffer of `size` bytes, left uninitialised: only what decodes into it is touched.
    bool reserve(std::uint64_t size) {
        if (size <= out_size_) return true;
        out_.reset(new (std::nothrow) std::uint8_t[size]);
        out_size_ = out_ ? size : 0;
        return out_ != nullptr;
    }

private:
    bool load(std::uint32_t i) {
        loaded_ = i;
        in_.clear();
        std::uint64_t offset = 0, bytes = 0;
        if (!strile(tiff_, i, offset, bytes) || offset >= file_.size()) return false;
        const std::uint64_t held = std::min(bytes, file_.size() - offset);
        in_.assign(file_.begin() + static_cast<std::ptrdiff_t>(offset), file_.begin() + static_cast<std::ptrdiff_t>(offset + held));
        // libtiff's own bound on a LERC blob: its strile's samples and a margin.
        const std::uint64_t largest_blob = 100 + segment_bytes_ + segment_bytes_ / 3 + segment_bytes_ / 64 + 1024;
        if (lerc_ && !tiff_lerc::blob_fits(in_, lerc_add_, cols_, rows_, depth_, largest_blob)) in_.clear();
        if (webp_ && !tiff_webp::stream_fits(in_, cols_, rows_, segment_bytes_)) in_.clear();
        return !in_.empty();
    }

    TIFF* tiff_;
    std::span<const std::uint8_t> file_;
    bool& data_ended_;
    std::uint32_t loaded_ = ~0u;
    std::vector<std::uint8_t> in_;
    std::unique_ptr<std::uint8_t[]> out_;
    std::uint64_t out_size_ = 0;
    bool lerc_ = false;
    bool webp_ = false;
    bool part_rows_ = false;
    int lerc_add_ = LERC_ADD_COMPRESSION_NONE;
    std::uint32_t depth_ = 1;
    std::uint32_t cols_ = 0, rows_ = 0;
    std::uint64_t segment_bytes_ = 0;
};

// The rows from the top of strip or tile `i` (of `rows`, `size(k)` bytes for k of them) that
// decode. The buffer starts at what the strile's bytes can make at the coding's `ratio` (at least
// 4 MiB; for codings without a bound, 4 MiB) and grows with what decodes, doubling: junk fails
// before much is allocated, however large a strip its header claims. Where the rows break off,
// the most that still decode.
template <class Size>
std::uint32_t rows_of(Decoder& decoder, std::uint32_t i, std::uint32_t rows, const Size& size, std::uint64_t largest_buffer,
                      std::uint64_t ratio) {
    std::uint64_t first_bytes = std::uint64_t{4} << 20;
    if (ratio < image::data_bounds::unbounded)
        first_bytes = std::max(first_bytes, std::min(decoder.held(i), largest_buffer) * std::min(ratio, largest_buffer));
    std::uint32_t good = 0, bad = rows + 1;
    // A row alone larger than the first buffer: its first bytes must decode first, the buffer
    // doubling as they do, where the coding decodes part of a row. Where it decodes only whole
    // rows, such a row is more than the strile's bytes make at the coding's ratio, or (WebP, whose
    // rows hold at most 16383 pixels of 4 bytes) more than any row of it: no buffer is taken.
    if (size(1) > first_bytes) {
        if (!decoder.decodes_part_rows()) return 0;
        for (std::uint64_t part = first_bytes; part < size(1); part *= 2)
            if (!decoder.reserve(part) || !decoder.decodes(i, static_cast<tmsize_t>(part))) return 0;
    }
    std::uint32_t k = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(first_bytes / std::max<std::uint64_t>(size(1), 1), 1, rows));
    while (true) {
        const std::uint64_t bytes = size(k);
        if (bytes == 0 || bytes > largest_buffer || !decoder.reserve(bytes)) return good;
        if (!decoder.decodes(i, static_cast<tmsize_t>(bytes))) {
            bad = k;
            break;
        }
        good = k;
        if (k == rows) return rows;
        k = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{k} * 2, rows));
    }
    while (bad - good > 1) {
        const std::uint32_t mid = good + (bad - good) / 2;
        (decoder.decodes(i, static_cast<tmsize_t>(size(mid))) ? good : bad) = mid;
    }
    return good;
}

// Whether strile `i` holds bytes that all lie inside the file.
bool inside(TIFF* tiff, std::uint32_t i, std::uint64_t file_size) {
    std::uint64_t offset = 0, bytes = 0;
    return strile(tiff, i, offset, bytes) && bytes > 0 && offset < file_size && bytes <= file_size - offset;
}

// The rows counted on past a gap end where a strip that doesn't decode is the last of the image,
// or lies past the file's end: with the rows before its break.
std::uint32_t strip_rows(TIFF* tiff, Decoder& decoder, std::uint32_t width, std::uint32_t height, std::uint64_t largest_buffer,
                         std::uint64_t ratio, std::uint64_t file_size, Gaps* gaps) {
    std::uint32_t rows_per_strip = height;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
    rows_per_strip = std::clamp<std::uint32_t>(rows_per_strip, 1, height);
    std::uint16_t planar = PLANARCONFIG_CONTIG, spp = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
    const std::uint32_t planes = planar == PLANARCONFIG_SEPARATE ? spp : 1;
    const std::uint32_t per_plane = (height - 1) / rows_per_strip + 1;
    if (std::uint64_t{per_plane} * planes > TIFFNumberOfStrips(tiff)) return 0;
    const auto size = [&](std::uint32_t k) { return static_cast<std::uint64_t>(std::max<tmsize_t>(TIFFVStripSize64(tiff, k), 0)); };
    // The end of the last strip that decoded whole, and of the rows before the break of the one
    // after it.
    std::uint32_t reach = 0, broken_off = 0;
    for (std::uint32_t s = 0; s < per_plane; ++s) {
        const std::uint32_t first = s * rows_per_strip;
        const std::uint32_t rows = std::min(rows_per_strip, height - first);
        decoder.segment(width, rows, size(rows));
        std::uint32_t whole = rows;
        bool within = true;
        for (std::uint32_t p = 0; p < planes && whole > 0; ++p) {
            within = within && inside(tiff, p * per_plane + s, file_size);
            whole = rows_of(decoder, p * per_plane + s, whole, size, largest_buffer, ratio);
        }
        if (whole == rows) {
            reach = first + rows;
            continue;
        }
        if (reach == first) broken_off = first + whole;
        if (!gaps || !within || s + 1 == per_plane) break;
        gaps->push_back({first, first + rows});
    }
    // The gaps after the last strip that decodes are no gaps: the rows end before them.
    if (gaps) rows_before_gaps(*gaps, reach);
    return std::max(reach, broken_off);
}

std::uint32_t tile_rows(TIFF* tiff, Decoder& decoder, std::uint32_t width, std::uint32_t height, std::uint64_t largest_buffer,
                        std::uint64_t ratio, std::uint64_t file_size, Gaps* gaps) {
    std::uint32_t tw = 0, th = 0;
    if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &th) || tw == 0 || th == 0) return 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG, spp = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
    const std::uint16_t planes = planar == PLANARCONFIG_SEPARATE ? spp : 1;
    // Chroma subsampling counted.
    const auto size = [&](std::uint32_t k) { return static_cast<std::uint64_t>(std::max<tmsize_t>(TIFFVTileSize64(tiff, k), 0)); };
    decoder.segment(tw, th, size(th));
    std::uint32_t reach = 0;
    for (std::uint32_t y = 0; y < height; y += th) {
        bool whole = true, within = true;
        for (std::uint16_t p = 0; p < planes && whole; ++p)
            for (std::uint32_t x = 0; x < width && whole; x += tw) {
                const std::uint32_t i = TIFFComputeTile(tiff, x, y, 0, p);
                within = within && i < TIFFNumberOfTiles(tiff) && inside(tiff, i, file_size);
                whole = i < TIFFNumberOfTiles(tiff) && rows_of(decoder, i, th, size, largest_buffer, ratio) == th;
            }
        if (whole) {
            reach = std::min(height, y + th);
            continue;
        }
        if (!gaps || !within || y + th >= height) {
            if (reach == y) return y;
            break;
        }
        gaps->push_back({y, std::min(height, y + th)});
    }
    return gaps ? rows_before_gaps(*gaps, reach) : reach;
}

}  // namespace

std::uint64_t distinct_bytes(TIFF* tiff, std::uint64_t file_size) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    const std::uint32_t count = strile_count(tiff);
    spans.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t offset = 0, bytes = 0;
        if (!strile(tiff, i, offset, bytes) || offset >= file_size || bytes == 0) continue;
        spans.emplace_back(offset, offset + std::min(bytes, file_size - offset));
    }
    return image::data_bounds::distinct_bytes(std::move(spans));
}

std::uint64_t reach_past_end(TIFF* tiff, std::uint64_t file_size) {
    std::uint64_t most = 0;
    const std::uint32_t count = strile_count(tiff);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t offset = 0, bytes = 0;
        if (!strile(tiff, i, offset, bytes) || offset >= file_size) continue;
        if (bytes > file_size - offset) most = std::max(most, bytes - (file_size - offset));
    }
    return most;
}

std::uint32_t decodable(TIFF* tiff, std::span<const std::uint8_t> file, bool& data_ended, std::uint64_t largest_buffer,
                        std::uint64_t ratio, Gaps* gaps) {
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) || height == 0) return 0;
    Decoder decoder(tiff, file, data_ended);
    const std::uint32_t rows = TIFFIsTiled(tiff) ? tile_rows(tiff, decoder, width, height, largest_buffer, ratio, file.size(), gaps)
                                                 : strip_rows(tiff, decoder, width, height, largest_buffer, ratio, file.size(), gaps);
    data_ended = false;
    return std::min(rows, height);
}

bool in_gap(const Gaps& gaps, std::uint32_t from, std::uint32_t to) {
    return std::any_of(gaps.begin(), gaps.end(), [&](const Gap& g) { return g.from <= from && to <= g.to; });
}

std::uint32_t rows_before_gaps(Gaps& gaps, std::uint32_t reach) {
    while (!gaps.empty() && gaps.back().from >= reach) gaps.pop_back();
    return reach;
}

bool cut_short(TIFF* tiff, std::uint64_t file_size) {
    const std::uint32_t count = strile_count(tiff);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t offset = 0, bytes = 0;
        if (strile(tiff, i, offset, bytes) && bytes > 0 && (offset >= file_size || bytes > file_size - offset)) return true;
    }
    return false;
}

}  // namespace vantrel_core::photo::tiff_rows
