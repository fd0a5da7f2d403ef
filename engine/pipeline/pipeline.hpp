#pragma once
// One photo's processing on one GPU device: the working image, the ordered chain of stages with
// their current parameters, and the images between them. Rendering is incremental: every image
// content carries a revision, every stage remembers the revision and the parameters it last ran
// with, and a render re-runs only from the first stage whose input or parameters changed.
//
// Used by one thread at a time, the one that owns the device; nothing is locked.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/context.hpp"
#include "engine/display/downscale_cache.hpp"
#include "engine/display/histogram.hpp"
#include "engine/display/output_transform.hpp"
#include "engine/display/view.hpp"
#include "engine/display/viewport.hpp"
#include "engine/display/viewport_overlay.hpp"
#include "engine/image.hpp"
#include "engine/output/output_space.hpp"
#include "engine/pipeline/adjustment.hpp"
#include "engine/pipeline/image.hpp"
#include "engine/pipeline/parameter_value.hpp"
#include "engine/pipeline/pipeline_error.hpp"

namespace irisel::pipeline {

inline constexpr std::string_view kStagesTarget = "irisel::pipeline::stages";

struct Output {
    Image image;
    std::uint64_t revision = 0;
};

struct StageEntry {
    std::optional<std::uint64_t> last_input_revision;
    std::unique_ptr<ImageAdjustment> adjustment;
    StageConstructor constructor;
    Image input;         // what the stage reads: its own image, or (adopted) the image before it
    Image own_input;     // the image made for it, where the image before it is copied
    Image output;
    ParameterKey key = key_of<void>();
    std::optional<ParameterValue> last_parameters;
    std::optional<Output> last_output;
    bool preview_only = false;
};

class Pipeline {
public:
    // 384 MiB of half-float RGBA: from this size on the regular stages share two images.
    static constexpr std::uint64_t kPoolThreshold = 402'653'184;

    Pipeline(const GpuContext& context, Image input);
    static std::expected<Pipeline, PipelineError> from_image(const GpuContext& context, const RgbaImage8& image);
    static std::expected<Pipeline, PipelineError> from_image(const GpuContext& context, const RgbaImage16& image);

    Pipeline(Pipeline&&) = default;
    Pipeline& operator=(Pipeline&&) = default;

    // Stages and parameters.
    void add_modifier(ParameterKey key, const StageConstructor& constructor);
    void add_modifier(const Modifier& modifier) { add_modifier(modifier.key, modifier.construct); }
    StageEntry& add_stage(ParameterKey key, bool preview_only, const StageConstructor& constructor);
    void set_parameters(ParameterValue value);
    template <class T>
    void set_parameters(T value) {
        set_parameters(ParameterValue::of(std::move(value)));
    }
    // The current parameters of a type, if any stage takes it.
    const ParameterValue* parameters(ParameterKey key) const;

    // Input.
    std::expected<void, PipelineError> replace_input(const RgbaImage8& image);
    std::expected<void, PipelineError> replace_input(const RgbaImage16& image);
    void copy_into_input(const buffer::InputBuffer& upload);

    // Rendering.
    Output render(bool include_preview_only);
    std::vector<bool> stages_to_run(std::size_t n);
    bool is_up_to_date();
    bool update_output();
    void refresh_histogram(const Image& output, std::uint64_t revision);

    // Read-back; a failed read-back stops the program.
    RgbaImage8 read_back_output(OutputSpace space);
    RgbaImage16 read_back_texture(OutputSpace space);
    // The rendered output as 8-bit sRGB, read back only when its revision is new.
    std::shared_ptr<const RgbaImage8> render_image();
    // Forgets the image render_image kept, so that the next one reads the output back again.
    void forget_rendered_image() { cached_image_.reset(); }
    // render_image of the preview chain when a preview size is set, else of this pipeline.
    std::shared_ptr<const RgbaImage8> render_current_image();
    // The whole image scaled down to fit the bound (never enlarged), drawn through a viewport of
    // its own with the given gamut and display spaces.
    RgbaImage8 render_fitting(std::uint32_t max_width, std::uint32_t max_height, OutputSpace gamut,
                              OutputSpace display);

    // Display: the chosen image drawn into the viewport texture, the histogram, the chains.
    enum class DisplayPath { full = 0, preview = 1, window = 2 };
    gpu::Texture render_display_frame(std::uint32_t width, std::uint32_t height, const display::View& view);
    gpu::Texture render_to_viewport(std::uint32_t width, std::uint32_t height, const display::View& view);
    gpu::Texture render_histogram(std::uint32_t width, std::uint32_t height, bool animate);
    void set_display_mode(OutputSpace gamut, OutputSpace display);
    void set_display_flag(bool clipping);
    // The histograms of this pipeline and its chains count coarsely while values are dragged.
    void set_coarse_histogram(bool coarse);
    bool coarse_histogram() const { return coarse_histogram_; }
    void set_view(std::optional<display::CropView> view);
    void set_preview_size(std::optional<std::pair<std::uint32_t, std::uint32_t>> request);
    void set_preview_allowance(float allowance) { preview_allowance_ = allowance; }
    // Drawn once per frame over the top-level pipeline's image; chains never have one.
    void set_overlay(std::unique_ptr<display::ViewportOverlay> overlay) { overlay_ = std::move(overlay); }
    display::ViewportOverlay* overlay() { return overlay_.get(); }
    Pipeline& preview_chain();
    bool refresh_preview();
    // Renders the full resolution ahead of need, in slices that a drag's frames may withdraw
    // (gpu::Device::withdraw_sliced_work): what they would have made is then made again.
    bool prerender_preview();
    DisplayPath display_path() const { return display_path_; }
    std::optional<std::pair<std::uint32_t, std::uint32_t>> preview_size() const { return preview_size_; }
    const display::OutputTransform& display_output() const { return display_output_; }
    Pipeline* window_chain() { return window_chain_.get(); }
    display::Histogram* histogram() { return histogram_.get(); }

    const std::vector<StageEntry>& stages() const { return stages_; }
    const Image& input() const { return input_; }
    const GpuContext& gpu() const { return gpu_; }
    buffer::ImageSize image_size() const { return image_size_; }
    std::uint64_t input_revision() const { return input_revision_; }
    std::uint64_t output_generation() const { return output_generation_; }
    // Set for preview and window chains: every regular stage then gets an image of its own.
    bool own_textures() const { return own_textures_; }
    void set_own_textures(bool own) { own_textures_ = own; }
    // Regular stages whose images are at least this big share two; set before adding stages. A
    // pipeline that renders one set of parameters shares them at every size (0): on a device
    // whose memory is host memory every fresh image costs its page faults, and a later change of
    // an earlier stage only runs the stages after it again.
    void set_pool_threshold(std::uint64_t bytes) { pool_threshold_ = bytes; }
    // For a pipeline that renders one set of parameters (a photo opened to be exported): a stage
    // built at its first run reads the image before it where it lies, instead of a copy in its
    // own input. Should an earlier stage later change which image comes before it, the stage is
    // built again on its own input (recompiling its shaders), so the result never depends on it.
    void set_adopt_inputs(bool adopt) { adopt_inputs_ = adopt; }
    // For a pipeline that adopts inputs and is rendered once (an export of a photo opened for
    // it): its working stages write alternately into one pooled image and into the input, which
    // none of them needs once the first has read it, instead of keeping an image per stage. Takes
    // effect only before anything ran. A render that would have to run a stage again afterwards
    // is a broken invariant: the input is gone.
    void set_renders_once();

private:
    bool intact(const Output& output) const;
    // An image that still holds the output's content (its own or a copy), or none.
    Image holder(const Output& output) const;
    Image intermediate_texture() const;
    const ParameterValue& current_parameters(const StageEntry& entry) const;
    void copy_tiles(gpu::CommandEncoder& encoder, const buffer::InputBuffer& from, const buffer::InputBuffer& to) const;
    std::size_t regular_count() const;
    template <class T>
    std::expected<void, PipelineError> replace_input_with(const T& image);

    Output histogram_source();
    float preview_factor() const;
    // After the render ahead was withdrawn no stage's result is known.
    void forget_withdrawn();
    gpu::Texture draw_full(std::uint32_t width, std::uint32_t height, const display::View& view);

    std::unique_ptr<display::ViewportOverlay> overlay_;
    std::unique_ptr<display::Viewport> display_viewport_;
    std::unique_ptr<display::Viewport> secondary_viewport_;
    std::unique_ptr<display::Viewport> readback_viewport_;
    std::unique_ptr<display::Histogram> histogram_;
    std::optional<display::CropView> crop_view_;
    std::optional<Output> histogram_output_;
    display::OutputTransform display_output_;
    bool clipping_ = false;
    bool coarse_histogram_ = false;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> preview_size_;
    float preview_allowance_ = 1.0f;
    DisplayPath display_path_ = DisplayPath::full;
    std::unique_ptr<Pipeline> preview_chain_;
    std::unique_ptr<Pipeline> window_chain_;
    float window_[4] = {0, 0, 0, 0};
    float window_v_ = 0;
    std::shared_ptr<downscale::Cache> downscale_cache_ = std::make_shared<downscale::Cache>();
    gpu::WithdrawalMark ahead_;  // of the last render ahead

    std::vector<StageEntry> stages_;
    std::vector<Image> preview_textures_;
    std::vector<Image> pooled_textures_;
    Image input_;
    std::unordered_map<ParameterKey, ParameterValue> parameters_;
    std::unordered_map<const buffer::InputBuffer*, std::uint64_t> contents_;
    GpuContext gpu_;
    std::uint64_t next_revision_ = 1;
    // The last image render_image read back, with the output revision it shows.
    std::shared_ptr<const RgbaImage8> cached_image_;
    std::uint64_t cached_revision_ = 0;
    std::uint64_t output_generation_ = 0;
    std::uint64_t pool_threshold_ = kPoolThreshold;
    std::uint64_t last_output_revision_ = 0;
    buffer::ImageSize image_size_;
    std::uint64_t input_revision_ = 0;
    bool own_textures_ = false;
    bool adopt_inputs_ = false;
    bool renders_once_ = false;
    bool input_consumed_ = false;  // a stage of a one-shot render wrote over the input
};

}  // namespace irisel::pipeline
