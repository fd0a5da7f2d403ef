/*
 * Wires stages into a chain, decides which of them must run again and runs them on the GPU.
 * add_stage chooses the images, stages_to_run compares revisions and parameters, and render walks
 * the chain, handing the current image and its revision from stage to stage. They share contents_,
 * which records the revision a written image holds now, so that a result whose image was reused is
 * noticed and made again. Regular stages come before preview-only ones. New input or a new regular
 * stage drops the preview and window chains.
 */
#include "engine/pipeline/pipeline.hpp"

#include <algorithm>

#include "base/log.hpp"
#include "engine/invariant.hpp"

namespace irisel::pipeline {
namespace {

// The furthest right and bottom tile edges, not a sum of tile sizes: tiles 1024 and 500 wide at x
// = 0 and x = 1024 give a width of 1524.
buffer::ImageSize extent(const buffer::InputBuffer& image) {
    buffer::ImageSize size;
    for (const auto& t : image.tiles) {
        size.width = std::max(size.width, t.origin[0] + t.width());
        size.height = std::max(size.height, t.origin[1] + t.height());
    }
    return size;
}

}  // namespace

// The image must not be null. The size is read through the member input_, which is declared before
// image_size_ and so already set; the parameter has been moved from by then.
Pipeline::Pipeline(const GpuContext& context, Image input)
    : input_(std::move(input)), gpu_(context), image_size_(extent(*input_)) {}

std::expected<Pipeline, PipelineError> Pipeline::from_image(const GpuContext& context, const RgbaImage8& image) {
    auto uploaded = buffer::InputBuffer::from_image(context, image);
    if (!uploaded) return std::unexpected(PipelineError::input_buffer(uploaded.error()));
    return Pipeline(context, std::make_shared<buffer::InputBuffer>(std::move(*uploaded)));
}

std::expected<Pipeline, PipelineError> Pipeline::from_image(const GpuContext& context, const RgbaImage16& image) {
    auto uploaded = buffer::InputBuffer::from_image(context, image);
    if (!uploaded) return std::unexpected(PipelineError::input_buffer(uploaded.error()));
    return Pipeline(context, std::make_shared<buffer::InputBuffer>(std::move(*uploaded)));
}

// A key names one regular modifier: adding it twice logs a warning and keeps the first stage.
void Pipeline::add_modifier(ParameterKey key, const StageConstructor& constructor) {
    for (const auto& entry : stages_) {
        if (entry.key == key) {
            base::log::warn(kStagesTarget, "Modifier of type {} already exists.", type_name(key));
            return;
        }
    }
    // regular_count takes the first preview-only stage as the end of the regular ones, so a
    // regular stage behind it would never be counted.
    for (const auto& entry : stages_)
        if (entry.preview_only) broken_invariant("regular modifiers must be added before preview-only ones");
    add_stage(key, false, constructor);
    // The chains were built with the old stage list.
    preview_chain_.reset();
    window_chain_.reset();
}

// Tiles get the same order, sizes and origins as the input's, which lets copy_tiles pair them by
// index.
Image Pipeline::intermediate_texture() const {
    auto image = std::make_shared<buffer::InputBuffer>();
    image->size = input_->size;
    image->full_size = input_->full_size;
    image->tile_size = input_->tile_size;
    // A stage writes the whole of its output, and a stage's own input is a whole copy of the image
    // before it: no zeros are needed first.
    for (const auto& tile : input_->tiles)
        image->tiles.push_back({buffer::working_texture(gpu_, tile.width(), tile.height(), true), tile.origin});
    return image;
}

// The returned reference points into stages_ and may dangle once another stage is added.
StageEntry& Pipeline::add_stage(ParameterKey key, bool preview_only, const StageConstructor& constructor) {
    // A stage's input is the very image the stage before it writes, so in the plain case nothing
    // is copied between them.
    Image input = stages_.empty() ? input_ : stages_.back().output;
    Image output;
    if (preview_only) {
        // Preview-only stages alternate between two images: the first and third write image 0, the
        // second and fourth image 1. Each image is made when first needed, and no stage is given
        // the same image to read and write.
        std::size_t p = std::count_if(stages_.begin(), stages_.end(), [](const auto& e) { return e.preview_only; });
        if (preview_textures_.size() <= p % 2) preview_textures_.push_back(intermediate_texture());
        output = preview_textures_[p % 2];
    } else {
        // Eight bytes a pixel, widened to 64 bits before multiplying so that large sizes don't
        // overflow. With the default threshold, 8192 x 6144 comes to exactly 402,653,184 bytes and
        // is already pooled.
        const std::uint64_t bytes = std::uint64_t{image_size_.width} * image_size_.height * 8;
        if (!own_textures_ && bytes >= pool_threshold_) {
            const std::size_t s = stages_.size();
            if (pooled_textures_.size() <= s % 2) pooled_textures_.push_back(intermediate_texture());
            output = pooled_textures_[s % 2];
        } else {
            output = intermediate_texture();
        }
    }
    auto adjustment = constructor(gpu_, input, output);
    // Parameters set before the stage was added are kept; the defaults only fill a gap.
    if (!parameters_.contains(key)) parameters_.emplace(key, adjustment->default_parameters());
    StageEntry entry;
    entry.adjustment = std::move(adjustment);
    entry.constructor = constructor;
    entry.input = input;
    entry.own_input = std::move(input);
    entry.output = std::move(output);
    entry.key = key;
    entry.preview_only = preview_only;
    stages_.push_back(std::move(entry));
    return stages_.back();
}

void Pipeline::set_parameters(ParameterValue value) {
    // The diagnostic form is made only for a log that keeps the line.
    if (base::log::enabled(base::log::Level::trace, kStagesTarget))
        base::log::trace(kStagesTarget, "Updating modifier parameters: {}", value.debug());
    // Taken before the value is moved into the map. A key that no stage uses yet is stored too,
    // and add_stage will find it.
    const ParameterKey key = value.type();
    parameters_.insert_or_assign(key, std::move(value));
}

const ParameterValue* Pipeline::parameters(ParameterKey key) const {
    auto it = parameters_.find(key);
    return it == parameters_.end() ? nullptr : &it->second;
}

// add_stage puts an entry in the map for every key it adds, so a missing one is a broken invariant
// and not a case to handle.
const ParameterValue& Pipeline::current_parameters(const StageEntry& entry) const {
    auto it = parameters_.find(entry.key);
    if (it == parameters_.end()) broken_invariant("no entry found for key");
    return it->second;
}

void Pipeline::set_renders_once() {
    if (!adopt_inputs_) return;
    for (const auto& e : stages_)
        if (e.last_output) return;
    renders_once_ = true;
}

// Tells whether the image named in the output still holds that content. The untouched input is
// checked apart, because contents_ only records images that a render wrote.
bool Pipeline::intact(const Output& output) const {
    if (output.image == input_ && output.revision == input_revision_ && !input_consumed_) return true;
    auto it = contents_.find(output.image.get());
    return it != contents_.end() && it->second == output.revision;
}

Image Pipeline::holder(const Output& output) const {
    if (intact(output)) return output.image;
    if (output.revision == input_revision_ && !input_consumed_) return input_;
    // Where the images of a large photo are shared, a result overwritten where it was written may
    // live on in the input of the stage after it, copied there before that stage ran.
    auto holds = [&](const Image& image) {
        auto it = contents_.find(image.get());
        return it != contents_.end() && it->second == output.revision;
    };
    for (const auto& e : stages_) {
        if (holds(e.input)) return e.input;
        if (holds(e.own_input)) return e.own_input;
    }
    return nullptr;
}

// Without preview-only stages the search ends at the end of the list, and the count is all of
// them.
std::size_t Pipeline::regular_count() const {
    auto it = std::find_if(stages_.begin(), stages_.end(), [](const auto& e) { return e.preview_only; });
    return static_cast<std::size_t>(it - stages_.begin());
}

// The result is a row of false followed by a row of true: once one stage has to run, every stage
// after it does. Withdrawn work is forgotten first, since the comparisons below rely on the
// remembered results.
std::vector<bool> Pipeline::stages_to_run(std::size_t n) {
    forget_withdrawn();
    n = std::min(n, stages_.size());
    std::vector<bool> run(n, false);
    std::uint64_t expected = input_revision_;
    bool clean = true;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& e = stages_[i];
        const ParameterValue& current = current_parameters(e);
        // Two different sets of parameters that both change nothing count as unchanged, so moving
        // between them runs no stage.
        const bool unchanged =
            e.last_parameters && (!e.adjustment->parameters_differ(*e.last_parameters, current) ||
                                  (e.adjustment->is_identity(*e.last_parameters) && e.adjustment->is_identity(current)));
        if (clean && e.last_input_revision == expected && unchanged && e.last_output) {
            // A skipped stage passes on the revision it made last time, which the next stage must
            // have read to be skipped as well.
            expected = e.last_output->revision;
        } else {
            clean = false;
            run[i] = true;
        }
    }
    if (n == 0) return run;
    auto first = std::find(run.begin(), run.end(), true);
    if (first == run.end()) {
        // Everything is current, but a shared image may since have been overwritten.
        if (!holder(*stages_[n - 1].last_output)) {
            run[n - 1] = true;
            first = run.begin() + static_cast<std::ptrdiff_t>(n - 1);
        }
    }
    // The first stage to run needs its input, so walk back until a result still exists somewhere.
    // Take four working stages sharing images A and B, written A, B, A, B: if the third changes,
    // the second's result in B was overwritten by the fourth and the first's in A by the third, so
    // all four run. If only the fourth changes, A still holds the third's result and it runs
    // alone.
    if (first != run.end()) {
        for (std::size_t j = static_cast<std::size_t>(first - run.begin()); j-- > 0;) {
            const auto& out = stages_[j].last_output;
            if (out && holder(*out)) break;
            run[j] = true;
        }
    }
    return run;
}

bool Pipeline::is_up_to_date() {
    auto run = stages_to_run(stages_.size());
    return std::find(run.begin(), run.end(), true) == run.end();
}

// Only records the copies; the caller submits the encoder. Tiles are paired by index and copied at
// the source's size, so both images need the same tiling.
void Pipeline::copy_tiles(gpu::CommandEncoder& encoder, const buffer::InputBuffer& from,
                          const buffer::InputBuffer& to) const {
    const std::size_t count = std::min(from.tiles.size(), to.tiles.size());
    for (std::size_t t = 0; t < count; ++t) {
        const auto& src = from.tiles[t].texture;
        encoder.copy_texture_to_texture({src, 0, {}}, {to.tiles[t].texture, 0, {}}, {src.width(), src.height(), 1});
    }
}

// Stages that needn't run only pass on their last result. The encoder is opened at the first copy,
// so a render that copies nothing creates none.
Output Pipeline::render(bool include_preview_only) {
    const std::size_t n = include_preview_only ? stages_.size() : regular_count();
    std::vector<const ParameterValue*> params(n);
    std::vector<bool> identity(n);
    for (std::size_t i = 0; i < n; ++i) {
        params[i] = &current_parameters(stages_[i]);
        identity[i] = stages_[i].adjustment->is_identity(*params[i]);
    }
    const auto run = stages_to_run(n);

    Output current{input_, input_revision_};
    std::unique_ptr<gpu::CommandEncoder> encoder;
    auto open_encoder = [&]() -> gpu::CommandEncoder& {
        if (!encoder) encoder = std::make_unique<gpu::CommandEncoder>(gpu_.device.create_command_encoder());
        return *encoder;
    };
    auto submit_open = [&] {
        if (encoder) {
            gpu_.queue.submit(encoder->finish());
            encoder.reset();
        }
    };

    if (input_consumed_ && std::find(run.begin(), run.end(), true) != run.end())
        broken_invariant("a pipeline that rendered once was rendered again");
    for (std::size_t i = 0; i < n; ++i) {
        auto& e = stages_[i];
        if (!run[i]) {
            current = *e.last_output;
            // Without a holder the image is stale, but it is not read: stages_to_run only lets a
            // stage be skipped just before a running one, or at the end, if its result is still
            // held.
            if (Image held = holder(current)) current.image = std::move(held);
            continue;
        }
        if (identity[i]) {
            // The stage changes nothing: hand the current result on untouched, unless a working
            // stage comes right after it. Then the result is copied once into this stage's output,
            // the working stage's input, with a revision of its own: a later render of that stage
            // alone finds its input current and copies nothing. A pipeline that adopts inputs
            // lets the working stage read the result where it lies instead.
            const bool before_working = i + 1 < n && !identity[i + 1] && !adopt_inputs_ &&
                                        stages_[i + 1].input == e.output && current.image != e.output;
            e.last_parameters = *params[i];
            e.last_input_revision = current.revision;
            if (!before_working) {
                // The revision is passed on unchanged, so the next stage sees the same input as if
                // this one were absent.
                e.last_output = current;
                continue;
            }
            copy_tiles(open_encoder(), *current.image, *e.output);
            const std::uint64_t revision = next_revision_++;
            contents_[e.output.get()] = revision;
            e.last_output = Output{e.output, revision};
            current = *e.last_output;
            continue;
        }
        if (renders_once_) {
            // Read the result where it lies and write into whichever of the pooled image and the
            // input doesn't hold it. The stage is built at its first apply, so building its
            // adjustment again for these images costs nothing.
            if (pooled_textures_.empty()) pooled_textures_.push_back(intermediate_texture());
            // The first working stage reads the input and writes the pooled image, the second
            // reads that and writes the input, the third writes the pooled image again. e.input is
            // then the current image, so the copying below is skipped.
            Image target = current.image == pooled_textures_[0] ? input_ : pooled_textures_[0];
            if (e.input != current.image || e.output != target) {
                e.adjustment = e.constructor(gpu_, current.image, target);
                e.input = current.image;
                e.output = target;
            }
            // From here on intact and holder no longer accept the input for its old revision.
            if (target == input_) input_consumed_ = true;
        }
        // An input that already holds the current result (copied there by an earlier render) is
        // not copied again.
        auto held = contents_.find(e.input.get());
        const bool input_current = held != contents_.end() && held->second == current.revision;
        if (current.image != e.input && !input_current) {
            if (e.input != e.own_input) {
                // Adopted an image that no longer comes before it: never copy into that one.
                e.adjustment = e.constructor(gpu_, e.own_input, e.output);
                e.input = e.own_input;
            }
            // Never the image it writes (the shared images of a large photo alternate).
            if (adopt_inputs_ && current.image != e.input && current.image != e.output &&
                e.adjustment->adopt_input(current.image)) {
                e.input = current.image;
            } else if (current.image != e.input) {
                // Reached when the stage may not or will not adopt the image. Recording the
                // revision lets a later render skip this copy, and lets holder find the content
                // here after its own image is overwritten.
                copy_tiles(open_encoder(), *current.image, *e.input);
                contents_[e.input.get()] = current.revision;
            }
        }
        // The stage gets the device and not this encoder, so pending copies must reach the queue
        // before its work reads them.
        submit_open();
        base::log::trace(kStagesTarget, "Running stage {}", e.adjustment->name());
        // The analysis depends on the input alone: a change of parameters runs apply without it.
        if (e.last_input_revision != current.revision) e.adjustment->analyse(gpu_);
        e.adjustment->apply(gpu_, *params[i]);
        const std::uint64_t revision = next_revision_++;
        contents_[e.output.get()] = revision;
        e.last_parameters = *params[i];
        e.last_input_revision = current.revision;
        e.last_output = Output{e.output, revision};
        current = *e.last_output;
    }
    submit_open();
    return current;
}

// The histogram is bound even for a known revision, as the same content may now lie in another
// image. The generation only rises when the revision is new.
void Pipeline::refresh_histogram(const Image& output, std::uint64_t revision) {
    histogram_output_ = Output{output, revision};
    if (histogram_) histogram_->bind_output(gpu_, output, revision);
    if (revision == last_output_revision_) return;
    last_output_revision_ = revision;
    ++output_generation_;
}

// Returns whether the result's revision changed. A first render in which every regular stage is an
// identity hands on the input's revision and returns false.
bool Pipeline::update_output() {
    const std::size_t r = regular_count();
    std::uint64_t old = input_revision_;
    if (r > 0 && stages_[r - 1].last_output) old = stages_[r - 1].last_output->revision;
    Output out = render(false);
    refresh_histogram(out.image, out.revision);
    return out.revision != old;
}

void Pipeline::copy_into_input(const buffer::InputBuffer& upload) {
    auto encoder = gpu_.device.create_command_encoder();
    copy_tiles(encoder, upload, *input_);
    gpu_.queue.submit(encoder.finish());
    // The new revision no longer matches what the first stage last read, so the next render runs
    // the whole chain without any stage being reset.
    input_revision_ = next_revision_++;
    cached_image_.reset();
    // Both chains were made from the old input.
    preview_chain_.reset();
    window_chain_.reset();
}

// The size must match the first image's, because the stages' images were made for it. On either
// error the old input and its revision stay as they were.
template <class T>
std::expected<void, PipelineError> Pipeline::replace_input_with(const T& image) {
    if (image.width != image_size_.width || image.height != image_size_.height)
        return std::unexpected(PipelineError::input_size_mismatch({image_size_.width, image_size_.height},
                                                                  {image.width, image.height}));
    // Uploaded with the input's own tile size, so that both split alike and copy_tiles can pair
    // their tiles.
    auto uploaded = buffer::InputBuffer::from_image(gpu_, image, input_->tile_size);
    if (!uploaded) return std::unexpected(PipelineError::input_buffer(uploaded.error()));
    copy_into_input(*uploaded);
    return {};
}

std::expected<void, PipelineError> Pipeline::replace_input(const RgbaImage8& image) { return replace_input_with(image); }
std::expected<void, PipelineError> Pipeline::replace_input(const RgbaImage16& image) {
    return replace_input_with(image);
}

}  // namespace irisel::pipeline
