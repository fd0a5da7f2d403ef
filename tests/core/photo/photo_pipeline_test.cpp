// Photos on the GPU: the standard stages and their order, stepped RAW development through the
// stand-in plug-in, and Photo::open end to end.
#include "core/photo/photo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "core/photo/standard_stages.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/shaders/masked_adjustments.hpp"
#include "records/edit/develop_parameters.hpp"
#include "records/edit/effects.hpp"
#include "engine/gpu_fixture.hpp"
#include "raw_fixture.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace photo_pipeline_test {

using namespace image_fixtures;
using source_testing::write_file;
using test_support::TempFolder;

// Holds what the tests below share: a temporary folder for the photo files, and the steering
// through which a test sets the RAW record and samples before it loads photo.dng.
class PhotoPipeline : public irisel::testing::GpuTest {
protected:
    TempFolder folder;
    // Declared after folder because it is built from folder.path(). Members are initialised in
    // order of declaration, so swapping the two would read a folder that doesn't exist yet.
    fake_brisco::Steering steer{folder.path()};

    // Lists the names in the order the pipeline holds its stages. Each call also checks that no
    // stage is marked preview-only; that check doesn't stop the test, so the name comparison still
    // runs.
    static std::vector<std::string> stage_names(const irisel::pipeline::Pipeline& pipeline) {
        std::vector<std::string> names;
        for (const auto& stage : pipeline.stages()) {
            names.emplace_back(stage.adjustment->name());
            EXPECT_FALSE(stage.preview_only);
        }
        return names;
    }
};

// The last name has to stay last: add_standard_stages adds only the first six, and
// StandardStagesTwiceWarnSixTimes compares against this list without its final entry.
const std::vector<std::string> standard_order{"Noise reduction", "Lens corrections", "Sharpen", "Spot removal",
                                              "Develop",         "Bloom",            "MaskedAdjustments"};

// A JPEG has no RAW development to do, so step_raw_development reports that it is finished on the
// first call and leaves develop_started false.
TEST_F(PhotoPipeline, JpegOpensWithTheSevenStagesInOrder) {
    write_file(folder / "photo.jpg", encode_jpeg(8, 4, 3, std::vector<std::uint8_t>(8 * 4 * 3, 128)));
    auto source = Source::load(folder / "photo.jpg", {});
    ASSERT_TRUE(source) << source.error().full();
    EXPECT_TRUE(source->step_raw_development(context()));
    EXPECT_FALSE(source->develop_started);

    auto photo = Photo::open(context(), folder / "photo.jpg", {});
    ASSERT_TRUE(photo) << photo.error().full();
    EXPECT_EQ(stage_names(photo->source.pipeline), standard_order);
    EXPECT_EQ(photo->source.description, "8 × 4");
    EXPECT_FALSE(photo->facts.raw_file);
    EXPECT_FALSE(photo->facts.as_shot_white);
    EXPECT_TRUE(photo->source.develop_time);
    ASSERT_NE(photo->source.pipeline.parameters(irisel::pipeline::key_of<edit::DevelopParameters>()), nullptr);

    const auto image = photo->source.pipeline.read_back_output(irisel::OutputSpace::srgb);
    ASSERT_EQ(image.samples.size(), 8u * 4 * 4);
    // Even grey of 128 under default parameters must come back nearly unchanged. The margin of 3
    // levels leaves room for JPEG loss and rounding.
    EXPECT_NEAR(image.samples[0], 128, 3);
}

TEST_F(PhotoPipeline, APhotoOpenedWholeSharesTwoImagesAndRendersTheSame) {
    // A photo opened to be rendered (an export) has its stages write two shared images at any
    // size; one opened for editing gives each stage its own. With stages working around ones that
    // change nothing, and after an earlier stage changes, both render the same bytes.
    std::vector<std::uint8_t> samples(64 * 40 * 3);
    // Gives neighbouring samples different values, so noise reduction and sharpening have detail
    // to act on. The pattern repeats every 251 samples and a row has 192, so successive rows
    // differ too.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37 % 251);
    write_file(folder / "photo.jpg", encode_jpeg(64, 40, 3, samples));
    auto source = Source::load(folder / "photo.jpg", {});
    ASSERT_TRUE(source) << source.error().full();
    auto editing = std::move(*source).into_pipeline(context(), edit::DevelopParameters{});
    auto photo = Photo::open(context(), folder / "photo.jpg", {});
    ASSERT_TRUE(editing && photo);
    // Counts images by address: stages that write the same image add one entry to the set between
    // them. Seven stages give 2 when they take turns on two images, and 7 when each has its own.
    auto distinct = [](const irisel::pipeline::Pipeline& p) {
        std::set<const void*> images;
        for (const auto& stage : p.stages()) images.insert(stage.output.get());
        return images.size();
    };
    EXPECT_EQ(distinct(photo->source.pipeline), 2u);
    EXPECT_EQ(distinct(editing->pipeline), standard_order.size());

    using Change = std::function<void(irisel::pipeline::Pipeline&)>;
    edit::DevelopParameters brighter;
    brighter.exposure = 0.7f;
    brighter.clarity = 0.4f;
    // The changes add up, since neither pipeline is reset between them. The fourth puts sharpening
    // back to its defaults while the develop and noise settings of the earlier steps stay in
    // force.
    const std::vector<Change> changes = {
        [&](auto& p) { p.set_parameters(brighter); },
        [](auto& p) { p.set_parameters(edit::SharpenParameters{0.8f, 1.5f, 0.3f, 0.2f}); },
        [](auto& p) { p.set_parameters(edit::NoiseParameters{0.6f, 0.4f, 0.5f, 0.5f}); },
        [](auto& p) { p.set_parameters(edit::SharpenParameters{}); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i](photo->source.pipeline);
        changes[i](editing->pipeline);
        // Compared for exact equality, not within a margin: sharing images may change where a
        // stage writes but not a single sample of the result.
        EXPECT_EQ(photo->source.pipeline.read_back_output(irisel::OutputSpace::srgb).samples,
                  editing->pipeline.read_back_output(irisel::OutputSpace::srgb).samples);
    }
}

TEST_F(PhotoPipeline, ADevelopChangeOnALargePhotoRunsOnlyDevelopAgain) {
    // From 50,331,648 pixels on, the stages share two images; the lowered threshold makes this
    // photo one of those. Noise reduction and sharpening work (as on a RAW photo's defaults).
    irisel::RgbaImage8 image(2100, 24);
    for (std::size_t i = 0; i < image.samples.size(); ++i) image.samples[i] = static_cast<std::uint8_t>(i * 37 % 251);
    auto shared = irisel::pipeline::Pipeline::from_image(context(), image);
    auto own = irisel::pipeline::Pipeline::from_image(context(), image);
    ASSERT_TRUE(shared && own);
    // The photo has 2100 × 24 = 50,400 pixels, far below the usual threshold, so only the pipeline
    // with the threshold of 1 shares its images. The other keeps one per stage and serves as the
    // reference.
    shared->set_pool_threshold(1);
    edit::DevelopParameters develop;
    develop.exposure = 0.3f;
    for (auto* p : {&*shared, &*own}) {
        add_standard_stages(*p);
        // Added by hand because add_standard_stages leaves this stage out; with it the pipeline
        // has all seven.
        p->add_modifier(irisel::pipeline::stages::masked_adjustments());
        p->set_parameters(edit::NoiseParameters{0.0f, 0.5f, 0.25f, 0.5f});
        p->set_parameters(edit::SharpenParameters{0.4f, 1.0f, 0.25f, 0.4f});
        p->set_parameters(develop);
    }
    // Brings every stage up to date before the change. Without this render the update below would
    // be the first, and stages other than Develop would have reason to run.
    shared->render(false);

    // Drops the lines logged while the pipeline was set up and first rendered, so that only stages
    // run by the update are counted.
    capture().clear();
    develop.exposure = 0.6f;
    shared->set_parameters(develop);
    own->set_parameters(develop);
    EXPECT_TRUE(shared->update_output());
    std::vector<std::string> ran;
    for (const auto& line : capture().lines())
        if (line.target == "irisel::pipeline::stages" && line.message.starts_with("Running stage "))
            ran.push_back(line.message.substr(14));
    // Noise reduction and sharpening come before Develop and both do work here. That neither runs
    // again means the sharpened image Develop reads was still intact in one of the two shared
    // images.
    EXPECT_EQ(ran, std::vector<std::string>{"Develop"});
    EXPECT_EQ(shared->read_back_output(irisel::OutputSpace::srgb).samples,
              own->read_back_output(irisel::OutputSpace::srgb).samples);
}

// Compares three routes to the same pipeline: stepped to the end, stepped once and finished by
// into_pipeline, and opened whole by Photo::open. All must read back the same samples.
TEST_F(PhotoPipeline, ImagesAreUploadedATileAStepWithTheResultOfAWholeUpload) {
    // Three tiles across; 16-bit as well as 8-bit.
    std::vector<std::uint8_t> samples8(4100 * 3 * 3);
    for (std::size_t i = 0; i < samples8.size(); ++i) samples8[i] = static_cast<std::uint8_t>(i * 7 % 256);
    std::vector<std::uint16_t> samples16(4100 * 3 * 3);
    for (std::size_t i = 0; i < samples16.size(); ++i) samples16[i] = static_cast<std::uint16_t>(i * 7919 % 65536);
    write_file(folder / "wide.jpg", encode_jpeg(4100, 3, 3, samples8));
    write_file(folder / "wide.png", encode_png(4100, 3, 3, samples16, true));
    for (const char* name : {"wide.jpg", "wide.png"}) {
        auto stepped = Source::load(folder / name, {});
        ASSERT_TRUE(stepped) << stepped.error().full();
        // Starts at 1 because the call that returns true ends the loop without being counted. For
        // three tiles the calls return false, false, true, which makes 3.
        int steps = 1;
        while (!stepped->step_to_gpu(context())) ++steps;
        EXPECT_EQ(steps, 3) << name;
        EXPECT_TRUE(stepped->develop_started);
        auto from_steps = std::move(*stepped).into_pipeline(context(), edit::DevelopParameters{});
        // Stepped part of the way: into_pipeline uploads the rest.
        auto partly = Source::load(folder / name, {});
        ASSERT_TRUE(partly);
        // One step of the three needed, so it must report that work remains; otherwise the case
        // below would not test a partial upload.
        EXPECT_FALSE(partly->step_to_gpu(context()));
        auto from_part = std::move(*partly).into_pipeline(context(), edit::DevelopParameters{});
        auto photo = Photo::open(context(), folder / name, {});
        ASSERT_TRUE(from_steps && from_part && photo);
        EXPECT_EQ(from_steps->description, photo->source.description);
        EXPECT_EQ(stage_names(from_steps->pipeline), standard_order);
        const auto expected = photo->source.pipeline.read_back_output(irisel::OutputSpace::srgb).samples;
        EXPECT_EQ(from_steps->pipeline.read_back_output(irisel::OutputSpace::srgb).samples, expected) << name;
        EXPECT_EQ(from_part->pipeline.read_back_output(irisel::OutputSpace::srgb).samples, expected) << name;
    }
}

TEST_F(PhotoPipeline, StandardStagesTwiceWarnSixTimes) {
    auto pipeline = irisel::pipeline::Pipeline::from_image(context(), irisel::RgbaImage8(4, 4));
    ASSERT_TRUE(pipeline);
    add_standard_stages(*pipeline);
    // Forgets whatever the first round of adding logged, leaving only the warnings of the second.
    capture().clear();
    add_standard_stages(*pipeline);
    int warnings = 0;
    for (const auto& line : capture().lines())
        if (line.level == base::log::Level::warn && line.target == "irisel::pipeline::stages" &&
            line.message.starts_with("Modifier of type ") && line.message.ends_with(" already exists."))
            ++warnings;
    // One warning for each of the six stages add_standard_stages adds. The names checked next show
    // that the repeat neither doubled a stage nor changed the order.
    EXPECT_EQ(warnings, 6);
    EXPECT_EQ(stage_names(*pipeline), std::vector<std::string>(standard_order.begin(), standard_order.end() - 1));
}

TEST_F(PhotoPipeline, RawIsSteppedFourPassesAtATimeAndDeveloped) {
    // 6 blocks of at most 512 × 512 output pixels: two calls at least.
    steer.record(fake_brisco::bayer_record(2600, 12), source_testing::flat_samples(2600, 12, 1200));
    // The record and samples must be set through steer before this load, as they describe the
    // photo it reads.
    auto source = Source::load(folder / "photo.dng", {});
    ASSERT_TRUE(source) << source.error().full();
    // Counts the finishing call as well, as the loop body runs only for calls that return false.
    // Six blocks need at least six passes, more than the four of one call, hence the lower bound
    // of 2.
    int calls = 1;
    while (!source->step_raw_development(context())) ++calls;
    EXPECT_GE(calls, 2);
    EXPECT_TRUE(source->develop_started);
    EXPECT_TRUE(std::holds_alternative<irisel::raw::RawDevelop>(source->pixels));
    auto pipeline = std::move(*source).into_pipeline(context(), edit::DevelopParameters{});
    ASSERT_TRUE(pipeline) << pipeline.error().full();
    EXPECT_EQ(pipeline->description, "T-1 · 12-bit RAW · 2600 × 12");
    EXPECT_EQ(pipeline->engine, RawEngine::Brisco);
    EXPECT_EQ(stage_names(pipeline->pipeline), standard_order);
    const auto image = pipeline->pipeline.read_back_output(irisel::OutputSpace::srgb);
    ASSERT_EQ(image.samples.size(), 2600u * 12 * 4);
    // An even sensor develops to an even, visible image.
    const std::size_t middle = (6 * 2600 + 1300) * 4;
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(image.samples[middle + c], 20) << c;
        // Compares each channel with the same channel of the top left pixel, so the picture must
        // be even across its blocks, though the colour itself need not be neutral.
        EXPECT_NEAR(image.samples[middle + c], image.samples[c], 2) << c;
    }

    // Photo::open runs the same path to completion and knows the file for a RAW.
    steer.record(fake_brisco::bayer_record(40, 24), source_testing::flat_samples(40, 24, 1200));
    auto photo = Photo::open(context(), folder / "photo.dng", {});
    ASSERT_TRUE(photo) << photo.error().full();
    EXPECT_TRUE(photo->facts.raw_file);
    EXPECT_TRUE(photo->facts.as_shot_white);
    EXPECT_EQ(photo->facts.make, "Testmaker");
}

// Covers two ways round the long stepping: a RAW never stepped, which into_pipeline has to develop
// by itself, and a linear one, which is done after a single step.
TEST_F(PhotoPipeline, UnsteppedRawAndLinearRaw) {
    steer.record(fake_brisco::bayer_record(24, 16), source_testing::flat_samples(24, 16, 1200));
    auto unstepped = Source::load(folder / "photo.dng", {});
    ASSERT_TRUE(unstepped);
    auto developed = std::move(*unstepped).into_pipeline(context(), edit::DevelopParameters{});
    ASSERT_TRUE(developed) << developed.error().full();
    EXPECT_EQ(developed->description, "T-1 · 12-bit RAW · 24 × 16");

    auto record = fake_brisco::bayer_record(6, 4);
    record.cfa_kind = 2;
    // Each pixel of this record carries three samples rather than one, so a row of 6 pixels is 18
    // samples wide. The description still counts pixels and says 6 × 4.
    steer.record(record, source_testing::flat_samples(6 * 3, 4, 1200));
    auto linear = Source::load(folder / "photo.dng", {});
    ASSERT_TRUE(linear) << linear.error().full();
    EXPECT_TRUE(linear->step_raw_development(context()));
    auto pipeline = std::move(*linear).into_pipeline(context(), edit::DevelopParameters{});
    ASSERT_TRUE(pipeline) << pipeline.error().full();
    EXPECT_EQ(pipeline->description, "T-1 · 12-bit RAW · 6 × 4");
}

// The bit depth is named for a 16-bit image, both in the label and before the size, while the
// 8-bit JPEG above is described by its size alone.
TEST_F(PhotoPipeline, SixteenBitImage) {
    write_file(folder / "deep.png", encode_png(2, 2, 3, std::vector<std::uint16_t>(12, 30000), true));
    auto photo = Photo::open(context(), folder / "deep.png", {});
    ASSERT_TRUE(photo) << photo.error().full();
    EXPECT_EQ(photo->source.description, "16-bit · 2 × 2");
    EXPECT_EQ(photo->source.label, "16-bit");
}

}  // namespace photo_pipeline_test
}  // namespace vantrel_core::photo
