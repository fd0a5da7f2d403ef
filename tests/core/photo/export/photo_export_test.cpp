/*
 * Runs edits and exports end to end on the GPU, from a small PNG written to a temporary folder to
 * the pixels or file that come out. Each test opens its own photo, and apply_edit has to put the
 * edit into the photo's pipeline before render_for_export reads the result. export_photo takes the
 * edit and looks itself and writes a file, which decode_image then reads back to show the layout
 * that was really stored.
 */
#include "core/photo/export/photo_export.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "core/photo/decode_image.hpp"
#include "engine/shaders/mask_layer.hpp"
#include "core/look/preset_file.hpp"
#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"
#include "tests/engine/gpu_fixture.hpp"

namespace vantrel_core::photo {
namespace photo_export_test {

namespace fs = std::filesystem;

class PhotoExport : public irisel::testing::GpuTest {
protected:
    test_support::TempFolder folder;
    // The looks that apply_edit and export_photo resolve an edit against; the tests only read
    // them, so one context serves a whole test.
    look::LookContext looks{std::make_shared<look::film::FilmLuts>(), look::presets::builtin_presets(),
                            look::DefaultLook::camera()};

    // 60 × 40, left half dark red, right half light blue.
    Photo open_photo() {
        std::vector<std::uint16_t> rgb;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                for (int c : x < 30 ? std::array{150, 30, 30} : std::array{60, 120, 220}) rgb.push_back(std::uint16_t(c));
        const auto bytes = image_fixtures::encode_png(60, 40, 3, rgb, false);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Photo::open reads the file.
        std::ofstream(folder / "in.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto photo = Photo::open(context(), folder / "in.png", {});
        EXPECT_TRUE(photo) << (photo ? "" : photo.error().full());
        return std::move(*photo);
    }
};

TEST_F(PhotoExport, ApplyEditStoresEveryStagesParameters) {
    Photo photo = open_photo();
    edit::Edit edit = edit::Edit::defaults();
    edit.develop.exposure = 0.25f;
    edit.noise = edit::NoiseParameters{0.3f, 0.5f, 0.1f, 0.5f};
    edit.bloom.amount = 0.2f;
    apply_edit(photo, edit, looks);
    const auto& p = photo.source.pipeline;
    using irisel::pipeline::key_of;
    EXPECT_EQ(p.parameters(key_of<edit::DevelopParameters>())->get<edit::DevelopParameters>()->exposure, 0.25f);
    EXPECT_EQ(*p.parameters(key_of<edit::NoiseParameters>())->get<edit::NoiseParameters>(), *edit.noise);
    EXPECT_EQ(p.parameters(key_of<edit::BloomParameters>())->get<edit::BloomParameters>()->amount, 0.2f);
    // The edit never touched sharpening: its default has to be stored too, not left absent, or the
    // get would have nothing to read.
    EXPECT_EQ(p.parameters(key_of<edit::SharpenParameters>())->get<edit::SharpenParameters>()->amount, 0.0f);
    EXPECT_NE(p.parameters(key_of<irisel::shaders::MaskParameters>()), nullptr);
}

TEST_F(PhotoExport, ACropMadeOnAPreviewIsScaledToThePhoto) {
    Photo photo = open_photo();
    edit::Edit edit = edit::Edit::defaults();
    edit.crop.image = {30.0f, 20.0f};  // half size
    // Measured on the 30 × 20 preview, as left, top, right, bottom. The photo is 60 × 40, so each
    // edge doubles to {20, 10, 50, 30}, a cut of 30 × 20 px.
    edit.crop.rect = {10.0f, 5.0f, 25.0f, 15.0f};
    apply_edit(photo, edit, looks);
    const auto out = render_for_export(photo, edit, irisel::OutputSpace::srgb, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 30u);
    EXPECT_EQ(out->height, 20u);
    // The cut starts at x 20 (red) and ends at 50 (blue).
    const auto& px = out->as<std::uint8_t>();
    // Four samples a pixel in rows of 30. Column 2 comes from photo column 22, left of the colour
    // edge at 30, so red exceeds blue; column 27 comes from 47, right of it, so blue exceeds red.
    EXPECT_GT(px[(5 * 30 + 2) * 4 + 0], px[(5 * 30 + 2) * 4 + 2]);
    EXPECT_LT(px[(5 * 30 + 27) * 4 + 0], px[(5 * 30 + 27) * 4 + 2]);
}

TEST_F(PhotoExport, ExportWritesByTheExtensionAndNeverOntoTheSource) {
    Photo photo = open_photo();
    const auto options = vantrel_core::options::ExportOptions::defaults();
    ASSERT_TRUE(export_photo(photo, edit::Edit::defaults(), looks, folder / "out.TIF", options, folder / "in.png"));
    const auto tiff = decode_image(folder / "out.TIF");
    ASSERT_TRUE(tiff);
    EXPECT_EQ(tiff->image.width, 60u);
    EXPECT_TRUE(tiff->image.layout == image::Layout::Rgb16 || tiff->image.layout == image::Layout::Rgba16);
    // No extension means JPEG, hence the 8-bit Rgb8 layout expected below, against 16 bits for the
    // upper-case .TIF above.
    ASSERT_TRUE(export_photo(photo, edit::Edit::defaults(), looks, folder / "out", options, folder / "in.png"));
    const auto jpeg = decode_image(folder / "out");
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->image.layout, image::Layout::Rgb8);

    // The size is taken before the refused export, so a source truncated or rewritten before the
    // refusal would show up as a difference.
    const auto before = fs::file_size(folder / "in.png");
    EXPECT_FALSE(export_photo(photo, edit::Edit::defaults(), looks, folder / "in.png", options, folder / "in.png"));
    EXPECT_EQ(fs::file_size(folder / "in.png"), before);
    const auto webp = export_photo(photo, edit::Edit::defaults(), looks, folder / "x.webp", options, folder / "in.png");
    ASSERT_FALSE(webp);
    EXPECT_EQ(webp.error().message(), "unsupported export format .webp");
}

}  // namespace photo_export_test
}  // namespace vantrel_core::photo
