#pragma once
// Masks of an edit: the shape, the paint operations and the adjustments applied through them.
#include "records/edit/develop_parameters.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel_core::edit {

// Adjustments of one mask; contrast and saturation are offsets (0 = neutral) here.
struct LocalAdjustments {
    float exposure = 0.0f;
    float highlights = 0.0f;
    float shadows = 0.0f;
    float brightness = 0.0f;
    float contrast = 0.0f;
    float temperature = 0.0f;
    float tint = 0.0f;
    float saturation = 0.0f;
    float vibrance = 0.0f;
    float clarity = 0.0f;
    bool color_shift = true;
    float hue_shift = 0.0f;
    float hue_center = 29.0f;
    float hue_range = 60.0f;
    bool operator==(const LocalAdjustments&) const = default;
};

struct MaskShape {
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    struct Whole {
        bool operator==(const Whole&) const = default;
    };
    struct Linear {
        Pair start{};
        Pair end{};
        bool operator==(const Linear&) const = default;
    };
    struct Radial {
        Pair center{};
        Pair radius{};
        float rotation = 0.0f;  // radians
        float feather = 0.0f;
        bool operator==(const Radial&) const = default;
    };
    // The variant's index is the shape's kind in the mask shaders (0 to 3).
    std::variant<Empty, Whole, Linear, Radial> value;

    bool is_empty() const { return std::holds_alternative<Empty>(value); }
    bool operator==(const MaskShape&) const = default;
};

enum class MaskKind : std::uint8_t { Linear, Radial, Brush, Subject, Background };

// A brush stroke; points run from 0 to 65535 across the photo's width and down its height.
// A stroke read from a text its reader holds (Edit's forms that take the text) may be packed: its
// points stay the Base64 they were read as, a view into that text, kept alive with it, and are
// decoded a batch at a time where they are drawn (with `for_each_point_batch`).
struct Stroke {
    using Point = std::array<std::uint16_t, 2>;
    // The points of a packed stroke: exactly what `encode_points` writes for them.
    struct Packed {
        std::shared_ptr<const std::string> text;  // holds `base64`
        std::string_view base64;
        std::size_t count = 0;
    };

    float radius = 0.0f;
    float hardness = 0.0f;
    float flow = 0.0f;
    bool erase = false;
    // The points of a stroke that isn't packed (empty for a packed one).
    std::vector<Point> points;
    // Set for a packed stroke.
    std::optional<Packed> packed;

    bool is_packed() const { return packed.has_value(); }
    std::size_t point_count() const { return packed ? packed->count : points.size(); }
    // The points in order, in batches of at most `batch` (at least one), whichever way they are
    // held; `take` returns false to stop.
    void for_each_point_batch(std::size_t batch, const std::function<bool(std::span<const Point>)>& take) const;
    // The points' text as stored: a packed stroke's own, an unpacked one's encoded, in pieces.
    void encoded_points(const std::function<void(std::string_view)>& take) const;
    // By the fields and the points, whichever way each is held (packed ones by their text).
    bool operator==(const Stroke& other) const;

    // The points as stored: little-endian u16 steps from the previous point (from (0, 0)),
    // each modulo 65536, in Base64.
    static std::string encode_points(const std::vector<Point>& points);
    // The same text handed to `take` in pieces: neither the bytes nor the text are held whole.
    static void encode_points(const std::vector<Point>& points, const std::function<void(std::string_view)>& take);
    // The inverse; the error describes the fault in the text.
    static std::expected<std::vector<Point>, std::string> decode_points(std::string_view text);
    // How many points the text holds, or the error `decode_points` would give, without them.
    static std::expected<std::size_t, std::string> count_points(std::string_view text);
};

// A soft mask image that replaces the whole layer: width × height grey bytes, row by row.
// A fill always has pixels: an empty one could never be stored as PNG.
// How far a kept fill's PNG is read with its edit: whole; only to its header, where all that
// matters is whether the edit reads (the fill is then a 1×1 stand-in); or checked to its last row
// and kept as that PNG (packed), decoded again only where it is drawn.
enum class FillReading { whole, header_only, packed };

class Fill {
public:
    // BLAKE3 of a fill's grey pixels, row after row.
    using Digest = std::array<std::uint8_t, 32>;

    // Nothing when a side is 0 or the pixels are not exactly width × height bytes.
    static std::optional<Fill> make(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels);
    // A fill held as the PNG it was read from, with the digest of the pixels that PNG decoded to
    // (masks::pack_fill_png makes one): a large fill costs its compressed bytes while its edit is
    // kept, not its pixels.
    static Fill packed(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> png, Digest pixels);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    bool is_packed() const { return packed_ != nullptr; }
    // The grey pixels of a fill that isn't packed (empty for a packed one: its rows are read
    // with masks::for_each_fill_row).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The PNG of a packed fill (empty for one held as pixels).
    std::span<const std::uint8_t> png() const {
        return packed_ ? std::span<const std::uint8_t>(packed_->png) : std::span<const std::uint8_t>();
    }
    // The digest of the pixels: kept for a packed fill, hashed for one held as pixels.
    Digest digest() const;
    // By the pixels, whichever way each is held.
    bool operator==(const Fill& other) const;

private:
    struct Packed {
        std::vector<std::uint8_t> png;
        Digest pixels;
    };
    Fill(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}

    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint8_t> pixels_;
    // Shared between copies: never changed once made.
    std::shared_ptr<const Packed> packed_;
};

// Paint operations are immutable once made and shared between copies of an edit.
struct PaintOp {
    std::variant<Stroke, Fill> value;

    // Content equality; the same shared operation is always equal to itself, NaN fields
    // included.
    static bool eq(const PaintOp& a, const PaintOp& b);
    static bool eq(const std::shared_ptr<const PaintOp>& a, const std::shared_ptr<const PaintOp>& b);
    bool operator==(const PaintOp&) const = default;
};

struct Mask {
    std::uint64_t id = 0;
    std::string name;
    MaskKind kind = MaskKind::Brush;
    bool visible = true;
    bool invert = false;
    float opacity = 1.0f;
    MaskShape shape;
    LocalAdjustments adjust;
    // Shared between copies of an edit (history steps); oldest first.
    std::vector<std::shared_ptr<const PaintOp>> paint;

    // Paint operations compare by content, not by the shared pointer.
    bool operator==(const Mask& other) const;
};

}  // namespace vantrel_core::edit
