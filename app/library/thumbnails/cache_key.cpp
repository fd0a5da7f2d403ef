// The content key of a cached thumbnail: everything the picture depends on, nothing it doesn't
// (rating, flag and the edit's RAW engine field stay out of the edit's text, and an edit of marks
// alone keys like none).
#include <array>

#include "app/library/thumbnails/cache.hpp"
#include "app/library/thumbnails/edited_mark.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "base/blake3.hpp"

namespace vantrel::library::thumbnails::thumbnail_cache {
namespace {

template <std::size_t N>
void put_le(base::Blake3& hasher, unsigned __int128 value) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    hasher.update(bytes);
}

constexpr std::uint32_t key_version = 1;

// The edit's text with each fill a 1×1 stand-in, then the fills' own sizes and the digests of their
// pixels: a fill is keyed by what it holds without being encoded as a PNG, which for a large one
// takes seconds, or decoded again when it is packed.
void put_edit(base::Blake3& hasher, vantrel_core::edit::Edit picture) {
    using vantrel_core::edit::Fill;
    using vantrel_core::edit::PaintOp;
    const auto stand_in = std::make_shared<const PaintOp>(PaintOp{*Fill::make(1, 1, {0})});
    // The fills' operations are held here: the stand-in may have been their last owner's place.
    std::vector<std::shared_ptr<const PaintOp>> fills;
    for (auto& mask : picture.masks)
        for (auto& op : mask.paint)
            if (std::holds_alternative<Fill>(op->value)) fills.push_back(std::exchange(op, stand_in));
    // Hashed in pieces as it is written: a stroke of millions of points is never held as text.
    picture.to_compact_json([&](std::string_view piece) { hasher.update(piece); });
    for (const auto& op : fills) {
        const Fill& fill = std::get<Fill>(op->value);
        put_le<4>(hasher, fill.width());
        put_le<4>(hasher, fill.height());
        // By the digest of its pixels, which a packed fill keeps: it isn't decoded again here.
        hasher.update(fill.digest());
    }
}

}  // namespace

std::optional<std::string> key(const Thumbnails& thumbnails, const std::filesystem::path& path,
                               const RenderConfig& config, const vantrel_core::edit::Edit* edit) {
    const auto identity = thumbnails.cache ? file_identity(path) : std::nullopt;
    if (!identity) return std::nullopt;
    return key(thumbnails, path, *identity, config, edit);
}

KeySettings key_settings(const Thumbnails& thumbnails, const RenderConfig& config) {
    const bool previews = thumbnails.on_card.load() ? config.card_previews : config.local_previews;
    return {debug_text(config) + "|" + (previews ? "true" : "false"), thumbnails.presets_digest()};
}

std::optional<std::string> key(const Thumbnails& thumbnails, const std::filesystem::path& path,
                               const FileIdentity& file, const RenderConfig& config,
                               const vantrel_core::edit::Edit* edit) {
    if (!thumbnails.cache) return std::nullopt;
    return key(thumbnails, path, file, key_settings(thumbnails, config), edit);
}

std::optional<std::string> key(const Thumbnails& thumbnails, const std::filesystem::path& path,
                               const FileIdentity& file, const KeySettings& settings,
                               const vantrel_core::edit::Edit* edit) {
    if (!thumbnails.cache) return std::nullopt;
    if (file.modified_seconds < 0 || file.modified_nanoseconds < 0) return std::nullopt;
    const auto nanos = static_cast<unsigned __int128>(file.modified_seconds) * 1'000'000'000u +
                       static_cast<unsigned __int128>(file.modified_nanoseconds);

    base::Blake3 hasher;
    put_le<4>(hasher, key_version);
    hasher.update(std::string_view(path.native()));
    put_le<8>(hasher, file.size);
    put_le<16>(hasher, nanos);
    hasher.update(settings.render);
    put_le<8>(hasher, settings.presets_digest);
    if (edit && !drawn_as_none(*edit)) {
        vantrel_core::edit::Edit picture = *edit;
        picture.rating = 0;
        picture.flag = vantrel_core::edit::PhotoFlag::None;
        picture.raw_engine.reset();
        put_edit(hasher, std::move(picture));
        hasher.update(debug_text(edit->raw_engine));
    }
    std::array<std::uint8_t, 16> digest{};
    hasher.finalize(digest);
    return base::to_hex(digest);
}

}  // namespace vantrel::library::thumbnails::thumbnail_cache
