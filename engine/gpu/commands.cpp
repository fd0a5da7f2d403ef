/*
 * Checks GPU commands on the CPU and appends them as plain structs to the encoder's recording; no
 * Vulkan function is called here. Encoder and passes share one EncoderState, whose in_pass and
 * finished flags decide what may be recorded next: a pass has to end before copies, clears or a
 * further pass are accepted. A check that fails puts its message on the encoder through fail and
 * leaves the command out. The caller hears of it at finish, which then hands back an invalid
 * command buffer and reports to the device.
 */
#include <fmt/format.h>

#include "engine/gpu/formats.hpp"
#include "engine/gpu/label.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/state.hpp"

namespace irisel::gpu {
namespace {


bool same_entry(const BindGroupLayoutEntry& a, const BindGroupLayoutEntry& b) {
    if (a.binding != b.binding || a.visibility != b.visibility) return false;
    // Both entries must fill the same optionals. The checks below rely on it: they test only a
    // before reading through b, which would be undefined for an empty optional.
    if (a.buffer.has_value() != b.buffer.has_value() || a.texture.has_value() != b.texture.has_value() ||
        a.storage_texture.has_value() != b.storage_texture.has_value() || a.sampler.has_value() != b.sampler.has_value())
        return false;
    if (a.buffer && (a.buffer->type != b.buffer->type || a.buffer->has_dynamic_offset != b.buffer->has_dynamic_offset))
        return false;
    if (a.texture && (a.texture->sample_type != b.texture->sample_type ||
                      a.texture->view_dimension != b.texture->view_dimension))
        return false;
    if (a.storage_texture && (a.storage_texture->access != b.storage_texture->access ||
                              a.storage_texture->format != b.storage_texture->format ||
                              a.storage_texture->view_dimension != b.storage_texture->view_dimension))
        return false;
    return true;
}

// Compares by content, so a bind group made from a separate but equal layout object still fits a
// pipeline. Entries are matched by position: bindings 0, 1 against 1, 0 do not fit.
bool compatible(const detail::BindGroupLayoutState& a, const detail::BindGroupLayoutState& b) {
    if (&a == &b) return true;
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i)
        if (!same_entry(a.entries[i], b.entries[i])) return false;
    return true;
}

// Bytes a buffer must hold for a texel copy, or nothing when the layout is invalid.
std::optional<std::uint64_t> required_bytes(const TexelCopyBufferLayout& layout, Extent3d size, TextureFormat format,
                                            bool aligned_rows, std::string& problem) {
    std::uint64_t texel = texel_size(format);
    std::uint64_t row = std::uint64_t{size.width} * texel;
    // Zero rows per image means the images are packed at the copy's own height.
    std::uint32_t rows = layout.rows_per_image ? layout.rows_per_image : size.height;
    if (aligned_rows && layout.bytes_per_row % 256 != 0) {
        problem = fmt::format("bytes per row {} is not a multiple of 256", layout.bytes_per_row);
        return std::nullopt;
    }
    if (layout.bytes_per_row % texel != 0 || layout.offset % texel != 0) {
        problem = "offset or bytes per row not a multiple of the texel size";
        return std::nullopt;
    }
    // The stride matters only from the second row on, so a one-row copy may leave it at zero.
    if ((size.height > 1 || size.depth_or_array_layers > 1) && layout.bytes_per_row < row) {
        problem = fmt::format("bytes per row {} below the row's {} bytes", layout.bytes_per_row, row);
        return std::nullopt;
    }
    if (rows < size.height) {
        problem = "rows per image below the copy's height";
        return std::nullopt;
    }
    // An empty copy touches no texels, yet its offset still has to lie within the buffer, hence
    // the offset as the need.
    if (size.width == 0 || size.height == 0 || size.depth_or_array_layers == 0) return layout.offset;
    std::uint64_t per_row = std::max<std::uint64_t>(layout.bytes_per_row, row);
    // Full images before the last, full rows before the last row, then only the texels of the last
    // row, so trailing padding is not demanded. 100x10x2 texels of 4 bytes with 512 bytes per row
    // and 16 rows per image, offset 0: 512 * 16 + 512 * 9 + 400 = 13200.
    return layout.offset + per_row * rows * (size.depth_or_array_layers - 1) + per_row * (size.height - 1) + row;
}

// Returns an empty string when the region fits, which callers take as success.
std::string texture_region_problem(const detail::TextureState& t, const TexelCopyTexture& c, Extent3d size) {
    if (c.mip_level != 0) return "only mip level 0 exists";
    const auto& s = t.desc.size;
    // The sums are done in 64 bits; in 32 bits an origin of 4294967295 plus a width of 2 would
    // wrap to 1 and pass.
    if (std::uint64_t{c.origin.x} + size.width > s.width || std::uint64_t{c.origin.y} + size.height > s.height ||
        std::uint64_t{c.origin.z} + size.depth_or_array_layers > s.depth_or_array_layers)
        return fmt::format("region ({}, {}, {}) + {}x{}x{} outside texture {} of {}x{}x{}", c.origin.x, c.origin.y,
                           c.origin.z, size.width, size.height, size.depth_or_array_layers, quoted_label(t.label), s.width,
                           s.height, s.depth_or_array_layers);
    return {};
}

// Fills in zero rows per image just as required_bytes does. The two must agree, or the copy would
// cover other bytes than the ones measured against the buffer.
detail::BufferImageCopy region_of(const TexelCopyBufferLayout& layout, const TexelCopyTexture& t, Extent3d size) {
    return {layout.offset, layout.bytes_per_row, layout.rows_per_image ? layout.rows_per_image : size.height,
            t.mip_level, t.origin, size};
}

// The comma runs fail and then yields false. One shared usage bit is enough to pass, so callers
// ask for a single usage per call. The null test comes first because the later ones read the
// buffer.
bool usable(detail::EncoderState& e, const detail::BufferState* b, std::uint32_t usage, const char* what) {
    if (!b) return e.fail(fmt::format("{}: no buffer", what)), false;
    if (!b->valid) return e.fail(fmt::format("{}: buffer {} is invalid", what, quoted_label(b->label))), false;
    if (!(b->usage & usage)) return e.fail(fmt::format("{}: buffer {} lacks the needed usage", what, quoted_label(b->label))), false;
    return true;
}

bool usable(detail::EncoderState& e, const detail::TextureState* t, std::uint32_t usage, const char* what) {
    if (!t) return e.fail(fmt::format("{}: no texture", what)), false;
    if (!t->valid) return e.fail(fmt::format("{}: texture {} is invalid", what, quoted_label(t->label))), false;
    if (!(t->desc.usage & usage))
        return e.fail(fmt::format("{}: texture {} lacks the needed usage", what, quoted_label(t->label))), false;
    return true;
}

bool open(detail::EncoderState& e, const char* what) {
    if (e.finished) return e.fail(fmt::format("{}: the encoder is finished", what)), false;
    if (e.in_pass) return e.fail(fmt::format("{}: a pass is open", what)), false;
    return true;
}

}  // namespace

// The encoder holds the device state, not the owner, so it does not delay the owner's shutdown.
// The label is stored twice because finish replaces the recording after an error and names the
// replacement from the encoder's copy.
CommandEncoder Device::create_command_encoder(const std::string& label) const {
    auto state = std::make_shared<detail::EncoderState>();
    state->device = owner_->state;
    state->label = label;
    state->recording->label = label;
    return CommandEncoder(std::move(state));
}

// Hands back a pass object even on failure, so callers can go on without testing it. The label
// pushed here is popped by ComputePass::end.
ComputePass CommandEncoder::begin_compute_pass(const std::string& label,
                                               const std::optional<PassTimestampWrites>& timestamp_writes) {
    auto pass = std::make_shared<detail::ComputePassState>();
    pass->encoder = state_;
    if (open(*state_, "begin_compute_pass")) {
        state_->in_pass = true;
        state_->recording->commands.push_back(detail::CmdPushLabel{label});
        // begin_timestamps takes pass->end_timestamp as an output; whatever it leaves there is
        // recorded by ComputePass::end.
        if (auto begin = detail::begin_timestamps(*state_, label, timestamp_writes, pass->end_timestamp)) {
            state_->recording->commands.push_back(std::move(*begin));
            state_->device->recorded(RecordedCommand::write_timestamp, label);
        }
    } else {
        // Born ended: its calls then do nothing, and its end cannot clear in_pass for another pass
        // that is still open.
        pass->ended = true;
    }
    return ComputePass(std::move(pass));
}

// Records the clears at once, while the pass object only closes the bracket: ClearPass::end adds
// the end timestamp and the label pop.
ClearPass CommandEncoder::begin_render_pass(const std::string& label,
                                             std::span<const RenderPassColorAttachment> colors) {
    auto& e = *state_;
    const char* what = "begin_render_pass";
    ClearPass pass(state_);
    if (!open(e, what)) return pass;
    // All attachments are checked before anything is recorded, so a bad second attachment does not
    // leave the first one's clear or an unmatched label behind.
    for (const auto& a : colors) {
        const auto& view = a.view.state();
        if (!view || !view->texture) {
            e.fail(fmt::format("{}: a colour attachment has no view", what));
            return pass;
        }
        if (!usable(e, view->texture.get(), TextureUsage::render_attachment, what)) return pass;
    }
    e.in_pass = true;
    e.recording->commands.push_back(detail::CmdPushLabel{label});
    std::optional<detail::CmdWriteTimestamp> end;
    if (auto begin = detail::begin_timestamps(e, label, std::nullopt, end)) {
        e.recording->commands.push_back(std::move(*begin));
        e.device->recorded(RecordedCommand::write_timestamp, label);
    }
    if (end) pass.end_timestamp(end->set, end->index);
    // Without draws the pass amounts to its load operations: clearing every attachment.
    for (const auto& a : colors) {
        const auto& view = a.view.state();
        detail::CmdClearTexture clear{view->texture, {}, view->base_layer, view->layer_count};
        const double c[4] = {a.clear_value.r, a.clear_value.g, a.clear_value.b, a.clear_value.a};
        for (int i = 0; i < 4; ++i) clear.color.float32[i] = static_cast<float>(c[i]);
        e.recording->commands.push_back(std::move(clear));
    }
    return pass;
}

void ClearPass::end() {
    if (ended_) return;
    ended_ = true;
    // Not set when begin_render_pass refused an attachment; no label was pushed then, so none may
    // be popped.
    if (!encoder_->in_pass) return;
    encoder_->in_pass = false;
    // The end timestamp goes before the pop so that it still lies inside the labelled group.
    if (end_set_) {
        encoder_->recording->commands.push_back(detail::CmdWriteTimestamp{end_set_, end_index_});
        encoder_->device->recorded(RecordedCommand::write_timestamp, {});
    }
    encoder_->recording->commands.push_back(detail::CmdPopLabel{});
}

void CommandEncoder::copy_buffer_to_buffer(const Buffer& src, std::uint64_t src_offset, const Buffer& dst,
                                           std::uint64_t dst_offset, std::uint64_t size) {
    auto& e = *state_;
    const char* what = "copy_buffer_to_buffer";
    if (!open(e, what) || !usable(e, src.state().get(), BufferUsage::copy_src, what) ||
        !usable(e, dst.state().get(), BufferUsage::copy_dst, what))
        return;
    if (src == dst) return e.fail(fmt::format("{}: source and destination are the same buffer", what));
    if (size % 4 || src_offset % 4 || dst_offset % 4)
        return e.fail(fmt::format("{}: offsets and size must be multiples of 4", what));
    // Offsets are compared first so the subtractions cannot wrap. In a buffer of 256 bytes, offset
    // 192 leaves 64, and a size of 128 is refused.
    if (src_offset > src.size() || size > src.size() - src_offset || dst_offset > dst.size() ||
        size > dst.size() - dst_offset)
        return e.fail(fmt::format("{}: {} bytes don't fit the buffers", what, size));
    // An empty copy is still validated but not recorded, since Vulkan forbids a copy region of
    // size zero.
    if (size == 0) return;
    e.recording->commands.push_back(detail::CmdCopyBufferToBuffer{src.state(), src_offset, dst.state(), dst_offset, size});
}

void CommandEncoder::copy_buffer_to_texture(const Buffer& src, const TexelCopyBufferLayout& layout,
                                            const TexelCopyTexture& dst, Extent3d size) {
    auto& e = *state_;
    const char* what = "copy_buffer_to_texture";
    if (!open(e, what) || !usable(e, src.state().get(), BufferUsage::copy_src, what) ||
        !usable(e, dst.texture.state().get(), TextureUsage::copy_dst, what))
        return;
    std::string problem = texture_region_problem(*dst.texture.state(), dst, size);
    // problem carries whichever message came first: with a bad region, required_bytes is skipped
    // and needed stays empty, so one test below covers both.
    auto needed = problem.empty() ? required_bytes(layout, size, dst.texture.format(), true, problem) : std::nullopt;
    if (!needed) return e.fail(fmt::format("{}: {}", what, problem));
    if (*needed > src.size())
        return e.fail(fmt::format("{}: buffer {} holds {} bytes, the copy needs {}", what, quoted_label(src.label()),
                                  src.size(), *needed));
    if (size.width == 0 || size.height == 0 || size.depth_or_array_layers == 0) return;
    e.recording->commands.push_back(
        detail::CmdCopyBufferToTexture{src.state(), dst.texture.state(), region_of(layout, dst, size)});
}

void CommandEncoder::copy_texture_to_buffer(const TexelCopyTexture& src, const Buffer& dst,
                                            const TexelCopyBufferLayout& layout, Extent3d size) {
    auto& e = *state_;
    const char* what = "copy_texture_to_buffer";
    if (!open(e, what) || !usable(e, src.texture.state().get(), TextureUsage::copy_src, what) ||
        !usable(e, dst.state().get(), BufferUsage::copy_dst, what))
        return;
    std::string problem = texture_region_problem(*src.texture.state(), src, size);
    auto needed = problem.empty() ? required_bytes(layout, size, src.texture.format(), true, problem) : std::nullopt;
    if (!needed) return e.fail(fmt::format("{}: {}", what, problem));
    if (*needed > dst.size())
        return e.fail(fmt::format("{}: buffer {} holds {} bytes, the copy needs {}", what, quoted_label(dst.label()),
                                  dst.size(), *needed));
    if (size.width == 0 || size.height == 0 || size.depth_or_array_layers == 0) return;
    e.recording->commands.push_back(
        detail::CmdCopyTextureToBuffer{src.texture.state(), dst.state(), region_of(layout, src, size)});
}

void CommandEncoder::copy_texture_to_texture(const TexelCopyTexture& src, const TexelCopyTexture& dst, Extent3d size) {
    auto& e = *state_;
    const char* what = "copy_texture_to_texture";
    if (!open(e, what) || !usable(e, src.texture.state().get(), TextureUsage::copy_src, what) ||
        !usable(e, dst.texture.state().get(), TextureUsage::copy_dst, what))
        return;
    // Refused for the whole texture, even between different layers of it.
    if (src.texture == dst.texture) return e.fail(fmt::format("{}: source and destination are the same texture", what));
    if (src.texture.format() != dst.texture.format())
        return e.fail(fmt::format("{}: formats {} and {} differ", what, format_name(src.texture.format()),
                                  format_name(dst.texture.format())));
    std::string problem = texture_region_problem(*src.texture.state(), src, size);
    if (problem.empty()) problem = texture_region_problem(*dst.texture.state(), dst, size);
    if (!problem.empty()) return e.fail(fmt::format("{}: {}", what, problem));
    if (size.width == 0 || size.height == 0 || size.depth_or_array_layers == 0) return;
    e.recording->commands.push_back(detail::CmdCopyTextureToTexture{src.texture.state(), src.mip_level, src.origin,
                                                                    dst.texture.state(), dst.mip_level, dst.origin, size});
    e.device->recorded(RecordedCommand::copy_texture_to_texture, dst.texture.label());
}

void CommandEncoder::clear_buffer(const Buffer& buffer, std::uint64_t offset, std::optional<std::uint64_t> size) {
    auto& e = *state_;
    const char* what = "clear_buffer";
    if (!open(e, what) || !usable(e, buffer.state().get(), BufferUsage::copy_dst, what)) return;
    // Without a size, the rest from offset is cleared. An offset past the end gives 0 here instead
    // of a wrapped difference and is caught by the range check: with 64 bytes and offset 80, n is
    // 0 and 80 > 64 fails.
    std::uint64_t n = size.value_or(offset <= buffer.size() ? buffer.size() - offset : 0);
    if (offset % 4 || n % 4) return e.fail(fmt::format("{}: offset and size must be multiples of 4", what));
    if (offset > buffer.size() || n > buffer.size() - offset)
        return e.fail(fmt::format("{}: range outside buffer {}", what, quoted_label(buffer.label())));
    if (n == 0) return;
    e.recording->commands.push_back(detail::CmdClearBuffer{buffer.state(), offset, n});
}

CommandBuffer CommandEncoder::finish() {
    auto& e = *state_;
    if (e.in_pass) e.fail("finish: a pass is still open");
    if (e.finished) e.fail("finish: the encoder was finished already");
    e.finished = true;
    auto result = e.recording;
    // One error drops the commands recorded so far as a whole; the replacement starts out fresh
    // and is marked invalid.
    if (e.error) {
        result = std::make_shared<detail::CommandBufferState>();
        result->label = e.label;
        result->valid = false;
        e.device->report(ErrorType::validation, fmt::format("command encoder {}: {}", quoted_label(e.label), *e.error));
    }
    // The list given out must not change any more, so later writes through the encoder or a pass
    // land in a new one.
    e.recording = std::make_shared<detail::CommandBufferState>();
    return CommandBuffer(std::move(result));
}

// An invalid pipeline leaves the former one set, but the encoder has failed by then and finish
// yields no usable buffer.
void ComputePass::set_pipeline(const ComputePipeline& pipeline) {
    if (state_->ended) return;
    if (!pipeline.state() || !pipeline.state()->valid) {
        state_->encoder->fail("set_pipeline: the pipeline is invalid");
        return;
    }
    state_->pipeline = pipeline.state();
}

void ComputePass::set_bind_group(std::uint32_t index, const BindGroup& group, std::span<const std::uint32_t> offsets) {
    if (state_->ended) return;
    auto& e = *state_->encoder;
    auto& g = group.state();
    if (!g || !g->valid) return e.fail(fmt::format("set_bind_group {}: the bind group is invalid", index));
    if (offsets.size() != g->dynamic.size())
        return e.fail(fmt::format("set_bind_group {}: {} dynamic offsets for {} dynamic bindings of {}", index,
                                  offsets.size(), g->dynamic.size(), quoted_label(g->label)));
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const auto& d = g->dynamic[i];
        if (offsets[i] % 256 != 0)
            return e.fail(fmt::format("set_bind_group {}: dynamic offset {} is not a multiple of 256", index, offsets[i]));
        // d.offset is the binding's own start and the dynamic offset is added to it. Start 0,
        // offset 256 and size 64 reach 320, too far for a buffer of 300 bytes.
        if (d.offset + offsets[i] + d.size > d.buffer_size)
            return e.fail(fmt::format("set_bind_group {}: dynamic offset {} reaches beyond the buffer of {}", index,
                                      offsets[i], quoted_label(g->label)));
    }
    // Setting index 2 first makes room for 0 and 1 as well; they stay empty, and dispatch reports
    // them if the pipeline needs them.
    if (state_->groups.size() <= index) state_->groups.resize(index + 1);
    // The offsets are copied because the span points into the caller's memory.
    state_->groups[index] = {g, std::vector<std::uint32_t>(offsets.begin(), offsets.end())};
}

void ComputePass::dispatch_workgroups(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    if (state_->ended) return;
    auto& e = *state_->encoder;
    auto& p = state_->pipeline;
    if (!p) return e.fail("dispatch: no pipeline set");
    const auto& layouts = p->layout->groups;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (i >= state_->groups.size() || !state_->groups[i].group)
            return e.fail(fmt::format("dispatch with pipeline {}: bind group {} not set", quoted_label(p->label), i));
        if (!compatible(*state_->groups[i].group->layout, *layouts[i]))
            return e.fail(fmt::format("dispatch with pipeline {}: bind group {} ({}) doesn't fit the layout",
                                      quoted_label(p->label), i, quoted_label(state_->groups[i].group->label)));
    }
    auto max = e.device->vk_limits.maxComputeWorkGroupCount;
    if (x > max[0] || y > max[1] || z > max[2])
        return e.fail(fmt::format("dispatch of {}x{}x{} workgroups beyond the device's limits", x, y, z));
    // A zero count is valid and does no work, but missing or unfitting groups are still reported
    // first.
    if (x == 0 || y == 0 || z == 0) return;
    // A snapshot, so later set_bind_group calls do not alter this dispatch. Groups beyond the
    // pipeline's layout are left out: with two layouts and three groups bound, 0 and 1 are
    // recorded. The loop above made sure that many are bound.
    std::vector<detail::BoundGroup> groups(state_->groups.begin(), state_->groups.begin() + layouts.size());
    e.recording->commands.push_back(detail::CmdDispatch{p, std::move(groups), x, y, z});
    e.device->recorded(RecordedCommand::dispatch, p->label);
}

// Takes effect once; ended also stops later set and dispatch calls. Clearing in_pass lets the
// encoder accept commands again.
void ComputePass::end() {
    if (state_->ended) return;
    state_->ended = true;
    state_->encoder->in_pass = false;
    if (state_->end_timestamp) {
        state_->encoder->recording->commands.push_back(std::move(*state_->end_timestamp));
        state_->encoder->device->recorded(RecordedCommand::write_timestamp, {});
    }
    state_->encoder->recording->commands.push_back(detail::CmdPopLabel{});
}

}  // namespace irisel::gpu
