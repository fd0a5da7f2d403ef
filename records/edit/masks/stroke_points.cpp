/*
 * Turns a stroke's points into Base64 text and back, and walks or compares strokes in either of
 * their two forms. A plain stroke holds its points, a packed one holds only the text and a count,
 * and is decoded a chunk at a time when its points are wanted. Both directions share one layout:
 * each point is two 16-bit steps from the point before it, low byte first, starting from (0, 0). A
 * point can therefore only be decoded after all those before it.
 */
#include "records/edit/mask.hpp"
#include "records/edit/masks/base64.hpp"

#include <algorithm>

namespace vantrel_core::edit {

// Steps wrap modulo 65536, so moving back needs no sign. From (10, 5) to (8, 5) the steps are
// 65534 and 0, written as FE FF 00 00.
void Stroke::encode_points(const std::vector<Point>& points, const std::function<void(std::string_view)>& take) {
    masks::Base64Encoder encoder(take);
    constexpr std::size_t batch = 3 * 4096;  // points, a whole number of Base64 groups
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::min(points.size(), batch) * 4);
    // Kept across batches, since the first step of a batch starts from the last point of the one
    // before.
    Point previous{0, 0};
    for (std::size_t start = 0; start < points.size(); start += batch) {
        bytes.clear();
        const std::size_t end = std::min(points.size(), start + batch);
        for (std::size_t i = start; i < end; ++i) {
            const Point& p = points[i];
            for (int axis = 0; axis < 2; ++axis) {
                const auto step = static_cast<std::uint16_t>(p[axis] - previous[axis]);
                bytes.push_back(static_cast<std::uint8_t>(step & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>(step >> 8));
            }
            previous = p;
        }
        encoder.add(bytes);
    }
    encoder.finish();
}

std::string Stroke::encode_points(const std::vector<Point>& points) {
    std::string text;
    // Four bytes a point, rounded up to whole groups of four characters: one point gives (4 + 2) /
    // 3 * 4 = 8.
    text.reserve((points.size() * 4 + 2) / 3 * 4);
    encode_points(points, [&](std::string_view piece) { text += piece; });
    return text;
}

std::expected<std::vector<Stroke::Point>, std::string> Stroke::decode_points(std::string_view text) {
    // Decoded in pieces straight into the points: the bytes are never held whole beside them.
    std::vector<Point> points;
    // Padding is counted as data here, so this is never too small: 8 characters give 6 / 4 = 1
    // point.
    points.reserve(text.size() / 4 * 3 / 4);
    Point at{0, 0};
    constexpr std::size_t piece = 3 * 4 * 4096;  // whole points
    std::size_t bytes = 0;
    auto decoded = masks::base64_decode_pieces(text, piece, [&](std::span<const std::uint8_t> b) {
        bytes += b.size();
        for (std::size_t i = 0; i + 4 <= b.size(); i += 4) {
            for (std::size_t axis = 0; axis < 2; ++axis) {
                const auto step = static_cast<std::uint16_t>(b[i + 2 * axis] | (b[i + 2 * axis + 1] << 8));
                // The sum wraps as the encoder's difference did: 10 + 65534 comes back to 8.
                at[axis] = static_cast<std::uint16_t>(at[axis] + step);
            }
            points.push_back(at);
        }
    });
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    // The loop above leaves out a tail of fewer than four bytes; only the total shows that there
    // was one.
    if (bytes % 4 != 0) return std::unexpected("stroke points: not whole points");
    return points;
}

std::expected<std::size_t, std::string> Stroke::count_points(std::string_view text) {
    auto bytes = masks::base64_decoded_size(text);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (*bytes % 4 != 0) return std::unexpected("stroke points: not whole points");
    return *bytes / 4;
}

namespace {

// A packed stroke's points decoded a chunk of its text at a time: `chunk` points (a multiple of
// three, so that a chunk is whole Base64 groups) into `out`, then handed to `take`.
void for_each_packed_chunk(const Stroke::Packed& packed, std::size_t chunk,
                           const std::function<bool(std::span<const Stroke::Point>)>& take) {
    // Three points are 12 bytes, or 16 characters, so each slice of the text decodes by itself.
    const std::size_t chars = chunk / 3 * 16;
    std::vector<Stroke::Point> out;
    out.reserve(std::min(chunk, packed.count));
    // Carried from chunk to chunk, because the steps go on across the cuts in the text.
    Stroke::Point at{0, 0};
    for (std::size_t start = 0; start < packed.base64.size(); start += chars) {
        out.clear();
        const auto text = packed.base64.substr(start, chars);
        auto decoded = masks::base64_decode_pieces(text, chunk * 4, [&](std::span<const std::uint8_t> b) {
            for (std::size_t i = 0; i + 4 <= b.size(); i += 4) {
                for (std::size_t axis = 0; axis < 2; ++axis) {
                    const auto step = static_cast<std::uint16_t>(b[i + 2 * axis] | (b[i + 2 * axis + 1] << 8));
                    at[axis] = static_cast<std::uint16_t>(at[axis] + step);
                }
                out.push_back(at);
            }
        });
        // Checked when it was read: a fault here is a stroke not made by the reader.
        if (!decoded) return;
        if (!out.empty() && !take(std::span<const Stroke::Point>(out))) return;
    }
}

}  // namespace

void Stroke::for_each_point_batch(std::size_t batch, const std::function<bool(std::span<const Point>)>& take) const {
    // A batch of 0 would never move the loops below forward.
    batch = std::max<std::size_t>(batch, 1);
    if (!packed) {
        for (std::size_t start = 0; start < points.size(); start += batch)
            if (!take(std::span<const Point>(points).subspan(start, std::min(batch, points.size() - start)))) return;
        return;
    }
    // Chunks of whole groups, handed on in batches of the size asked.
    const std::size_t chunk = std::max<std::size_t>(batch / 3 * 3, 3);
    // Batches may be smaller than asked: 4 gives chunks and batches of 3, and 2 gives a chunk of 3
    // handed on as 2 and 1. A false from `take` ends the whole walk, not just its chunk.
    for_each_packed_chunk(*packed, chunk, [&](std::span<const Point> decoded) {
        for (std::size_t start = 0; start < decoded.size(); start += batch)
            if (!take(decoded.subspan(start, std::min(batch, decoded.size() - start)))) return false;
        return true;
    });
}

void Stroke::encoded_points(const std::function<void(std::string_view)>& take) const {
    if (!packed) return encode_points(points, take);
    constexpr std::size_t piece = 64 * 1024;
    for (std::size_t start = 0; start < packed->base64.size(); start += piece) take(packed->base64.substr(start, piece));
}

bool Stroke::operator==(const Stroke& other) const {
    if (radius != other.radius || hardness != other.hardness || flow != other.flow || erase != other.erase) return false;
    if (point_count() != other.point_count()) return false;
    // Text is compared in place of points, as equal points have one encoding. Views of the same
    // characters are equal without reading them.
    if (packed && other.packed)
        return (packed->base64.data() == other.packed->base64.data() && packed->base64.size() == other.packed->base64.size()) ||
               packed->base64 == other.packed->base64;
    if (!packed && !other.packed) return points == other.points;
    // One of each: the packed one's points, a batch at a time, against the other's.
    const Stroke& held = packed ? *this : other;
    const auto& plain = packed ? other.points : points;
    std::size_t at = 0;
    bool same = true;
    held.for_each_point_batch(std::size_t{3} << 14, [&](std::span<const Point> batch) {
        // The length is tested first, so that std::equal never reads past the end of `plain`.
        same = at + batch.size() <= plain.size() &&
               std::equal(batch.begin(), batch.end(), plain.begin() + static_cast<std::ptrdiff_t>(at));
        at += batch.size();
        return same;
    });
    // The walk ends without a word if a chunk doesn't decode, so the number of points compared
    // must be checked as well.
    return same && at == plain.size();
}

}  // namespace vantrel_core::edit
