// The incremental pipeline on lavapipe, with test stages that read across tile borders.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ops/heal/heal.hpp"
#include "engine/ops/lens/lens_parameters.hpp"
#include "engine/pipeline/pipeline.hpp"
#include "records/edit/effects.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"

namespace irisel::pipeline {
namespace pipeline_test {

using irisel::testing::analyse_counts;
using irisel::testing::CommandCounter;
using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using irisel::testing::Shift;
using irisel::testing::ShiftParameters;
using irisel::testing::test_picture;
using irisel::testing::upload;

constexpr std::uint32_t kW = 2049, kH = 4;  // two tiles

class PipelineTest : public GpuTest {
protected:
    Pipeline make(std::uint32_t tile_size = buffer::kTileSize) {
        picture_ = test_picture(kW, kH);
        return Pipeline(context(), upload(context(), picture_, tile_size));
    }
    template <int... Ids>
    void add_all(Pipeline& p) {
        (p.add_modifier(modifier<Shift<Ids>>()), ...);
    }
    std::vector<std::uint64_t> revisions(const Pipeline& p) {
        std::vector<std::uint64_t> r;
        for (const auto& s : p.stages()) r.push_back(s.last_output ? s.last_output->revision : 0);
        return r;
    }
    RgbaImageF32 picture_;
};

TEST_F(PipelineTest, WithoutStagesTheOutputIsTheInput) {
    auto p = make();
    auto out = p.render(false);
    EXPECT_EQ(out.image, p.input());
    EXPECT_EQ(out.revision, 0u);
    RgbaImage8 other(kW, kH);
    ASSERT_TRUE(p.replace_input(other));
    out = p.render(false);
    EXPECT_EQ(out.image, p.input());
    EXPECT_EQ(out.revision, 1u);
    EXPECT_FALSE(p.update_output());
}

TEST_F(PipelineTest, ReplacementOfAnotherSizeIsRefused) {
    auto p = make();
    add_all<0>(p);
    p.set_parameters(ShiftParameters<0>{2.0f, 0, 0});
    p.render(false);
    auto before = revisions(p);
    auto result = p.replace_input(RgbaImage8(4000, 3000));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), PipelineError::Kind::InputSizeMismatch);
    EXPECT_EQ(result.error().message(), "Replacement input is (4000, 3000) px, the pipeline's is (2049, 4) px");
    EXPECT_EQ(p.input_revision(), 0u);
    EXPECT_EQ(revisions(p), before);
    EXPECT_TRUE(p.is_up_to_date());
}

TEST_F(PipelineTest, AddingAStageTwiceWarnsAndKeepsOne) {
    auto p = make();
    add_all<0, 0>(p);
    EXPECT_EQ(p.stages().size(), 1u);
    ASSERT_EQ(capture().lines().size(), 1u);
    EXPECT_EQ(capture().lines()[0].message,
              "Modifier of type irisel::testing::ShiftParameters<0> already exists.");
    EXPECT_EQ(capture().lines()[0].target, "irisel::pipeline::stages");
}

TEST_F(PipelineTest, AllIdentityStagesReturnTheInputWithoutGpuWork) {
    auto p = make();
    add_all<0, 1, 2>(p);
    CommandCounter counter(device());
    auto out = p.render(false);
    EXPECT_EQ(out.image, p.input());
    EXPECT_EQ(out.revision, 0u);
    EXPECT_EQ(counter.total_dispatches(), 0);
    EXPECT_EQ(counter.copies, 0);
}

TEST_F(PipelineTest, ChangingTheThirdOfSixStagesRunsThreeToSix) {
    auto p = make();
    add_all<0, 1, 2, 3, 4, 5>(p);
    p.set_parameters(ShiftParameters<0>{1.5f, 0, 0});
    p.set_parameters(ShiftParameters<5>{0.5f, 0, 0});
    CommandCounter counter(device());
    p.render(false);
    // Stages 1 to 4 are identities before a working stage: no shader, and one copy of each tile
    // into the working stage's input instead of one per identity stage.
    EXPECT_EQ(counter.dispatched("shift_0"), 2);
    EXPECT_EQ(counter.dispatched("shift_5"), 2);
    EXPECT_EQ(counter.total_dispatches(), 4);
    EXPECT_EQ(counter.copies, 1 * 2);
    auto before = revisions(p);

    counter.reset();
    p.set_parameters(ShiftParameters<2>{2.0f, 0, 0});
    EXPECT_FALSE(p.is_up_to_date());
    EXPECT_TRUE(p.update_output());
    EXPECT_EQ(counter.dispatched("shift_0"), 0);
    EXPECT_EQ(counter.dispatched("shift_1"), 0);
    EXPECT_EQ(counter.dispatched("shift_2"), 2);
    EXPECT_EQ(counter.dispatched("shift_5"), 2);
    EXPECT_EQ(counter.copies, 2 * 2);  // into the inputs of stages 2 and 5
    auto after = revisions(p);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    for (int i = 2; i < 6; ++i) EXPECT_GT(after[i], before[5]);

    // The same value again runs nothing.
    counter.reset();
    p.set_parameters(ShiftParameters<2>{2.0f, 0, 0});
    EXPECT_TRUE(p.is_up_to_date());
    EXPECT_FALSE(p.update_output());
    EXPECT_EQ(counter.total_dispatches() + counter.copies, 0);

    auto pixels = read_floats(context(), *p.render(false).image);
    const std::size_t i = (std::size_t{2} * kW + 2048) * 4;
    EXPECT_NEAR(pixels[i], picture_.samples[i] * 1.5f * 2.0f * 0.5f, 2e-3f);
}

TEST_F(PipelineTest, ChangesBetweenIdentitiesRunNothing) {
    auto p = make();
    add_all<0, 1>(p);
    p.set_parameters(ShiftParameters<1>{3.0f, 0, 0});
    p.render(false);
    CommandCounter counter(device());
    p.set_parameters(ShiftParameters<0>{1.0f, 0, 7.0f});
    EXPECT_TRUE(p.is_up_to_date());
    EXPECT_FALSE(p.update_output());
    EXPECT_EQ(counter.total_dispatches() + counter.copies, 0);
}

TEST_F(PipelineTest, AnIdentityLastStageHandsOnTheResultBeforeIt) {
    auto p = make();
    add_all<0, 1>(p);
    p.set_parameters(ShiftParameters<0>{2.0f, 0, 0});
    CommandCounter counter(device());
    auto out = p.render(false);
    EXPECT_EQ(out.image, p.stages()[0].output);
    EXPECT_EQ(out.revision, p.stages()[0].last_output->revision);
    EXPECT_EQ(counter.copies, 0);
}

// The identity stage copies its input into its output, the working stage's input, under a
// revision of its own; renders of the working stage alone then copy nothing.
TEST_F(PipelineTest, AnIdentityStageBeforeAWorkingStageCopiesItsInputOnce) {
    auto p = make();
    add_all<0, 1, 2>(p);
    p.set_parameters(ShiftParameters<0>{2.0f, 0, 0});
    p.set_parameters(ShiftParameters<2>{1.5f, 0, 0});
    CommandCounter counter(device());
    p.render(false);
    const auto& identity = p.stages()[1];
    ASSERT_TRUE(identity.last_output);
    EXPECT_EQ(identity.last_output->image, identity.output);
    EXPECT_EQ(identity.output, p.stages()[2].input);
    EXPECT_GT(identity.last_output->revision, p.stages()[0].last_output->revision);
    EXPECT_EQ(p.stages()[2].last_input_revision, identity.last_output->revision);
    EXPECT_EQ(counter.copies, 1 * 2);  // stage 0's output into stage 1's, tile by tile

    for (float gain : {0.5f, 3.0f}) {
        counter.reset();
        p.set_parameters(ShiftParameters<2>{gain, 0, 0});
        EXPECT_TRUE(p.update_output());
        EXPECT_EQ(counter.dispatched("shift_2"), 2) << gain;
        EXPECT_EQ(counter.total_dispatches(), 2) << gain;
        EXPECT_EQ(counter.copies, 0) << gain;
        auto pixels = read_floats(context(), *p.render(false).image);
        const std::size_t i = (std::size_t{1} * kW + 2048) * 4;
        EXPECT_NEAR(pixels[i], picture_.samples[i] * 2.0f * gain, 2e-3f) << gain;
    }
}

TEST_F(PipelineTest, AnalysesRunOnlyForANewInput) {
    auto p = make();
    add_all<7>(p);
    analyse_counts[7] = 0;
    p.set_parameters(ShiftParameters<7>{2.0f, 0, 0});
    p.render(false);
    p.set_parameters(ShiftParameters<7>{3.0f, 0, 0});
    p.render(false);
    EXPECT_EQ(analyse_counts[7], 1);
    ASSERT_TRUE(p.replace_input(RgbaImage8(kW, kH)));
    p.render(false);
    EXPECT_EQ(analyse_counts[7], 2);
}

TEST_F(PipelineTest, SharedImagesOfLargePhotosAreWalkedBack) {
    auto p = make();
    p.set_pool_threshold(1);
    add_all<0, 1, 2>(p);
    EXPECT_EQ(p.stages()[0].output, p.stages()[2].output);
    EXPECT_NE(p.stages()[0].output, p.stages()[1].output);
    p.set_parameters(ShiftParameters<0>{2.0f, 0, 0});
    p.set_parameters(ShiftParameters<1>{3.0f, 0, 0});
    p.set_parameters(ShiftParameters<2>{0.5f, 0, 0});
    p.render(false);

    CommandCounter counter(device());
    p.set_parameters(ShiftParameters<1>{4.0f, 0, 0});
    auto out = p.render(false);
    // The third stage overwrote the first one's result, so the first runs again too.
    EXPECT_EQ(counter.dispatched("shift_0"), 2);
    EXPECT_EQ(counter.dispatched("shift_1"), 2);
    EXPECT_EQ(counter.dispatched("shift_2"), 2);
    auto pixels = read_floats(context(), *out.image);
    for (std::size_t i : {std::size_t{0}, (std::size_t{3} * kW + 2048) * 4})
        EXPECT_NEAR(pixels[i], picture_.samples[i] * 4.0f, 4e-3f * std::max(1.0f, picture_.samples[i] * 4.0f));
}

TEST_F(PipelineTest, ALargePhotosFifthStageRunsAloneWhenItChanges) {
    // Shaped as a photo's standard chain above the pooling size: the first, third and fifth
    // stages work, the others change nothing. The fifth one's input still holds the third one's
    // result, copied there, though the fifth one has since overwritten it where it was written.
    const auto set = [](Pipeline& p, float fifth) {
        p.set_parameters(ShiftParameters<0>{1.5f, 1, 0});
        p.set_parameters(ShiftParameters<2>{0.5f, -3, 0});
        p.set_parameters(ShiftParameters<4>{fifth, 2, 0});
    };
    auto shared = make();
    auto own = make();
    shared.set_pool_threshold(1);
    add_all<0, 1, 2, 3, 4, 5, 6>(shared);
    add_all<0, 1, 2, 3, 4, 5, 6>(own);
    set(shared, 2.0f);
    shared.render(false);

    CommandCounter counter(device());
    set(shared, 3.0f);
    set(own, 3.0f);
    const auto out = shared.render(false);
    EXPECT_EQ(counter.dispatched("shift_0"), 0);
    EXPECT_EQ(counter.dispatched("shift_2"), 0);
    EXPECT_EQ(counter.dispatched("shift_4"), 2);
    EXPECT_EQ(counter.total_dispatches(), 2);
    EXPECT_EQ(counter.copies, 0);
    EXPECT_EQ(read_floats(context(), *out.image), read_floats(context(), *own.render(false).image));
}

TEST_F(PipelineTest, ANewStageOrInputDropsThePreviewAndWindowChains) {
    auto p = make();
    add_all<0>(p);
    p.set_preview_size(std::pair{512u, 1u});
    p.preview_chain();
    p.set_parameters(ShiftParameters<0>{2.0f, 0, 0});
    p.render_display_frame(64, 4, {0, 0, 1, 0});
    ASSERT_EQ(p.display_path(), Pipeline::DisplayPath::window);
    ASSERT_TRUE(p.window_chain());

    p.add_modifier(modifier<Shift<1>>());
    EXPECT_FALSE(p.window_chain());
    EXPECT_EQ(p.preview_chain().stages().size(), 2u);

    p.render_display_frame(64, 4, {0, 0, 1, 0});
    ASSERT_TRUE(p.window_chain());
    ASSERT_TRUE(p.replace_input(RgbaImage8(kW, kH)));
    EXPECT_FALSE(p.window_chain());
    // A new chain, made from the new (black) input.
    const auto pixels = read_floats(context(), *p.preview_chain().render(false).image);
    EXPECT_LT(pixels[0], 1e-3f);  // the old input starts at 0.02
}

TEST_F(PipelineTest, StoredParametersAreLoggedInTheirDiagnosticForm) {
    auto p = make();
    ops::lens::LensParameters lens;
    lens.knots = {{0.5f, {1.0f, 1.0f, 1.0f}, 0.0f}};
    ops::heal::HealParameters heal;
    heal.spots.emplace_back();
    capture().clear();
    p.set_parameters(lens);
    p.set_parameters(heal);
    p.set_parameters(vantrel_core::edit::SharpenParameters{});
    std::vector<std::string> lines;
    for (const auto& line : capture().lines())
        if (line.target == "irisel::pipeline::stages" && line.level == base::log::Level::trace) lines.push_back(line.message);
    EXPECT_THAT(lines, ::testing::ElementsAre(
                           "Updating modifier parameters: LensParameters { knots: [LensKnot { radius: 0.5, scale: [1.0, "
                           "1.0, 1.0], gain: 0.0 }], perspective: Perspective { vertical: 0.0, horizontal: 0.0 }, zoom: 0.0 }",
                           "Updating modifier parameters: HealParameters { spots: [HealSpot { center: (0.5, 0.5), source: "
                           "(0.5, 0.5), radius: 0.01, feather: 0.5, opacity: 1.0, mode: Heal }] }",
                           "Updating modifier parameters: SharpenParameters { amount: 0.0, radius: 1.0, detail: 0.25, "
                           "masking: 0.0 }"));
}

TEST_F(PipelineTest, AdoptedInputsRenderTheSameImages) {
    // Each step sets parameters on a pipeline that adopts inputs and on one that copies them; the
    // rendered images must be equal after every step, whichever images the stages share. The
    // third step makes an earlier stage work, so the stages that adopted the image before them
    // go back to their own inputs; with the shared images of a large photo a stage never adopts
    // the image it writes.
    using Step = std::vector<std::function<void(Pipeline&)>>;
    const Step steps = {
        [](Pipeline& p) {
            p.set_parameters(ShiftParameters<1>{1.5f, 3, 0});
            p.set_parameters(ShiftParameters<3>{0.5f, -2, 0});
        },
        [](Pipeline& p) { p.set_parameters(ShiftParameters<3>{0.25f, 1, 0}); },
        [](Pipeline& p) { p.set_parameters(ShiftParameters<2>{2.0f, 5, 0}); },
        [](Pipeline& p) { p.set_parameters(ShiftParameters<0>{3.0f, -7, 0}); },
        [](Pipeline& p) { p.set_parameters(ShiftParameters<2>{}); },
    };
    for (const std::uint64_t threshold : {Pipeline::kPoolThreshold, std::uint64_t{1}}) {
        SCOPED_TRACE(threshold);
        auto adopting = make();
        auto copying = make();
        for (auto* p : {&adopting, &copying}) {
            p->set_pool_threshold(threshold);
            add_all<0, 1, 2, 3>(*p);
        }
        adopting.set_adopt_inputs(true);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            steps[i](adopting);
            steps[i](copying);
            CommandCounter counter(device());
            const auto adopted = read_floats(context(), *adopting.render(false).image);
            if (i == 0 && threshold == Pipeline::kPoolThreshold) { EXPECT_EQ(counter.copies, 0); }
            EXPECT_EQ(adopted, read_floats(context(), *copying.render(false).image));
        }
    }
}

// A one-shot render of three working stages around identities: they take turns writing the
// pooled image and the input, with no copy, and render what a pipeline of its own images does.
TEST_F(PipelineTest, AOneShotRenderAlternatesBetweenTheInputAndOnePooledImage) {
    auto once = make();
    auto kept = make();
    for (auto* p : {&once, &kept}) {
        add_all<0, 1, 2, 3, 4>(*p);
        p->set_parameters(ShiftParameters<0>{1.5f, 3, 0});
        p->set_parameters(ShiftParameters<2>{0.5f, -2, 0});
        p->set_parameters(ShiftParameters<3>{2.0f, 1, 0});
    }
    once.set_pool_threshold(0);
    once.set_adopt_inputs(true);
    once.set_renders_once();
    const auto input = once.input();
    CommandCounter counter(device());
    const auto out = once.render(false);
    EXPECT_EQ(counter.copies, 0);
    const auto& s = once.stages();
    EXPECT_EQ(s[0].input, input);
    EXPECT_EQ(s[2].input, s[0].output);
    EXPECT_EQ(s[2].output, input);
    EXPECT_EQ(s[3].input, input);
    EXPECT_EQ(s[3].output, s[0].output);
    EXPECT_EQ(out.image, s[0].output);
    const auto pixels = read_floats(context(), *out.image);
    EXPECT_EQ(pixels, read_floats(context(), *kept.render(false).image));
    // Nothing to run: the same output again.
    EXPECT_EQ(once.render(false).revision, out.revision);
}

TEST_F(PipelineTest, NeighbourReadsAcrossTileBordersMatchASingleTile) {
    auto tiled = make();
    auto single = make(4096);
    ASSERT_EQ(single.input()->tiles.size(), 1u);
    ASSERT_EQ(tiled.input()->tiles.size(), 2u);
    for (auto* p : {&tiled, &single}) {
        add_all<0, 1>(*p);
        p->set_parameters(ShiftParameters<0>{1.0f, 5, 0});
        p->set_parameters(ShiftParameters<1>{1.0f, -9, 0});
    }
    auto a = read_floats(context(), *tiled.render(false).image);
    auto b = read_floats(context(), *single.render(false).image);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a, b);
    // Pixel 2045 reads 2045 + 5 - 9 = 2041 after the first stage's clamp at the right edge.
    const std::size_t i = (std::size_t{1} * kW + 2045) * 4;
    EXPECT_NEAR(a[i], picture_.samples[(std::size_t{1} * kW + 2041) * 4], 2e-3f);
    const std::size_t edge = (std::size_t{1} * kW + 2048) * 4;
    EXPECT_NEAR(a[edge], picture_.samples[(std::size_t{1} * kW + 2044) * 4], 2e-3f);
}

TEST_F(PipelineTest, RenderImageShowsTheLatestOutputAfterOtherRenders) {
    auto p = make();
    add_all<0>(p);
    p.set_parameters(ShiftParameters<0>{0.5f, 0, 0});
    auto first = p.render_image();
    EXPECT_EQ(p.render_image(), first);  // nothing changed: the same image

    p.set_parameters(ShiftParameters<0>{0.25f, 0, 0});
    EXPECT_TRUE(p.update_output());  // a display or preview render sees the change first
    auto second = p.render_image();
    EXPECT_NE(second, first);
    EXPECT_NE(second->samples, first->samples);
    auto third = p.render_image();
    EXPECT_EQ(third, second);

    // Once forgotten, the same output is read back again: a benchmark's render covers the copy.
    p.forget_rendered_image();
    auto fourth = p.render_image();
    EXPECT_NE(fourth, second);
    EXPECT_EQ(fourth->samples, second->samples);
}

TEST_F(PipelineTest, ReadBackStitchesTilesAtTheirOrigins) {
    auto p = make();
    auto image = p.read_back_output(OutputSpace::srgb);
    auto wide = p.read_back_texture(OutputSpace::srgb);
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(wide.height, kH);
    for (std::uint32_t x : {0u, 2047u, 2048u}) {
        const std::size_t i = (std::size_t{3} * kW + x) * 4 + 2;
        const double v = picture_.samples[i];
        const double e = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        EXPECT_NEAR(image.samples[i], e * 255, 0.6) << x;
        EXPECT_NEAR(wide.samples[i], e * 65535, 40) << x;
        EXPECT_EQ(image.samples[i + 1], 255);
    }
}

}  // namespace pipeline_test
}  // namespace irisel::pipeline
