/*
 * Checks that copying adjustments from one edit to another moves exactly the chosen group, and
 * that group names and star texts come out as expected. everything_edited supplies a source with
 * the groups' fields and others changed. The tests paste from it into fresh or prepared targets
 * and then ask group_is_edited, or compare fields, to see what travelled and what stayed.
 */
#include "records/edit/copy_groups.hpp"
#include "records/edit/rating_text.hpp"

#include <gtest/gtest.h>

namespace edit = vantrel_core::edit;
using edit::CopyGroup;

namespace copy_groups_test {

// Every field of every group away from its default, plus the fields no group carries.
edit::Edit everything_edited() {
    edit::Edit e;
    e.preset = "Warm";
    e.preset_copy = edit::PresetCopy{"Acros", {}};
    auto& d = e.develop;
    d.exposure = 1;
    d.tone_curve.blue.points.push_back({0.5f, 0.7f});
    d.temperature = 10;
    e.white_balance = edit::WhiteBalanceMode{edit::WhiteBalanceMode::Kind::Auto, {}};
    d.hue_shift = 5;
    e.color_shift = true;
    d.color_bands.luminance[7] = 0.5f;
    e.sharpening = edit::SharpenParameters{};
    e.lens.sliders.vertical = 4;
    d.grain_amount = 0.3f;
    e.bloom.radius = 0.9f;
    // The white reference and the vignette's frame and rotation are changed here so that
    // FieldsThatStay can show they are left behind by the Color and Effects groups.
    d.white_reference = 140;
    d.vignette_frame = {0.1f, 0.1f, 0.5f, 0.5f};
    d.vignette_rotation = 1;
    e.crop.quarter = 1;
    e.masks.push_back(edit::Mask{});
    e.spots.push_back(edit::HealSpot{});
    e.rating = 3;
    e.flag = edit::PhotoFlag::Pick;
    e.raw_engine = edit::RawEngine::Brisco;
    return e;
}

TEST(CopyGroups, PastingOneGroupLeavesTheOthersAlone) {
    const edit::Edit source = everything_edited();
    for (CopyGroup g : edit::all_copy_groups) {
        edit::Edit target;
        // The target is new for each group, so exactly one group may read as edited afterwards;
        // the case other == g also proves that the source had that group changed.
        edit::paste_group(g, target, source);
        for (CopyGroup other : edit::all_copy_groups) {
            EXPECT_EQ(edit::group_is_edited(other, target), other == g)
                << edit::display_name(g) << " pasted, " << edit::display_name(other) << " checked";
        }
        // Fields outside every group never travel.
        edit::Edit untouched = target;
        // Pasting the groups from a default edit resets what they carry, so a difference that
        // remains is a field that travelled without belonging to a group.
        for (CopyGroup other : edit::all_copy_groups) edit::paste_group(other, untouched, edit::Edit{});
        EXPECT_EQ(untouched, edit::Edit{}) << edit::display_name(g);
    }
    // Every group at once, in either order, gives the same edit.
    edit::Edit forward, backward;
    // Both runs share one source, so a difference could come only from a paste that depends on
    // what the target already holds.
    for (CopyGroup g : edit::all_copy_groups) edit::paste_group(g, forward, source);
    for (auto it = edit::all_copy_groups.rbegin(); it != edit::all_copy_groups.rend(); ++it) edit::paste_group(*it, backward, source);
    EXPECT_EQ(forward, backward);
}

TEST(CopyGroups, FieldsThatStay) {
    edit::Edit target;
    target.white_balance = edit::WhiteBalanceMode{edit::WhiteBalanceMode::Kind::Custom, {}};
    // 120 differs from the source's 140, so the later check can tell a kept value from a copied
    // one.
    target.develop.white_reference = 120;
    target.sharpening = edit::SharpenParameters{0.9f};
    edit::Edit source = everything_edited();
    // With no sharpening in the source, pasting Detail has to clear the target's value: absence is
    // copied like any other setting.
    source.sharpening.reset();
    edit::paste_group(CopyGroup::Color, target, source);
    edit::paste_group(CopyGroup::Detail, target, source);
    edit::paste_group(CopyGroup::Effects, target, source);
    EXPECT_EQ(target.white_balance->kind, edit::WhiteBalanceMode::Kind::Auto);
    EXPECT_EQ(target.develop.white_reference, 120.0f);
    EXPECT_FALSE(target.sharpening);
    EXPECT_EQ(target.bloom.radius, 0.9f);
    EXPECT_EQ(target.develop.vignette_frame, (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(target.develop.vignette_rotation, 0.0f);
}

TEST(CopyGroups, EditedGroupsAndNames) {
    edit::Edit e;
    for (CopyGroup g : edit::all_copy_groups) EXPECT_FALSE(edit::group_is_edited(g, e));
    e.develop.exposure = 0.1f;
    for (CopyGroup g : edit::all_copy_groups) EXPECT_EQ(edit::group_is_edited(g, e), g == CopyGroup::Light);
    for (CopyGroup g : edit::all_copy_groups) EXPECT_EQ(edit::copy_group_from_settings_name(edit::settings_name(g)), g);
    EXPECT_EQ(edit::settings_name(CopyGroup::ColorMixer), "color-mixer");
    EXPECT_EQ(edit::display_name(CopyGroup::ColorShift), "Color shift");
    // Lookup wants the settings spelling, so the capitalised form finds nothing.
    EXPECT_FALSE(edit::copy_group_from_settings_name("Light"));
}

TEST(RatingText, Stars) {
    struct Case {
        std::uint8_t rating;
        const char* text;
    };
    // Zero gives words instead of five empty stars, and ratings above 5, up to the type's limit of
    // 255, show five full ones.
    for (const Case c : {Case{0, "No stars"}, Case{1, "★☆☆☆☆"}, Case{3, "★★★☆☆"}, Case{5, "★★★★★"}, Case{6, "★★★★★"},
                         Case{255, "★★★★★"}}) {
        EXPECT_EQ(edit::rating::stars_text(c.rating), c.text) << int(c.rating);
    }
}

}  // namespace copy_groups_test
