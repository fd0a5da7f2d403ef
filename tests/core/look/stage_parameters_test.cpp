/*
 * Checks how the parameters of a render are put together from facts about the photo, its edit, and
 * a context holding the presets, the default look and the film LUTs. look_parameters uses all
 * three, while thumbnail_parameters takes no edit and follows the default look. Both take the
 * white reference from the photo and scale the grain to the rendered size. The two index functions
 * expose the choice of preset alone, so a test can check the choice and its effect separately.
 */
#include "core/look/stage_parameters.hpp"

#include <gtest/gtest.h>

#include "core/look/preset_file.hpp"
#include "support/temp_folder.hpp"
#include "vendors/fujifilm/look.hpp"

namespace vantrel_core::look {
namespace stage_parameters_test {

namespace fs = std::filesystem;
using edit::Edit;

// The smallest useful cube: two points per axis, eight rows with red changing fastest, and each
// output equal to its input. The tests check whether a LUT is attached, not what it does to
// colours.
constexpr std::string_view tiny_lut = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

// Facts left at their defaults describe a picture that isn't a raw file; raw() has to set raw_file
// itself.
SourceFacts jpeg() { return {}; }

SourceFacts raw(std::string make) {
    SourceFacts facts;
    facts.raw_file = true;
    facts.make = std::move(make);
    return facts;
}

// A raw that carries a camera recipe. The recipe's film is what default_look_index can turn into a
// look; raw("Canon") has no recipe and gets index 0 unless a named default look applies.
SourceFacts fuji(FilmSimulation film) {
    SourceFacts facts = raw("FUJIFILM");
    vantrel_vendors::fujifilm::Recipe recipe;
    recipe.film = film;
    recipe.wb_red = 2;
    recipe.dynamic_range = 200;
    facts.recipe = recipe;
    return facts;
}

Preset user(std::string name, std::optional<FilmSimulation> film, float exposure) {
    DevelopParameters adjustments;
    adjustments.exposure = exposure;
    return Preset::make(name, film, adjustments);
}

class StageParameters : public testing::Test {
protected:
    LookContext context;

    void SetUp() override {
        // The built-in presets come first, so None is index 0 and the two user presets land at 15
        // and 16. Their exposures differ, 0.2 and 0.3, so the resulting exposure tells which one
        // was applied, and 0 tells that neither was.
        context.presets = presets::builtin_presets();
        context.presets.push_back(user("Chrome look", FilmSimulation::classic_chrome, 0.2f));
        context.presets.push_back(user("Warm", std::nullopt, 0.3f));
    }

    // The name must be in the list, because the search result is dereferenced without a check.
    std::size_t index_of(std::string_view name) const { return *presets::find_by_name(context.presets, name); }

    // A LUT folder holding Classic Chrome only.
    void with_luts(const test_support::TempFolder& folder) {
        // The film is recognised from the file name, as the cube's text names none. A film with no
        // file in the folder, such as Provia, then has no look to show.
        test_support::write_bytes(folder / "FLog2_to_CLASSIC-CHROME_33grid_V.1.00.cube", tiny_lut);
        film::reload(*context.luts, folder.path());
    }

    static Edit with_preset(std::optional<std::string> preset) {
        Edit edit = Edit::defaults();
        edit.preset = std::move(preset);
        return edit;
    }
};

TEST_F(StageParameters, DefaultsFollowTheFileKind) {
    // A width of 60 with a full size of 60 renders at full scale. Running both functions over the
    // same facts holds thumbnails to the defaults an untouched edit gets.
    for (const auto& p : {look_parameters(jpeg(), Edit::defaults(), context, 60, 40, 60),
                          thumbnail_parameters(jpeg(), context, 60, 40, 60)}) {
        EXPECT_EQ(p.noise.color, 0.0f);
        EXPECT_EQ(p.sharpen.amount, 0.0f);
        EXPECT_EQ(p.sharpen.masking, 0.0f);
        EXPECT_EQ(p.develop.white_reference, 153.75154f);
    }
    for (const auto& p : {look_parameters(raw("Canon"), Edit::defaults(), context, 60, 40, 60),
                          thumbnail_parameters(raw("Canon"), context, 60, 40, 60)}) {
        EXPECT_EQ(p.noise, (edit::NoiseParameters{0.0f, 0.5f, 0.25f, 0.5f}));
        EXPECT_EQ(p.sharpen, (edit::SharpenParameters{0.4f, 1.0f, 0.25f, 0.4f}));
    }
    const auto thumb = thumbnail_parameters(raw("Canon"), context, 60, 40, 60);
    EXPECT_EQ(thumb.bloom, (edit::BloomParameters{0.0f, 0.75f, 0.4f}));
    EXPECT_TRUE(thumb.spots.spots.empty());

    // Noise and sharpening are optional in an edit: once set, they replace the defaults of the
    // file kind as a whole, with no mixing of single values. Bloom and spots are taken from the
    // edit as they are.
    Edit own = Edit::defaults();
    own.noise = edit::NoiseParameters{0.7f, 0.1f, 0.2f, 0.3f};
    own.sharpening = edit::SharpenParameters{1.0f, 2.0f, 0.5f, 0.6f};
    own.bloom.amount = 0.4f;
    own.spots.push_back({});
    const auto p = look_parameters(raw("Canon"), own, context, 60, 40, 60);
    EXPECT_EQ(p.noise, *own.noise);
    EXPECT_EQ(p.sharpen, *own.sharpening);
    EXPECT_EQ(p.bloom, own.bloom);
    EXPECT_EQ(p.spots.spots, own.spots);
}

TEST_F(StageParameters, WhiteReferenceIsThePhotosNeverTheEdits) {
    SourceFacts facts = raw("Canon");
    facts.as_shot_white = std::pair{5000.0, 3.0};
    Edit edit = Edit::defaults();
    edit.develop.white_reference = 123.0f;
    // The edit's 123 is ignored. The 200 follows from the photo's as-shot white; the JPEG facts
    // above, which have none, give 153.75154.
    EXPECT_EQ(look_parameters(facts, edit, context, 60, 40, 60).develop.white_reference, 200.0f);
    EXPECT_EQ(thumbnail_parameters(facts, context, 60, 40, 60).develop.white_reference, 200.0f);
}

TEST_F(StageParameters, GrainKeepsItsSizeRelativeToThePicture) {
    Edit edit = Edit::defaults();
    edit.develop.grain_amount = 0.5f;
    const float full = look_parameters(raw("Canon"), edit, context, 6000, 4000, 6000).develop.grain_size;
    EXPECT_EQ(full, edit.develop.grain_size);
    // The size shrinks by the same factor as the picture: 400 of 6000 pixels leaves a fifteenth of
    // it. Unscaled, the grain would be fifteen times too coarse for the small render.
    EXPECT_FLOAT_EQ(look_parameters(raw("Canon"), edit, context, 400, 267, 6000).develop.grain_size, full * 400 / 6000);
    EXPECT_FLOAT_EQ(thumbnail_parameters(raw("Canon"), context, 400, 267, 6000).develop.grain_size,
                    DevelopParameters{}.grain_size * 400 / 6000);
}

TEST_F(StageParameters, PresetsWithAFilmApplyOnlyWhereLooksDo) {
    // A camera without film looks: the user preset without a film applies, the film one doesn't.
    EXPECT_EQ(look_parameters(raw("Canon"), with_preset("Warm"), context, 60, 40, 60).develop.exposure, 0.3f);
    // 0 and not the preset's 0.2: the preset is left out as a whole, its adjustments along with
    // its film.
    EXPECT_EQ(look_parameters(raw("Canon"), with_preset("Chrome look"), context, 60, 40, 60).develop.exposure, 0.0f);
    EXPECT_EQ(look_parameters(jpeg(), with_preset("Warm"), context, 60, 40, 60).develop.exposure, 0.3f);
    // The edit's own adjustments go on top of the preset.
    Edit edit = with_preset("Warm");
    edit.develop.exposure = 0.5f;
    // The exposures add up: 0.3 from the preset and 0.5 from the edit.
    EXPECT_FLOAT_EQ(look_parameters(jpeg(), edit, context, 60, 40, 60).develop.exposure, 0.8f);
}

TEST_F(StageParameters, AMissingPresetComesBackFromItsCopyOrFallsBackToTheDefaultLook) {
    Edit gone = with_preset("Gone");
    // An unknown name without a copy falls back to the default look, which is index 0 for this
    // JPEG.
    EXPECT_EQ(edit_preset_index(jpeg(), gone, context), 0u);
    EXPECT_EQ(look_parameters(jpeg(), gone, context, 60, 40, 60).develop.exposure, 0.0f);
    gone.preset_copy = edit::PresetCopy{std::nullopt, user("x", std::nullopt, 0.4f).adjustments};
    EXPECT_EQ(look_parameters(jpeg(), gone, context, 60, 40, 60).develop.exposure, 0.4f);
    // The index is 0 with or without the copy, since a copy without a film rests on None. The
    // exposure of 0.4 is what shows the copy in use, so the index alone doesn't describe the look.
    EXPECT_EQ(edit_preset_index(jpeg(), gone, context), index_of("None"));
    EXPECT_EQ(edit_preset_index(jpeg(), with_preset("Warm"), context), index_of("Warm"));
}

TEST_F(StageParameters, DefaultLookIndex) {
    const test_support::TempFolder folder;
    const auto chrome = fuji(FilmSimulation::classic_chrome);
    // Without LUTs the camera's look has nothing to show.
    EXPECT_EQ(default_look_index(chrome, context), 0u);
    // The LUT stays loaded from here on, so a later 0 has another cause: a film without a LUT, a
    // photo without film looks, or the default_look setting.
    with_luts(folder);
    EXPECT_EQ(default_look_index(chrome, context), index_of("Classic Chrome"));
    EXPECT_EQ(edit_preset_index(chrome, Edit::defaults(), context), index_of("Classic Chrome"));
    EXPECT_EQ(default_look_index(fuji(FilmSimulation::provia), context), 0u);  // no Provia LUT
    EXPECT_EQ(default_look_index(raw("Canon"), context), 0u);

    context.default_look = DefaultLook::none();
    EXPECT_EQ(default_look_index(chrome, context), 0u);
    context.default_look = DefaultLook::named("Warm");
    // Warm has no film, so it can be the default look of a camera without film looks. Chrome look,
    // tried on the same photo below, can't be and gives 0.
    EXPECT_EQ(default_look_index(raw("Canon"), context), index_of("Warm"));
    context.default_look = DefaultLook::named("Chrome look");
    EXPECT_EQ(default_look_index(chrome, context), index_of("Chrome look"));
    EXPECT_EQ(default_look_index(raw("Canon"), context), 0u);
    context.default_look = DefaultLook::named("Classic Chrome");  // built-in presets are not named looks
    EXPECT_EQ(default_look_index(chrome, context), 0u);
    EXPECT_EQ(thumbnail_parameters(raw("Canon"), context, 60, 40, 60).develop.exposure, 0.0f);
    context.default_look = DefaultLook::named("Warm");
    EXPECT_EQ(thumbnail_parameters(raw("Canon"), context, 60, 40, 60).develop.exposure, 0.3f);
}

TEST_F(StageParameters, ARecipeGivesItsLookEvenUnderNone) {
    const test_support::TempFolder folder;
    with_luts(folder);
    const auto facts = fuji(FilmSimulation::classic_chrome);
    Edit none = with_preset("None");
    Edit expected_edit = none;
    // look_parameters puts the photo's white reference in place of the edit's, so the expected
    // edit needs the same value before it is combined with the recipe.
    expected_edit.develop.white_reference = white_reference(facts);
    const auto expected = expected_edit.stage_parameters(vantrel_vendors::fujifilm::look_parameters(*facts.recipe));
    EXPECT_EQ(look_parameters(facts, none, context, 60, 40, 60).develop, expected);
    // The LUT is loaded, so the null look comes from choosing None. That choice drops the film's
    // LUT but keeps the camera's recipe settings, as the comparison above shows.
    EXPECT_EQ(look_parameters(facts, none, context, 60, 40, 60).develop.look, nullptr);

    // Classic Chrome by default: the recipe with the film's LUT.
    const auto camera = look_parameters(facts, Edit::defaults(), context, 60, 40, 60);
    EXPECT_NE(camera.develop.look, nullptr);
    const auto thumb = thumbnail_parameters(facts, context, 60, 40, 60);
    EXPECT_NE(thumb.develop.look, nullptr);
    // A thumbnail has no edit in which None could be chosen, so here the default look setting is
    // what takes the LUT away.
    context.default_look = DefaultLook::none();
    EXPECT_EQ(thumbnail_parameters(facts, context, 60, 40, 60).develop.look, nullptr);
}

TEST_F(StageParameters, CropMadeOnAPreviewPlacesTheVignetteOnTheFullImage) {
    Edit edit = Edit::defaults();
    edit.develop.vignette_amount = -0.5f;
    // The crop is in pixels of the preview it was made on, so it has to be divided by that size
    // and not by the render's. Left is 100 / 1000 = 0.1; dividing by 6000 would give about 0.017.
    edit.crop.image = {1000.0f, 667.0f};
    edit.crop.rect = {100.0f, 100.0f, 900.0f, 567.0f};
    const auto p = look_parameters(jpeg(), edit, context, 6000, 4000, 6000);
    EXPECT_NEAR(p.develop.vignette_frame[0], 0.1f, 1e-5);
    EXPECT_NEAR(p.develop.vignette_frame[1], 100.0f / 667.0f, 1e-5);
    // The crop holds two corners, the frame a corner and a size: the width is (900 - 100) / 1000 =
    // 0.8 and the height below is (567 - 100) / 667.
    EXPECT_NEAR(p.develop.vignette_frame[2], 0.8f, 1e-5);
    EXPECT_NEAR(p.develop.vignette_frame[3], 467.0f / 667.0f, 1e-5);
}

TEST_F(StageParameters, LensProfileOnlyWhenSwitchedOnAndPresent) {
    SourceFacts facts = raw("FUJIFILM");
    irisel::ops::lens::LensParameters table;
    table.knots = {{0.0f, {1, 1, 1}, 1.0f}, {1.0f, {0.99f, 0.98f, 0.97f}, 1.2f}};
    facts.lens_table = table;
    Edit edit = Edit::defaults();
    // The profile is on in an untouched edit, so the photo's table is used without any slider
    // being moved.
    EXPECT_FALSE(look_parameters(facts, edit, context, 60, 40, 60).lens.knots.empty());
    edit.lens.profile = false;
    EXPECT_EQ(look_parameters(facts, edit, context, 60, 40, 60).lens, irisel::ops::lens::LensParameters{});
    EXPECT_FALSE(thumbnail_parameters(facts, context, 60, 40, 60).lens.knots.empty());
    EXPECT_EQ(thumbnail_parameters(raw("Canon"), context, 60, 40, 60).lens, irisel::ops::lens::LensParameters{});
}

}  // namespace stage_parameters_test
}  // namespace vantrel_core::look
