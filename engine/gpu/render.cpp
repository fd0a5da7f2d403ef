// Render pipelines and render passes: dynamic rendering into one colour attachment, images kept
// in the GENERAL layout like everything else of this layer.
#include <fmt/format.h>

#include "engine/gpu/formats.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/state.hpp"

namespace irisel::gpu {

namespace detail {
// The pipeline handle stays null when creation was refused or failed, so it is tested first. The
// device handle is read through `device`, so that state must still exist at this point.
RenderPipelineState::~RenderPipelineState() {
    if (pipeline) vkDestroyPipeline(device->device, pipeline, nullptr);
}
}  // namespace detail

namespace {

// Maps to the signed float formats of two, three or four 32-bit components, which take 8, 12 and
// 16 bytes of a vertex. A value outside the enumeration falls through to VK_FORMAT_UNDEFINED.
VkFormat vertex_format(VertexFormat f) {
    switch (f) {
        case VertexFormat::float32x2: return VK_FORMAT_R32G32_SFLOAT;
        case VertexFormat::float32x3: return VK_FORMAT_R32G32B32_SFLOAT;
        case VertexFormat::float32x4: return VK_FORMAT_R32G32B32A32_SFLOAT;
    }
    return VK_FORMAT_UNDEFINED;
}

VkBlendFactor blend_factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::zero: return VK_BLEND_FACTOR_ZERO;
        case BlendFactor::one: return VK_BLEND_FACTOR_ONE;
        case BlendFactor::src_alpha: return VK_BLEND_FACTOR_SRC_ALPHA;
        case BlendFactor::one_minus_src_alpha: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    }
    return VK_BLEND_FACTOR_ZERO;
}

// Every operation other than max becomes an addition. Vulkan ignores the blend factors for max, so
// they matter only for additive blending.
VkBlendOp blend_op(BlendOperation op) { return op == BlendOperation::max ? VK_BLEND_OP_MAX : VK_BLEND_OP_ADD; }

}  // namespace

// Always returns an object. Errors go to the device's report functions and leave the state marked
// invalid, which set_pipeline later refuses. The Vulkan structures below point at one another and
// at local arrays, so all of them must stay alive and unmoved until vkCreateGraphicsPipelines
// returns.
RenderPipeline Device::create_render_pipeline(const RenderPipelineDescriptor& d) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::RenderPipelineState>();
    state->device = dev;
    state->label = d.label;
    state->layout = d.layout.state();
    // draw() reads this count to decide how many vertex buffer slots must be filled, so it has to
    // match the bindings built below.
    state->vertex_buffers = static_cast<std::uint32_t>(d.buffers.size());
    state->format = d.target.format;
    // Shared exit for descriptor errors found before any Vulkan call: it marks the state, reports
    // the reason under the pipeline's label and still hands back a usable handle object.
    auto invalid = [&](std::string why) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_render_pipeline \"{}\": {}", d.label, why));
        return RenderPipeline(state);
    };
    // Both checks come before the module and layout handles are read further down, because those
    // reads go straight through the state pointers.
    if (!d.vertex.valid() || !d.fragment.valid()) return invalid("a shader module is invalid");
    if (!state->layout || !state->layout->valid) return invalid("the pipeline layout is invalid");

    VkPipelineShaderStageCreateInfo stages[2] = {{VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO},
                                                 {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO}};
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = d.vertex.state()->module;
    stages[0].pName = "main";
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = d.fragment.state()->module;
    stages[1].pName = "main";

    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
    // The position in d.buffers is used as the Vulkan binding number, and it is also the slot
    // given to set_vertex_buffer. The attributes of all buffers go into one flat list, each naming
    // its binding. For example, a buffer with stride 20 may hold a float32x3 at offset 0 and a
    // float32x2 at offset 12.
    for (std::uint32_t i = 0; i < d.buffers.size(); ++i) {
        const auto& b = d.buffers[i];
        bindings.push_back({i, static_cast<std::uint32_t>(b.array_stride),
                            b.step_mode == VertexStepMode::instance ? VK_VERTEX_INPUT_RATE_INSTANCE
                                                                    : VK_VERTEX_INPUT_RATE_VERTEX});
        for (const auto& a : b.attributes)
            attributes.push_back({a.location, i, vertex_format(a.format), static_cast<std::uint32_t>(a.offset)});
    }
    VkPipelineVertexInputStateCreateInfo vertex_input{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
    vertex_input.vertexBindingDescriptionCount = static_cast<std::uint32_t>(bindings.size());
    vertex_input.pVertexBindingDescriptions = bindings.data();
    vertex_input.vertexAttributeDescriptionCount = static_cast<std::uint32_t>(attributes.size());
    vertex_input.pVertexAttributeDescriptions = attributes.data();

    VkPipelineInputAssemblyStateCreateInfo assembly{VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
    assembly.topology = d.topology == PrimitiveTopology::triangle_strip ? VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP
                                                                        : VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    // Only the counts are given here. The rectangles are declared dynamic below, so one pipeline
    // works for any attachment size and each draw carries its own viewport and scissor.
    VkPipelineViewportStateCreateInfo viewport{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    VkPipelineRasterizationStateCreateInfo raster{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    // With culling off, both windings of a triangle are drawn.
    raster.cullMode = VK_CULL_MODE_NONE;
    raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    raster.lineWidth = 1.0f;
    VkPipelineMultisampleStateCreateInfo multisample{VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;

    // Zero initialisation leaves blending disabled, so without d.target.blend the fragment output
    // replaces the attachment's value in the channels the write mask allows.
    VkPipelineColorBlendAttachmentState blend{};
    blend.colorWriteMask = d.target.write_mask & ColorWrite::all;  // same bit order as Vulkan's
    if (d.target.blend) {
        const auto& b = *d.target.blend;
        blend.blendEnable = VK_TRUE;
        blend.srcColorBlendFactor = blend_factor(b.color.src_factor);
        blend.dstColorBlendFactor = blend_factor(b.color.dst_factor);
        blend.colorBlendOp = blend_op(b.color.operation);
        blend.srcAlphaBlendFactor = blend_factor(b.alpha.src_factor);
        blend.dstAlphaBlendFactor = blend_factor(b.alpha.dst_factor);
        blend.alphaBlendOp = blend_op(b.alpha.operation);
    }
    VkPipelineColorBlendStateCreateInfo color_blend{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
    color_blend.attachmentCount = 1;
    color_blend.pAttachments = &blend;
    VkDynamicState dynamic_states[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    VkPipelineDynamicStateCreateInfo dynamic{VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
    dynamic.dynamicStateCount = 2;
    dynamic.pDynamicStates = dynamic_states;
    const VkFormat format = vk_format(d.target.format);
    // Dynamic rendering has no render pass object to take the attachment format from, so it is
    // chained to the create info through pNext. This ties the pipeline to one format, which is why
    // set_pipeline compares formats.
    VkPipelineRenderingCreateInfo rendering{VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO};
    rendering.colorAttachmentCount = 1;
    rendering.pColorAttachmentFormats = &format;

    VkGraphicsPipelineCreateInfo info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO, &rendering};
    info.stageCount = 2;
    info.pStages = stages;
    info.pVertexInputState = &vertex_input;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pColorBlendState = &color_blend;
    info.pDynamicState = &dynamic;
    info.layout = state->layout->layout;
    VkResult result = vkCreateGraphicsPipelines(dev->device, VK_NULL_HANDLE, 1, &info, nullptr, &state->pipeline);
    // A failure here comes from the driver rather than the descriptor, so it is reported with its
    // VkResult.
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_render_pipeline \"{}\"", d.label));
        return RenderPipeline(state);
    }
    dev->name_object(VK_OBJECT_TYPE_PIPELINE, reinterpret_cast<std::uint64_t>(state->pipeline), d.label);
    return RenderPipeline(std::move(state));
}

// Opens a pass on the encoder. Draws gather in the pass state and reach the encoder's command list
// only when end() runs.
RenderPass CommandEncoder::begin_render_pass(const RenderPassDescriptor& d) {
    auto pass = std::make_shared<detail::RenderPassState>();
    pass->encoder = state_;
    auto& e = *state_;
    // A refused pass is born ended, so all its methods return at once and never touch the missing
    // view. The encoder's in_pass flag is left alone: if another pass is open, calling end() on
    // the refused one can't close it.
    auto refuse = [&](std::string why) {
        e.fail(fmt::format("begin_render_pass \"{}\": {}", d.label, why));
        pass->ended = true;
        return RenderPass(std::move(pass));
    };
    if (e.finished) return refuse("the encoder is finished");
    if (e.in_pass) return refuse("a pass is open");
    const auto& view = d.view.state();
    if (!view || !view->texture || !view->texture->valid) return refuse("no valid attachment");
    if (!(view->texture->desc.usage & TextureUsage::render_attachment))
        return refuse(fmt::format("texture \"{}\" lacks the render attachment usage", view->texture->label));
    if (view->layer_count != 1 && !e.device->output_layer)
        return refuse("the attachment view must have one layer: the device can't choose layers in its shaders");
    e.in_pass = true;
    // The label is pushed before the first timestamp and popped after the last one in end(), so
    // the label scope encloses both.
    e.recording->commands.push_back(detail::CmdPushLabel{d.label});
    // The opening timestamp is recorded now, ahead of the pass command. The closing one is stored
    // in the pass state until end() places it after the draws.
    if (auto begin = detail::begin_timestamps(e, d.label, d.timestamp_writes, pass->end_timestamp)) {
        e.recording->commands.push_back(std::move(*begin));
        e.device->recorded(RecordedCommand::write_timestamp, d.label);
    }
    pass->pass.view = view;
    pass->pass.load = d.load;
    pass->pass.clear_value = d.clear_value;
    const auto w = view->texture->desc.size.width, h = view->texture->desc.size.height;
    // By default the viewport and scissor cover the whole texture with depth range 0 to 1, so a
    // caller need not set either before drawing.
    pass->viewport = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), 0.0f, 1.0f};
    pass->scissor = {{0, 0}, {w, h}};
    return RenderPass(std::move(pass));
}

// A rejected call fails the encoder and keeps the pipeline that was set before.
void RenderPass::set_pipeline(const RenderPipeline& pipeline) {
    if (state_->ended) return;
    if (!pipeline.state() || !pipeline.state()->valid) return state_->encoder->fail("set_pipeline: the pipeline is invalid");
    if (pipeline.state()->format != state_->pass.view->texture->desc.format)
        return state_->encoder->fail("set_pipeline: the pipeline's target format differs from the attachment's");
    state_->pipeline = pipeline.state();
}

void RenderPass::set_bind_group(std::uint32_t index, const BindGroup& group, std::span<const std::uint32_t> offsets) {
    if (state_->ended) return;
    auto& g = group.state();
    if (!g || !g->valid) return state_->encoder->fail(fmt::format("set_bind_group {}: the bind group is invalid", index));
    // The counts must match before the loop, which uses the same index for both lists.
    if (offsets.size() != g->dynamic.size())
        return state_->encoder->fail(fmt::format("set_bind_group {}: wrong number of dynamic offsets", index));
    // Each offset must be a multiple of 256, and the shifted range must still end inside the
    // buffer. With a binding at offset 256, size 64, in a buffer of 1024 bytes, 512 passes (it
    // ends at 832) while 768 is refused (it would end at 1088).
    for (std::size_t i = 0; i < offsets.size(); ++i)
        if (offsets[i] % 256 != 0 || g->dynamic[i].offset + offsets[i] + g->dynamic[i].size > g->dynamic[i].buffer_size)
            return state_->encoder->fail(fmt::format("set_bind_group {}: bad dynamic offset {}", index, offsets[i]));
    // Groups may be set in any order. Skipped indices become empty entries, which draw() reports
    // if the pipeline needs them.
    if (state_->groups.size() <= index) state_->groups.resize(index + 1);
    // The offsets are copied because the span only refers to the caller's memory, while the group
    // is used by later draws.
    state_->groups[index] = {g, std::vector<std::uint32_t>(offsets.begin(), offsets.end())};
}

void RenderPass::set_vertex_buffer(std::uint32_t slot, const Buffer& buffer, std::uint64_t offset) {
    if (state_->ended) return;
    const auto& b = buffer.state();
    if (!b || !b->valid || !(b->usage & BufferUsage::vertex))
        return state_->encoder->fail(fmt::format("set_vertex_buffer {}: not a valid vertex buffer", slot));
    if (offset > b->size) return state_->encoder->fail(fmt::format("set_vertex_buffer {}: offset beyond the buffer", slot));
    if (state_->vertex_buffers.size() <= slot) state_->vertex_buffers.resize(slot + 1);
    state_->vertex_buffers[slot] = {b, offset};
}

void RenderPass::set_viewport(float x, float y, float width, float height, float min_depth, float max_depth) {
    if (state_->ended) return;
    state_->viewport = {x, y, width, height, min_depth, max_depth};
}

void RenderPass::set_scissor_rect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    if (state_->ended) return;
    const auto& size = state_->pass.view->texture->desc.size;
    // The sums are widened to 64 bits so they can't wrap: x = 4294967295 with width 2 would give 1
    // in 32 bits and pass the test.
    if (std::uint64_t{x} + width > size.width || std::uint64_t{y} + height > size.height)
        return state_->encoder->fail("set_scissor_rect: the rectangle leaves the attachment");
    state_->scissor = {{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}, {width, height}};
}

// Takes a snapshot of the current pass state, so later set_ calls affect only later draws.
void RenderPass::draw(std::uint32_t vertex_count, std::uint32_t instance_count, std::uint32_t first_vertex,
                      std::uint32_t first_instance) {
    if (state_->ended) return;
    auto& e = *state_->encoder;
    const auto& p = state_->pipeline;
    if (!p) return e.fail("draw: no pipeline set");
    const auto& layouts = p->layout->groups;
    // Every group the layout declares must be set, even one the shaders might not read. Passing
    // this loop and the next also guarantees that the ranges copied below lie within the vectors.
    for (std::size_t i = 0; i < layouts.size(); ++i)
        if (i >= state_->groups.size() || !state_->groups[i].group)
            return e.fail(fmt::format("draw with pipeline \"{}\": bind group {} not set", p->label, i));
    for (std::uint32_t i = 0; i < p->vertex_buffers; ++i)
        if (i >= state_->vertex_buffers.size() || !state_->vertex_buffers[i].buffer)
            return e.fail(fmt::format("draw with pipeline \"{}\": vertex buffer {} not set", p->label, i));
    // Empty draws are dropped only after the checks, so a missing pipeline, group or buffer is
    // still reported for them.
    if (vertex_count == 0 || instance_count == 0) return;
    detail::RenderDraw draw;
    draw.pipeline = p;
    // Only the entries this pipeline uses are copied. If three groups are set and the layout has
    // two, the third stays in the pass state for a later pipeline.
    draw.groups.assign(state_->groups.begin(), state_->groups.begin() + layouts.size());
    draw.vertex_buffers.assign(state_->vertex_buffers.begin(), state_->vertex_buffers.begin() + p->vertex_buffers);
    draw.viewport = state_->viewport;
    draw.scissor = state_->scissor;
    draw.vertex_count = vertex_count;
    draw.instance_count = instance_count;
    draw.first_vertex = first_vertex;
    draw.first_instance = first_instance;
    state_->pass.draws.push_back(std::move(draw));
}

// Closes the pass and hands it to the encoder, even when it holds no draws. A second call does
// nothing.
void RenderPass::end() {
    if (state_->ended) return;
    // Set before the pass is moved out below, so no later call on this pass can reach the
    // moved-from state.
    state_->ended = true;
    auto& e = *state_->encoder;
    e.in_pass = false;
    e.recording->commands.push_back(std::move(state_->pass));
    if (state_->end_timestamp) {
        e.recording->commands.push_back(std::move(*state_->end_timestamp));
        e.device->recorded(RecordedCommand::write_timestamp, {});
    }
    e.recording->commands.push_back(detail::CmdPopLabel{});
}

}  // namespace irisel::gpu
