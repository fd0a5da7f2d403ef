#include "records/edit/mask.hpp"
#include "records/edit/masks/base64.hpp"

namespace vantrel_core::edit {

std::string Stroke::encode_points(const std::vector<Point>& points) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(points.size() * 4);
    Point previous{0, 0};
    for (const Point& p : points) {
        for (int axis = 0; axis < 2; ++axis) {
            const auto step = static_cast<std::uint16_t>(p[axis] - previous[axis]);
            bytes.push_back(static_cast<std::uint8_t>(step & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(step >> 8));
        }
        previous = p;
    }
    return masks::base64_encode(bytes);
}

std::expected<std::vector<Stroke::Point>, std::string> Stroke::decode_points(std::string_view text) {
    auto bytes = masks::base64_decode(text);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (bytes->size() % 4 != 0) return std::unexpected("stroke points: not whole points");
    std::vector<Point> points;
    points.reserve(bytes->size() / 4);
    Point at{0, 0};
    for (std::size_t i = 0; i < bytes->size(); i += 4) {
        for (std::size_t axis = 0; axis < 2; ++axis) {
            const auto step = static_cast<std::uint16_t>((*bytes)[i + 2 * axis] | ((*bytes)[i + 2 * axis + 1] << 8));
            at[axis] = static_cast<std::uint16_t>(at[axis] + step);
        }
        points.push_back(at);
    }
    return points;
}

}  // namespace vantrel_core::edit
