// Thumbnails of photos with masks: the thumbnail pipeline's masked-adjustments stage, built by its
// own factory, renders what the editor's pipeline renders for the same edit.
#include <gtest/gtest.h>

#include "app/library/thumbnails/gpu_worker.hpp"
#include "app/library/thumbnails/masked_stage.hpp"
#include "core/masks/replay_paint.hpp"
#include "core/photo/source_pipeline.hpp"
#include "core/look/stage_parameters.hpp"
#include "engine/gpu_fixture.hpp"
#include "engine/buffer/input_buffer.hpp"
#include "engine/shaders/masked_adjustments.hpp"
#include "thumbnail_testing.hpp"

namespace vantrel::library::thumbnails {
namespace masked_stage_test {

using namespace thumbnail_testing;
using irisel::testing::GpuTest;
using irisel::testing::shared_gpu;

// Renders one photo with a mask twice, through the thumbnail worker and through the editor's
// pipeline, and requires nearly equal pixels. Both paths start from the same gradient and take
// film LUTs, presets and default look from the same thumbnail state and config, so a difference
// points to the pipelines themselves. A separate test checks the stage factory alone.
constexpr std::uint32_t kW = 2049, kH = 64;

class MaskedThumbnail : public GpuTest {
protected:
    Collected collected;
    Thumbnails thumbnails{RenderConfig{}, collected.deliver(), nullptr};

    QImage thumbnail(std::optional<vantrel_core::edit::Edit> edit) {
        workers::GpuWorker worker([]() -> std::expected<irisel::GpuHandles, irisel::GpuInitError> { return shared_gpu().handles; });
        // Setting the list again lets photo 0 be taken on each call. No file is read, as the
        // pixels are supplied below.
        thumbnails.set_photos({"/photos/a.png"});
        ThumbnailJob job;
        {
            // The block ends the lock before the worker is handed the same state.
            std::scoped_lock lock(thumbnails.state_mutex);
            job = thumbnails.take(thumbnails.work, 0);
        }
        ThumbnailSource source;
        source.pixels = gradient8(kW, kH);
        source.long_side = kW;
        source.edit = std::move(edit);
        worker.handle(thumbnails, DecodedThumbnail{job.path, std::move(source), job.generation, job.render_version, 0,
                                                   false, false});
        // The worker delivers before handle returns, so the newest entry belongs to this call.
        return *collected.snapshot().back().image;
    }

    // The editor's pipeline for an opened photo: the standard stages and the masked adjustments.
    irisel::RgbaImage8 editor_rendering(const vantrel_core::edit::Edit& edit) {
        vantrel_core::photo::Source source;
        source.pixels = gradient8(kW, kH);
        auto opened = std::move(source).into_pipeline(context(), {});
        EXPECT_TRUE(opened) << opened.error().full();
        auto& pipeline = opened->pipeline;
        vantrel_core::look::LookContext looks{thumbnails.film_luts, *thumbnails.presets(), RenderConfig{}.default_look};
        vantrel_core::look::set_edit_parameters(
            vantrel_core::look::look_parameters(vantrel_core::photo::SourceFacts{}, edit, looks, kW, kH, kW), pipeline);
        // Mask paint is worked out from the edit's masks at full source size and set as parameters
        // of its own, after those of the look.
        pipeline.set_parameters(vantrel_core::edit::masks::replay_paint(kW, kH, edit.masks));
        // The same 384 limit as the thumbnail's, so the two images can be compared pixel by pixel.
        return pipeline.render_fitting(384, 384, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb);
    }
};

TEST_F(MaskedThumbnail, FactoryBuildsTheMaskedAdjustmentsStage) {
    auto input = irisel::buffer::InputBuffer::upload_linear(context(), irisel::RgbaImageF32(kW, kH));
    irisel::pipeline::Pipeline pipeline(context(), std::make_shared<irisel::buffer::InputBuffer>(std::move(input)));
    // The pipeline starts without stages, so the one found afterwards can only come from this
    // factory.
    pipeline.add_stage(irisel::pipeline::key_of<irisel::shaders::MaskParameters>(), false, masked_adjustments_stage());
    ASSERT_EQ(pipeline.stages().size(), 1u);
    EXPECT_EQ(pipeline.stages()[0].adjustment->name(), "MaskedAdjustments");
}

TEST_F(MaskedThumbnail, MatchesTheEditorsRenderingAndDiffersFromNoMask) {
    const auto edit = radial_edit();
    const QImage masked = thumbnail(edit);
    const QImage plain = thumbnail(vantrel_core::edit::Edit{});
    const irisel::RgbaImage8 editor = editor_rendering(edit);
    ASSERT_EQ(masked.width(), static_cast<int>(editor.width));
    ASSERT_EQ(masked.height(), static_cast<int>(editor.height));
    int differing = 0;
    for (int y = 0; y < masked.height(); ++y)
        for (int x = 0; x < masked.width(); ++x) {
            const QRgb m = masked.pixel(x, y);
            // Samples lie row by row with four bytes a pixel: at width 384, pixel (2, 1) starts at
            // byte (384 + 2) * 4 = 1544.
            const std::uint8_t* e = editor.samples.data() + (std::size_t(y) * editor.width + x) * 4;
            ASSERT_NEAR(qRed(m), e[0], 2) << x << "," << y;
            ASSERT_NEAR(qGreen(m), e[1], 2) << x << "," << y;
            ASSERT_NEAR(qBlue(m), e[2], 2) << x << "," << y;
            // Counts pixels whose grey moved by more than 8, well above the tolerance of 2, so
            // rounding can't pass for a mask.
            differing += std::abs(qGray(m) - qGray(plain.pixel(x, y))) > 8;
        }
    // Guards against a match in which neither side applied the mask. At about 384 by 12 pixels,
    // some 460 have to differ.
    EXPECT_GT(differing, masked.width() * masked.height() / 10);
}

}  // namespace masked_stage_test
}  // namespace vantrel::library::thumbnails
