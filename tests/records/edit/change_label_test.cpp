/*
 * Checks the label and the merge key that describe_change derives from two edits. The run helper
 * starts both from the defaults, applies a row's before step to both and its after step to the
 * second alone, so the row describes exactly the difference to be named. Sliders, switches, crop,
 * masks, paint and spots follow in turn, with stroke and mask building the values for the mask and
 * paint rows. A label without a key marks a step that merges with no other.
 */
#include "records/edit/history/describe_change.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace edit = vantrel_core::edit;
using vantrel_core::edit::history::ChangeLabel;
using vantrel_core::edit::history::describe_change;

namespace change_label_test {

// A row may leave before empty to start from a default edit, but after must be set, because
// calling an empty std::function throws.
struct Case {
    const char* name;
    std::function<void(edit::Edit&)> before;
    std::function<void(edit::Edit&)> after;
    std::string label;
    std::optional<std::string> key;
};

void run(const std::vector<Case>& cases, bool camera = false) {
    for (const Case& c : cases) {
        edit::Edit a, b;
        if (c.before) {
            // Runs once per edit, so it has to produce equal results both times; anything that
            // varied between calls would show up as a change of its own.
            c.before(a);
            c.before(b);
        }
        c.after(b);
        // A mismatch is reported by name and the loop goes on to the remaining rows.
        EXPECT_EQ(describe_change(a, b, camera), (ChangeLabel{c.label, c.key})) << c.name;
    }
}

// Leaves both edits equal, which yields the fallback label "Edit".
auto none = [](edit::Edit&) {};

TEST(ChangeLabel, PresetAndDevelopRows) {
    // A slider's label is its name and new value, while its key is the name alone, so further
    // moves of the same slider share a key. Exposure shows a sign and two decimals, and -0.004
    // rounds to 0.00 without a sign. Values such as -0.25 saturation are shown in hundredths, as
    // -25. Two changes are listed by name and three are only counted; neither gets a key.
    run({
        {"nothing", {}, none, "Edit", std::nullopt},
        {"preset", {}, [](auto& e) { e.preset = "Acros"; }, "Preset: Acros", "Preset: Acros"},
        {"no preset", [](auto& e) { e.preset = "Acros"; }, [](auto& e) { e.preset.reset(); }, "No preset", "No preset"},
        {"exposure", {}, [](auto& e) { e.develop.exposure = 0.5f; }, "Exposure +0.50", "Exposure"},
        {"exposure near 0", [](auto& e) { e.develop.exposure = 0.5f; }, [](auto& e) { e.develop.exposure = -0.004f; },
         "Exposure 0.00", "Exposure"},
        {"gamma", {}, [](auto& e) { e.develop.gamma = 1.5f; }, "Gamma 1.50", "Gamma"},
        {"NaN", {}, [](auto& e) { e.develop.clarity = NAN; }, "Clarity nan", "Clarity"},
        {"mixer", {}, [](auto& e) { e.develop.color_bands.saturation[4] = -0.25f; }, "Aqua saturation -25", "Aqua saturation"},
        {"two", {}, [](auto& e) { e.develop.exposure = 1; e.develop.contrast = 2; }, "Exposure, Contrast", std::nullopt},
        {"three", {}, [](auto& e) { e.develop.exposure = 1; e.develop.contrast = 2; e.develop.gamma = 2; }, "3 changes", std::nullopt},
        {"lens slider", {}, [](auto& e) { e.lens.sliders.red = 12; }, "Red / cyan fringes +12", "Red / cyan fringes"},
        {"bloom", {}, [](auto& e) { e.bloom.amount = 0.3f; }, "Bloom 30", "Bloom"},
    });
}

TEST(ChangeLabel, DetailRowsDependOnTheCamera) {
    auto sharpen = [](edit::Edit& e) { e.sharpening = edit::SharpenParameters{0.4f, 1.0f, 0.25f, 0.4f}; };
    // With the camera flag set, a sharpening change is not named and falls back to "Edit"; the
    // same change without the flag lists two rows.
    run({{"camera", {}, sharpen, "Edit", std::nullopt}}, true);
    run({{"no camera", {}, sharpen, "Sharpening, Sharpen masking", std::nullopt}}, false);
    run({{"noise", {}, [](auto& e) { e.noise = edit::NoiseParameters{0.2f, 0.5f, 0.0f, 0.5f}; }, "Luminance NR 20", "Luminance NR"}});
}

TEST(ChangeLabel, KeyedSwitches) {
    // A switch puts its new state into the key as well, so turning it on and turning it off never
    // share one. A changed vignette frame has no name of its own and gives "Edit".
    run({
        {"white balance", {}, [](auto& e) { e.develop.white_reference = 150; }, "White balance", "White balance"},
        // The choice alone names the step too; it merges with nothing.
        {"wb mode only", {}, [](auto& e) { e.white_balance = edit::WhiteBalanceMode{edit::WhiteBalanceMode::Kind::Auto, {}}; },
         "White balance", std::nullopt},
        {"as shot to custom", [](auto& e) { e.white_balance = edit::WhiteBalanceMode{}; },
         [](auto& e) { e.white_balance = edit::WhiteBalanceMode{edit::WhiteBalanceMode::Kind::Custom, {}}; }, "White balance",
         std::nullopt},
        {"custom back to as shot", [](auto& e) { e.white_balance = edit::WhiteBalanceMode{edit::WhiteBalanceMode::Kind::Custom, {}}; },
         [](auto& e) { e.white_balance = edit::WhiteBalanceMode{}; }, "White balance", std::nullopt},
        // With the sliders moved the step keeps their names.
        {"daylight", {},
         [](auto& e) {
             e.white_balance = edit::WhiteBalanceMode::named("Daylight");
             // The moved slider takes over the label and supplies a key, which the mode alone
             // would not have.
             e.develop.temperature = 5;
         },
         "Temperature +5", "Temperature"},
        {"vignette frame only", {}, [](auto& e) { e.develop.vignette_frame[0] = 0.2f; }, "Edit", std::nullopt},
        {"color shift", {}, [](auto& e) { e.color_shift = true; }, "Color shift on", "Color shift on"},
        {"tone curve", {}, [](auto& e) { e.develop.tone_curve.red.points.push_back({0.5f, 0.6f}); }, "Tone curve", "Tone curve"},
        {"lens profile", {}, [](auto& e) { e.lens.profile = false; }, "Lens profile off", "Lens profile off"},
    });
}

TEST(ChangeLabel, Crop) {
    // No crop step has a key. A quarter turn hides a changed rect, giving "Rotate", but a changed
    // portrait flag beside it still counts as a crop and gives "Crop & rotate".
    run({
        {"rect", {}, [](auto& e) { e.crop.rect.x0 = 0.1f; }, "Crop", std::nullopt},
        {"image only", {}, [](auto& e) { e.crop.image = {2, 2}; }, "Crop", std::nullopt},
        {"rotate", {}, [](auto& e) { e.crop.quarter = 1; e.crop.rect.x1 = 0.5f; }, "Rotate", std::nullopt},
        {"straighten", {}, [](auto& e) { e.crop.straighten = 2; }, "Straighten", std::nullopt},
        {"crop & straighten", {}, [](auto& e) { e.crop.straighten = 2; e.crop.aspect = 3; }, "Crop & straighten", std::nullopt},
        {"crop & rotate", {}, [](auto& e) { e.crop.quarter = 3; e.crop.portrait = true; }, "Crop & rotate", std::nullopt},
        {"aspect", {}, [](auto& e) { e.crop.locked = false; }, "Crop", std::nullopt},
    });
}

// Every call allocates a new operation, so two strokes with the same arguments are equal in
// content but not in address; the "same content" row needs that. Another x makes a stroke that
// differs.
std::shared_ptr<const edit::PaintOp> stroke(bool erase, std::uint16_t x = 1) {
    return std::make_shared<const edit::PaintOp>(edit::PaintOp{edit::Stroke{0.1f, 0.5f, 1.0f, erase, {{x, 2}}}});
}

edit::Mask mask(std::uint64_t id, std::string name, edit::MaskKind kind = edit::MaskKind::Linear) {
    edit::Mask m;
    m.id = id;
    m.name = std::move(name);
    m.kind = kind;
    // The shape is linear whatever the kind, so masks built here differ only in what the caller
    // passes or changes later.
    m.shape.value = edit::MaskShape::Linear{{0, 0}, {1, 1}};
    return m;
}

TEST(ChangeLabel, Masks) {
    auto sky = [](auto& e) { e.masks = {mask(1, "Sky"), mask(2, "Face")}; };
    run({
        {"add", {}, [](auto& e) { e.masks = {mask(1, "Sky")}; e.masks[0].paint = {stroke(false)}; }, "Add Sky", std::nullopt},
        {"delete", sky, [](auto& e) { e.masks.pop_back(); }, "Delete Face", std::nullopt},
        {"reorder", sky, [](auto& e) { std::swap(e.masks[0], e.masks[1]); }, "Reorder masks", std::nullopt},
        {"rename", sky, [](auto& e) { e.masks[0].name = "Top"; }, "Rename Sky to Top", std::nullopt},
        {"hide", sky, [](auto& e) { e.masks[0].visible = false; }, "Hide Sky", std::nullopt},
        {"invert", sky, [](auto& e) { e.masks[0].invert = true; }, "Sky: Invert on", std::nullopt},
        {"color shift", sky, [](auto& e) { e.masks[0].adjust.color_shift = false; }, "Sky: Color shift off", std::nullopt},
        {"value", sky, [](auto& e) { e.masks[1].adjust.exposure = -1; }, "Face: Exposure -1.00", "mask 2: Exposure"},
        {"two values", sky, [](auto& e) { e.masks[1].adjust.exposure = -1; e.masks[1].opacity = 0.5f; }, "Face: Exposure, Face: Opacity", std::nullopt},
        {"move", sky, [](auto& e) { e.masks[0].shape.value = edit::MaskShape::Linear{{0, 0.1f}, {1, 1}}; }, "Move Sky", std::nullopt},
        {"stroke", sky, [](auto& e) { e.masks[0].paint = {stroke(false)}; }, "+ Brush on Sky", std::nullopt},
        {"erase", sky, [](auto& e) { e.masks[0].paint = {stroke(true)}; }, "\u2212 Brush on Sky", std::nullopt},
    });
}

TEST(ChangeLabel, Paint) {
    auto painted = [](edit::MaskKind kind, std::vector<std::shared_ptr<const edit::PaintOp>> ops) {
        // Captures by value, since the returned function runs after kind and ops have gone out of
        // scope.
        return [=](edit::Edit& e) { e.masks = {mask(1, "M", kind)}; e.masks[0].paint = ops; };
    };
    auto repaint = [](std::vector<std::shared_ptr<const edit::PaintOp>> ops) {
        return [=](edit::Edit& e) { e.masks[0].paint = ops; };
    };
    // Two different painting strokes and one eraser; the rows tell them apart by content.
    const auto p = stroke(false), q = stroke(false, 9), x = stroke(true);
    const auto fill = std::make_shared<const edit::PaintOp>(edit::PaintOp{*edit::Fill::make(1, 1, {255})});
    using K = edit::MaskKind;
    // The wording depends on the mask kind and on how the list changed. On a brush mask an
    // appended stroke is "Brush stroke" or "Erase", and a removed one just "Paint". On a radial
    // mask a removal names the sign of what went: {p, x} to {x} is "Delete + Brush on M". A mere
    // reordering is "Paint (M)". Replacing a stroke by an equal copy is no change at all, so
    // operations are compared by content, not by pointer.
    run({
        {"subject", painted(K::Subject, {}), repaint({fill}), "Subject detected (M)", std::nullopt},
        {"brush stroke", painted(K::Brush, {p}), repaint({p, q}), "Brush stroke (M)", std::nullopt},
        {"brush erase", painted(K::Brush, {p}), repaint({p, x}), "Erase (M)", std::nullopt},
        {"brush clear", painted(K::Brush, {p}), repaint({}), "Clear paint (M)", std::nullopt},
        {"brush undo", painted(K::Brush, {p, q}), repaint({p}), "Paint (M)", std::nullopt},
        {"delete +", painted(K::Radial, {p, x}), repaint({x}), "Delete + Brush on M", std::nullopt},
        {"delete -", painted(K::Radial, {p, x}), repaint({p}), "Delete \u2212 Brush on M", std::nullopt},
        {"paint with erasers", painted(K::Radial, {p, x}), repaint({x, p}), "Paint (M)", std::nullopt},
        {"all strokes gone", painted(K::Radial, {p, q}), repaint({}), "Delete + Brush on M", std::nullopt},
        {"clear", painted(K::Subject, {fill}), repaint({}), "Clear paint (M)", std::nullopt},
        {"same content", painted(K::Radial, {p}), repaint({stroke(false)}), "Edit", std::nullopt},
    });
}

TEST(ChangeLabel, Spots) {
    auto one = [](auto& e) { e.spots = {edit::HealSpot{}}; };
    // Only adjusting an existing spot has a key, so repeated adjustments can merge while adding
    // and deleting stay separate steps. Going from two spots to one is "Spot deleted"; emptying
    // the list is "Spots removed", even when it held a single spot.
    run({
        {"added", {}, one, "Spot added", std::nullopt},
        {"moved", one, [](auto& e) { e.spots[0].radius = 0.2f; }, "Spot removal", "Spot removal"},
        {"deleted", [](auto& e) { e.spots = {edit::HealSpot{}, edit::HealSpot{}}; }, [](auto& e) { e.spots.pop_back(); }, "Spot deleted", std::nullopt},
        {"removed", one, [](auto& e) { e.spots.clear(); }, "Spots removed", std::nullopt},
    });
}

}  // namespace change_label_test
