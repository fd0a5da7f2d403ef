/*
 * Decoded photos become finished thumbnails here, on one thread that owns the GPU context. The
 * loop takes a message from the decoded queue, renders it through a pipeline kept for its size,
 * files the small picture in the disk cache and reports the job to the shared Thumbnails, with no
 * picture when something failed. Pipelines are reused between photos of one size and dropped when
 * the work runs out. A receive that gives no message without having timed out ends the loop.
 */
#include "app/library/thumbnails/gpu_worker.hpp"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include "app/library/thumbnails/area_reduce.hpp"
#include "app/library/thumbnails/cache.hpp"
#include "app/library/thumbnails/cache_jpeg.hpp"
#include "app/library/thumbnails/edited_mark.hpp"
#include "app/library/thumbnails/masked_stage.hpp"
#include "app/library/thumbnails/qt_image.hpp"
#include "base/allocator.hpp"
#include "base/duration_text.hpp"
#include "base/log.hpp"
#include "records/edit/crop/extract.hpp"
#include "core/masks/replay_paint.hpp"
#include "core/photo/standard_stages.hpp"
#include "core/look/stage_parameters.hpp"
#include "engine/buffer/input_buffer.hpp"
#include "engine/shaders/mask_layer.hpp"

namespace vantrel::library::thumbnails::workers {
namespace {

using Clock = std::chrono::steady_clock;
using irisel::pipeline::Pipeline;

std::string chain_text(const base::Error& error) { return error.full(); }

// Waits out a pause, which may move on meanwhile; a stop cuts it short.
void wait_for_pause(const Thumbnails& thumbnails) {
    // The deadline is read anew on each round and a sleep lasts at most 50 ms, so a moved pause or
    // a stop is noticed soon: a pause ending in 120 ms takes sleeps of about 50, 50 and 20 ms.
    for (;;) {
        const auto remaining = thumbnails.pause_until() - Clock::now();
        if (remaining <= Clock::duration::zero() || thumbnails.stopping.load()) return;
        std::this_thread::sleep_for(std::min<Clock::duration>(remaining, std::chrono::milliseconds(50)));
    }
}

irisel::RgbaImage8 reduced_to(const irisel::RgbaImage8& image, std::uint32_t bound) {
    const auto [w, h] = fitted_size(image.width, image.height, bound);
    return area_reduce(image, w, h);
}

}  // namespace

// When the request fails the context stays empty but the worker lives on: handle then finishes
// jobs without a picture, and warm_up and rest return at once.
GpuWorker::GpuWorker(const GpuRequest& request) {
    auto handles = request ? request() : irisel::request_gpu();
    if (!handles) {
        base::log::error(workers_target, "No GPU for thumbnails: {}", chain_text(handles.error().error()));
        return;
    }
    handles_ = std::move(*handles);
    context_.emplace(handles_->adapter, handles_->device, handles_->queue);
}

GpuWorker::~GpuWorker() {
    // The pipelines are let go before the poll, so that the device can deal with their release
    // there.
    slots_.clear();
    if (context_) context_->device.poll(true);
}

// The slots run from least to most recently used. A match moves to the back and takes the new
// pixels as its input; otherwise a pipeline is built, and the front slot is evicted when all are
// taken. The slot keeps ownership: the returned pointer holds only until that slot is evicted or
// cleared.
std::expected<Pipeline*, base::Error> GpuWorker::pipeline_for(const ThumbnailSource& source, bool masked) {
    const auto [width, height] = source.size();
    const auto match = std::find_if(slots_.begin(), slots_.end(), [&](const PipelineSlot& s) {
        // The mask stage is added only when a pipeline is built, so it is part of the match; a
        // photo without masks never gets a pipeline that has the stage.
        return s.width == width && s.height == height && s.masked == masked;
    });
    if (match != slots_.end()) {
        // With slots A, B, C and a match on A the order becomes B, C, A, which leaves B as the
        // next to be evicted.
        std::rotate(match, match + 1, slots_.end());
        Pipeline& pipeline = *slots_.back().pipeline;
        const auto loaded = std::visit(
            [&](const auto& pixels) -> std::expected<void, base::Error> {
                using T = std::decay_t<decltype(pixels)>;
                if constexpr (std::is_same_v<T, irisel::RgbaImageF32>) {
                    // For float pixels the sizes are compared here before the copy, and a mismatch
                    // is returned as an error; for the other kind replace_input reports its own.
                    const auto size = pipeline.image_size();
                    if (size.width != pixels.width || size.height != pixels.height)
                        return std::unexpected(irisel::pipeline::PipelineError::input_size_mismatch(
                                                   {size.width, size.height}, {pixels.width, pixels.height})
                                                   .error());
                    pipeline.copy_into_input(irisel::buffer::InputBuffer::upload_linear(*context_, pixels));
                    return {};
                } else {
                    auto replaced = pipeline.replace_input(pixels);
                    if (!replaced) return std::unexpected(replaced.error().error());
                    return {};
                }
            },
            source.pixels);
        if (!loaded) return std::unexpected(loaded.error());
        return &pipeline;
    }

    auto built = std::visit(
        [&](const auto& pixels) -> std::expected<Pipeline, base::Error> {
            using T = std::decay_t<decltype(pixels)>;
            if constexpr (std::is_same_v<T, irisel::RgbaImageF32>) {
                auto input = irisel::buffer::InputBuffer::upload_linear(*context_, pixels);
                return Pipeline(*context_, std::make_shared<irisel::buffer::InputBuffer>(std::move(input)));
            } else {
                auto made = Pipeline::from_image(*context_, pixels);
                if (!made) return std::unexpected(made.error().error());
                return std::move(*made);
            }
        },
        source.pixels);
    // A failed build returns before the slots are touched, so no working pipeline is evicted for
    // it.
    if (!built) return std::unexpected(built.error());
    auto pipeline = std::make_unique<Pipeline>(std::move(*built));
    vantrel_core::photo::add_standard_stages(*pipeline);
    if (masked) pipeline->add_modifier(irisel::pipeline::key_of<irisel::shaders::MaskParameters>(), masked_adjustments_stage());
    if (slots_.size() >= pipeline_slots) slots_.erase(slots_.begin());
    slots_.push_back(PipelineSlot{width, height, masked, std::move(pipeline)});
    ++built_;
    return slots_.back().pipeline.get();
}

void GpuWorker::handle(Thumbnails& thumbnails, DecodedThumbnail message) {
    wait_for_pause(thumbnails);
    // Read after the pause, so that settings changed during it count; the key and the picture are
    // both made from this copy.
    const RenderConfig config = thumbnails.render_config();
    const auto presets = thumbnails.presets();
    const auto start = Clock::now();
    // Taken before parts of the message are moved out, since each way out of this method reports
    // the job.
    const ThumbnailJob job = message.job();
    auto finish = [&](std::optional<QImage> image, bool large, bool edited) {
        thumbnails.finish_job(job, std::move(image), large, edited);
    };

    if (!message.source) {
        const base::Error& error = message.source.error();
        if (!error.find_kind(photo_library_kind)) base::log::warn(workers_target, "{}", chain_text(error));
        finish(std::nullopt, false, false);
        return;
    }
    ThumbnailSource& source = *message.source;
    const vantrel_core::edit::Edit* edit = source.edit ? &*source.edit : nullptr;
    // Worked out ahead of rendering, so that the edited mark is reported even when there is no GPU
    // or no pipeline and the picture is missing.
    const bool edited = shows_as_edited(source.edit);
    // Keyed by the file the decode read, not by what the file is now; the decode worker's key
    // is that key while the settings are those it was made from.
    const auto settings = thumbnail_cache::key_settings(thumbnails, config);
    std::optional<std::string> key;
    // The ready key is used only while its settings equal the present ones; otherwise a new one is
    // made from the identity taken at the read. Without that identity the key stays empty, and the
    // picture is delivered but not filed.
    if (message.key && message.read_as && message.key->settings == settings) key = std::move(message.key->key);
    else if (message.read_as) key = thumbnail_cache::key(thumbnails, message.path, *message.read_as, settings, edit);
    if (!context_) {
        finish(std::nullopt, false, edited);
        return;
    }

    const auto [width, height] = source.size();
    vantrel_core::look::LookContext looks{thumbnails.film_luts, *presets, config.default_look};
    const auto facts = source.facts();
    auto parameters = edit ? vantrel_core::look::look_parameters(facts, *edit, looks, width, height, source.long_side)
                           : vantrel_core::look::thumbnail_parameters(facts, looks, width, height, source.long_side);
    const bool masked = edit && !edit->masks.empty();
    auto chosen = pipeline_for(source, masked);
    if (!chosen) {
        finish(std::nullopt, false, edited);
        return;
    }
    Pipeline& pipeline = **chosen;
    // A reused pipeline was last set up for another photo, so the parameters are set again before
    // each render.
    vantrel_core::look::set_edit_parameters(std::move(parameters), pipeline);

    std::optional<vantrel_core::edit::Crop> crop;
    if (edit) {
        if (masked) pipeline.set_parameters(vantrel_core::edit::masks::replay_paint(width, height, edit->masks));
        // The crop may have been measured in other pixels than this source has, so it is brought
        // to the source's size first. One that covers the whole image is dropped, which allows the
        // direct render below.
        auto rescaled = edit->crop.rescaled(width, height);
        if (!rescaled.is_identity()) crop = std::move(rescaled);
    }

    irisel::RgbaImage8 thumbnail;
    std::optional<irisel::RgbaImage8> large;
    if (!crop) {
        thumbnail = pipeline.render_fitting(thumbnail_size, thumbnail_size, config.export_space, config.display_space);
        if (message.large) large = pipeline.render_fitting(large_size, large_size, config.export_space, config.display_space);
    } else {
        // With a crop the whole picture is rendered at the source's size, cut, and only then
        // reduced. Cutting an already fitted thumbnail would lose detail: a crop a quarter as wide
        // as the photo would keep only a quarter of the thumbnail's pixels across.
        auto whole = pipeline.render_fitting(width, height, config.export_space, config.display_space);
        auto cut = vantrel_core::edit::crop::extract(
            *crop, vantrel_core::image::Image::rgba8(whole.width, whole.height, std::move(whole.samples)));
        // The samples are taken out as RGBA bytes below, so another layout has to be converted
        // first.
        if (cut.layout != vantrel_core::image::Layout::Rgba8) cut = vantrel_core::image::to_rgba8(cut);
        const irisel::RgbaImage8 cropped(cut.width, cut.height, std::move(cut.as<std::uint8_t>()));
        thumbnail = reduced_to(cropped, thumbnail_size);
        if (message.large) large = reduced_to(cropped, large_size);
    }

    base::log::debug(workers_target, "Rendered thumbnail {} in {}", message.path.string(),
                     base::duration_text(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start)));
    // A limit of 0 skips both the encoding and the write. This comes before finish because
    // to_qimage takes over the thumbnail's samples there.
    if (key && thumbnails.cache && thumbnails.cache->limit.load() != 0)
        if (const auto bytes = encode_cache_jpeg(thumbnail)) thumbnail_cache::store(*thumbnails.cache, *key, *bytes);
    const bool large_stored = large.has_value();
    // Handed over before finish reports it, so that the large picture is in place once the job
    // counts as done.
    if (large) thumbnails.store_large(message.path, to_qimage(std::move(*large)));
    finish(to_qimage(std::move(thumbnail)), large_stored, edited);
}

// An 8 × 8 picture goes through the standard stages in a pipeline that is then thrown away, so
// that what the context sets up on first use is ready for the first photo. It takes no slot, and a
// failure is passed over silently.
void GpuWorker::warm_up() {
    if (!context_) return;
    const irisel::RgbaImage8 pixels(8, 8);
    auto made = Pipeline::from_image(*context_, pixels);
    if (!made) return;
    vantrel_core::photo::add_standard_stages(*made);
    ThumbnailSource source;
    source.pixels = pixels;
    source.long_side = 8;
    const vantrel_core::look::LookContext looks{std::make_shared<vantrel_core::look::film::FilmLuts>(),
                                                vantrel_core::look::presets::builtin_presets(), {}};
    vantrel_core::look::set_edit_parameters(vantrel_core::look::thumbnail_parameters(source.facts(), looks, 8, 8, 8), *made);
    made->render_fitting(8, 8, irisel::OutputSpace::srgb, irisel::OutputSpace::srgb);
}

void GpuWorker::rest() {
    if (!context_) return;
    // Pipelines still held would keep their device memory in use, so they go before the unused
    // memory is released. The next photo builds its pipeline anew.
    slots_.clear();
    context_->device.poll(true);
    // Read after the pipelines are gone, so the logged figure covers only the release call that
    // follows; the shift by 20 turns bytes into MiB.
    const std::uint64_t held = context_->device.allocated_memory();
    context_->device.release_unused_memory();
    // What the pipelines' work left freed in the heap goes too: a few milliseconds, off the UI thread.
    base::give_back_freed_memory();
    base::log::debug(workers_target, "Thumbnail GPU thread idle: {} MiB of device memory given back",
                     (held - context_->device.allocated_memory()) >> 20);
}

void run_gpu_worker(Thumbnails& thumbnails, const GpuRequest& request) {
    GpuWorker worker(request);
    // While the first folder is still being read.
    worker.warm_up();
    // Rests only after work: what the warm-up left is what the first thumbnail needs.
    bool rested = true;
    for (;;) {
        // Once no photo is being made or waits to be, nothing more comes until the folder or the
        // view changes; a pause or a photo being loaded holds work back, which the timeout covers.
        if (!rested && !thumbnails.work_left()) {
            worker.rest();
            rested = true;
        }
        bool timed_out = false;
        // A rested worker has nothing to give back and waits without a limit; otherwise the wait
        // ends after idle_rest. The time-out is tested before the message, because an empty
        // message alone means the end of the loop.
        auto message = rested ? thumbnails.decoded_tx.recv() : thumbnails.decoded_tx.recv_for(idle_rest, timed_out);
        if (timed_out) {
            worker.rest();
            rested = true;
            continue;
        }
        if (!message) break;
        rested = false;
        // The message is moved into handle, so the job is taken first for the handler below, which
        // needs it to report the failure.
        const ThumbnailJob job = message->job();
        // Running out of memory fails this thumbnail, not the program.
        try {
            worker.handle(thumbnails, std::move(*message));
        } catch (const std::bad_alloc&) {
            base::log::warn(workers_target, "Thumbnail of {}: out of memory", job.path.string());
            thumbnails.finish_job(job, std::nullopt, false, false);
        }
    }
}

void gpu_thread_entry(std::shared_ptr<Thumbnails> thumbnails, GpuRequest request) {
    // The worker lives inside this call, so its pipelines and context are gone before the thread
    // gives up its share of Thumbnails, which may be the last one.
    run_gpu_worker(*thumbnails, request);
    thumbnails.reset();
}

}  // namespace vantrel::library::thumbnails::workers
