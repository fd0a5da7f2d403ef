#include "records/edit/mask.hpp"
#include "records/edit/masks/base64.hpp"

#include <algorithm>

namespace vantrel_core::edit {

void Stroke::encode_points(const std::vector<Point>& points, const std::function<void(std::string_view)>& take) {
    masks::Base64Encoder encoder(take);
    constexpr std::size_t batch = 3 * 4096;  // points, a whole number of Base64 groups
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::min(points.size(), batch) * 4);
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
    text.reserve((points.size() * 4 + 2) / 3 * 4);
    encode_points(points, [&](std::string_view piece) { text += piece; });
    return text;
}

std::expected<std::vector<Stroke::Point>, std::string> Stroke::decode_points(std::string_view text) {
    // Decoded in pieces straight into the points: the bytes are never held whole beside them.
    std::vector<Point> points;
    points.reserve(text.size() / 4 * 3 / 4);
    Point at{0, 0};
    constexpr std::size_t piece = 3 * 4 * 4096;  // whole points
    std::size_t bytes = 0;
    auto decoded = masks::base64_decode_pieces(text, piece, [&](std::span<const std::uint8_t> b) {
        bytes += b.size();
        for (std::size_t i = 0; i + 4 <= b.size(); i += 4) {
            for (std::size_t axis = 0; axis < 2; ++axis) {
                const auto step = static_cast<std::uint16_t>(b[i + 2 * axis] | (b[i + 2 * axis + 1] << 8));
                at[axis] = static_cast<std::uint16_t>(at[axis] + step);
            }
            points.push_back(at);
        }
    });
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    if (bytes % 4 != 0) return std::unexpected("stroke points: not whole points");
    return points;
}

std::expected<std::size_t, std::string> Stroke::count_points(std::string_view text) {
    auto bytes = masks::base64_decoded_size(text);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (*bytes % 4 != 0) return std::unexpected("stroke points: not whole points");
    return *bytes / 4;
}

}  // namespace vantrel_core::edit
