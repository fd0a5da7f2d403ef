// A thumbnail's key follows an edit's fills by what they hold, without encoding them: the key of
// an edit with a large fill costs next to nothing beside the fill. operator new is counted, so
// this is a binary of its own.
#include "support/noise_pixels.hpp"
#include "app/library/thumbnails/cache.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "support/temp_folder.hpp"
#include "support/new_peak.hpp"

#include <gtest/gtest.h>

using test_support::peak_of;

namespace vantrel::library::thumbnails {
namespace {

namespace edit = vantrel_core::edit;

constexpr auto noise = test_support::noise_pixels;

edit::Edit with_fills(std::vector<std::vector<std::uint8_t>> fills, std::uint32_t side) {
    edit::Edit out;
    out.rating = 1;
    for (auto& pixels : fills) {
        edit::Mask mask;
        mask.id = out.masks.size() + 1;
        mask.kind = edit::MaskKind::Subject;
        mask.paint.push_back(std::make_shared<const edit::PaintOp>(edit::PaintOp{*edit::Fill::make(side, side, std::move(pixels))}));
        out.masks.push_back(std::move(mask));
    }
    return out;
}

// A photo and the thumbnails whose cache keys it.
struct Keyed {
    Keyed() { test_support::write_bytes(photo, "pixels"); }
    test_support::TempFolder folder;
    const std::filesystem::path photo = folder / "photo.jpg";
    std::shared_ptr<ThumbnailCache> cache =
        std::make_shared<ThumbnailCache>(folder / "Thumbnails", thumbnail_cache::limit_from_mb(100));
    Thumbnails thumbnails{RenderConfig{}, Deliver{}, cache};
    const RenderConfig config;
};

TEST(CacheKeyFill, AFillIsKeyedByItsPixelsWithoutBeingEncoded) {
    Keyed keyed;
    const auto& [folder, photo, cache, thumbnails, config] = keyed;
    constexpr std::uint32_t side = 2048;
    const auto a = noise(std::size_t{side} * side, 1), b = noise(std::size_t{side} * side, 2);

    const auto edit = with_fills({a, b}, side);
    std::optional<std::string> key;
    const auto bytes = peak_of([&] { key = thumbnail_cache::key(thumbnails, photo, config, &edit); });
    ASSERT_TRUE(key);
    EXPECT_LT(bytes, std::int64_t{1} << 20) << (bytes >> 10) << " KiB at the peak";

    auto one_pixel = a;
    one_pixel[12345] ^= 1;
    const struct {
        const char* name;
        edit::Edit edit;
        bool same;
    } cases[] = {
        {"the same fills", with_fills({a, b}, side), true},
        {"a pixel changed", with_fills({one_pixel, b}, side), false},
        {"the fills swapped", with_fills({b, a}, side), false},
        {"one fill fewer", with_fills({a}, side), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thumbnail_cache::key(thumbnails, photo, config, &c.edit) == key, c.same) << c.name;
}

// An edit whose fills are packed as their PNGs keys as the same edit with their pixels, and its
// key holds a few rows of a fill at a time.
TEST(CacheKeyFill, APackedFillKeysAsItsPixels) {
    Keyed keyed;
    const auto& [folder, photo, cache, thumbnails, config] = keyed;
    // 16 MiB of pixels in a PNG of a few KiB.
    constexpr std::uint32_t side = 4096;
    std::vector<std::uint8_t> grey(std::size_t{side} * side);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i / side / 16);
    const auto held = with_fills({grey}, side);
    auto packed = edit::Edit::packed_from_json(held.to_compact_json());
    ASSERT_TRUE(packed);
    ASSERT_TRUE(std::get<edit::Fill>(packed->masks.at(0).paint.at(0)->value).is_packed());

    const auto expected = thumbnail_cache::key(thumbnails, photo, config, &held);
    std::optional<std::string> key;
    const auto bytes = peak_of([&] { key = thumbnail_cache::key(thumbnails, photo, config, &*packed); });
    ASSERT_TRUE(expected);
    EXPECT_EQ(key, expected);
    EXPECT_LT(bytes, std::int64_t{1} << 20) << (bytes >> 10) << " KiB at the peak";
}

}  // namespace
}  // namespace vantrel::library::thumbnails
