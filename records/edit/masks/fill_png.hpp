#pragma once
#include <atomic>
// The PNG form of a kept fill: 8-bit greyscale, not interlaced, strongest compression with
// the row filter chosen per row, no ancillary chunks.
#include "records/edit/mask.hpp"

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::edit::masks {

// Appends the PNG of width × height grey pixels to `out`. Fails with the PNG codec's message,
// e.g. for a side of 0 or pixels that are not width × height bytes.
std::expected<void, std::string> encode_fill_png(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels,
                                                 std::uint32_t width, std::uint32_t height);

// Whether a PNG has the form above as far as its chunks show (8-bit grey, not interlaced, only
// image data between its header and its end): such a packed fill is written as it was read.
bool in_kept_form(std::span<const std::uint8_t> png);

// A fill's decoded image (its samples as decoded, before they become grey) above this many
// bytes is refused before any pixel is decoded; so are the fills of one edit whose grey pixels,
// as they are kept, are above it together.
// An edit's fills may be held whole (read whole, or an interlaced one fitted to its layer): under
// 256 MiB together, a small edit never costs much more than that beside its photo, whatever its
// fills claim.
inline constexpr std::uint64_t max_decoded_png_bytes = std::uint64_t{256} << 20;

// That limit while the fills of one edit are read: each fill takes its share before its rows are
// decoded.
struct FillBudget {
    std::uint64_t limit = max_decoded_png_bytes;
    std::uint64_t taken = 0;
    // Once set, decoding stops at the next row and fails with `fill_decode_stopped`.
    const std::atomic<bool>* stop = nullptr;
};

// The text of a fill whose PNG is not of the size its record gives.
inline constexpr std::string_view fill_size_mismatch = "subject mask: its size doesn't match";
inline constexpr std::string_view fill_decode_stopped = "subject mask: its decoding was stopped";
// The text of a fill that fits the limit alone but not with the edit's fills before it.
inline constexpr std::string_view fills_over_limit = "subject mask: the edit's fills together need more than 256 MiB";

// Decodes a PNG (nothing else) to the fill of a mask: any colour type and depth, turned into
// 8-bit grey (Rec. 709 luminance, alpha ignored). A PNG whose header gives another size than
// width × height fails with `fill_size_mismatch` before its pixels are decoded. The fill grows
// row by row as the data decode, and nothing after the last row is decompressed.
std::expected<Fill, std::string> decode_fill_png(std::span<const std::uint8_t> png, std::uint32_t width,
                                                 std::uint32_t height, FillBudget& budget);
// What decoding would say of the fill's signature and header (its size, the limit), without
// decompressing any of its rows: for deciding whether an edit reads, not for showing it.
std::expected<void, std::string> check_fill_png_header(std::span<const std::uint8_t> png, std::uint32_t width,
                                                       std::uint32_t height, FillBudget& budget);
// The fill packed as its PNG, which is decoded to its end as decode_fill_png would (and refused
// as it would), its rows hashed for the fill's digest and none of them kept (an interlaced PNG's
// are laid into the whole image first).
std::expected<Fill, std::string> pack_fill_png(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height,
                                               FillBudget& budget);
// Hands the fill's grey rows to `row`, top to bottom. A packed fill is decoded as it goes and no
// more than a row of it is held (an interlaced PNG's rows are laid into the whole image first).
// Fails with decoding's text.
std::expected<void, std::string> for_each_fill_row(const Fill& fill,
                                                   const std::function<void(std::span<const std::uint8_t>)>& row);
// The same for a fill read on its own.
std::expected<Fill, std::string> decode_fill_png(std::span<const std::uint8_t> png, std::uint32_t width,
                                                 std::uint32_t height);

}  // namespace vantrel_core::edit::masks
