/*
 * Decides whether a strile's bytes are one whole LERC blob of the expected shape. blob_fits undoes
 * a Deflate or Zstandard layer with inflated or unzstd, both of which report failure as an empty
 * vector, then compares what the LERC library says of the blob with the caller's numbers.
 */
#include "core/photo/tiff_lerc.hpp"

#include <Lerc_c_api.h>
#include <tiff.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vantrel_core::photo::tiff_lerc {
namespace {

// The blob under the additional coding, grown by doubling as it decodes; empty when it fails or
// would pass `largest`.
std::vector<std::uint8_t> inflated(std::span<const std::uint8_t> bytes, std::uint64_t largest) {
    std::vector<std::uint8_t> out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return out;
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        const std::size_t done = out.size();
        // With `largest` at 10000 the buffer grows to 4096, 8192 and 10000 bytes. The next turn
        // can't grow it, so the loop ends and the unfinished stream counts as failed.
        const std::uint64_t grown = std::min<std::uint64_t>(std::max<std::uint64_t>(done * 2, 4096), largest);
        if (grown <= done) break;
        out.resize(grown);
        z.next_out = out.data() + done;
        z.avail_out = static_cast<uInt>(grown - done);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(grown - z.avail_out);
        // With input left, this status only means that the output needs room, so the loop goes on.
        // Without any, the stream was cut short and fails.
        if (status == Z_BUF_ERROR && z.avail_in > 0) status = Z_OK;
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) out.clear();
    return out;
}

std::vector<std::uint8_t> unzstd(std::span<const std::uint8_t> bytes, std::uint64_t largest) {
    std::vector<std::uint8_t> out;
    const std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), &ZSTD_freeDStream);
    if (!stream) return out;
    ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
    while (true) {
        const std::size_t done = out.size();
        const std::uint64_t grown = std::min<std::uint64_t>(std::max<std::uint64_t>(done * 2, 4096), largest);
        if (grown <= done) break;
        out.resize(grown);
        ZSTD_outBuffer o{out.data(), grown, done};
        const std::size_t left = ZSTD_decompressStream(stream.get(), &o, &in);
        out.resize(o.pos);
        if (ZSTD_isError(left)) break;
        // Zero means the frame is complete and fully written out.
        if (left == 0) return out;
        // The input ended before the frame.
        if (o.pos < o.size && in.pos == in.size) break;
    }
    out.clear();
    return out;
}

}  // namespace

bool blob_fits(std::span<const std::uint8_t> bytes, int add_compression, std::uint32_t cols, std::uint32_t rows,
               std::uint32_t depth, std::uint64_t largest_blob) {
    std::vector<std::uint8_t> undone;
    // `undone` owns the decoded bytes that `bytes` now views, so it has to live until the last
    // comparison.
    if (add_compression == LERC_ADD_COMPRESSION_DEFLATE) bytes = undone = inflated(bytes, largest_blob);
    else if (add_compression == LERC_ADD_COMPRESSION_ZSTD) bytes = undone = unzstd(bytes, largest_blob);
    else if (add_compression != LERC_ADD_COMPRESSION_NONE) return false;
    if (bytes.empty() || bytes.size() > 0xffffffffu) return false;
    // { version, data type, depth, columns, rows, bands, valid pixels, blob size }
    unsigned int info[8] = {};
    if (lerc_getBlobInfo(bytes.data(), static_cast<unsigned int>(bytes.size()), info, nullptr, 8, 0) != 0) return false;
    // The blob must fill the bytes exactly, with nothing after it. A depth of 4 accepts 4 or 3
    // values a pixel, a depth of 1 only 1.
    return info[3] == cols && info[4] == rows && info[5] == 1 && info[7] == bytes.size() &&
           (info[2] == depth || (depth > 1 && info[2] == depth - 1));
}

}  // namespace vantrel_core::photo::tiff_lerc
