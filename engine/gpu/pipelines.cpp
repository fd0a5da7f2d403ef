#include <fmt/format.h>

#include <vector>

#include "engine/gpu/gpu.hpp"
#include "engine/gpu/owner.hpp"
#include "engine/gpu/spirv_cache.hpp"
#include "engine/gpu/state.hpp"

namespace irisel::gpu {

namespace detail {
ShaderModuleState::~ShaderModuleState() {
    if (module) vkDestroyShaderModule(device->device, module, nullptr);
}
ComputePipelineState::~ComputePipelineState() {
    if (pipeline) vkDestroyPipeline(device->device, pipeline, nullptr);
}
}  // namespace detail

bool ShaderModule::valid() const { return state_ && state_->valid; }

ShaderModule Device::create_shader_module(const ShaderModuleDescriptor& d) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::ShaderModuleState>();
    state->device = dev;
    state->label = d.label;
    auto spirv = compute_spirv(d.code, d.label, d.kind);
    if (!spirv) {
        state->valid = false;
        dev->report(ErrorType::validation,
                    fmt::format("create_shader_module \"{}\": {}", d.label, spirv.error().message()));
        return ShaderModule(state);
    }
    VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
    info.codeSize = (*spirv)->size() * sizeof(std::uint32_t);
    info.pCode = (*spirv)->data();
    VkResult result = vkCreateShaderModule(dev->device, &info, nullptr, &state->module);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_shader_module \"{}\"", d.label));
        return ShaderModule(state);
    }
    dev->name_object(VK_OBJECT_TYPE_SHADER_MODULE, reinterpret_cast<std::uint64_t>(state->module), d.label);
    return ShaderModule(std::move(state));
}

ComputePipeline Device::create_compute_pipeline(const ComputePipelineDescriptor& d) const {
    auto& dev = owner_->state;
    auto state = std::make_shared<detail::ComputePipelineState>();
    state->device = dev;
    state->label = d.label;
    state->layout = d.layout.state();
    auto invalid = [&](std::string why) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_compute_pipeline \"{}\": {}", d.label, why));
        return ComputePipeline(state);
    };
    if (!d.module.valid()) return invalid("the shader module is invalid");
    if (!state->layout || !state->layout->valid) return invalid("the pipeline layout is invalid");
    // GLSL has one entry point per module.
    if (d.entry_point != "main") return invalid(fmt::format("no entry point \"{}\"", d.entry_point));
    VkComputePipelineCreateInfo info{VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO};
    // Sliced submissions run a dispatch as bands with base workgroups.
    info.flags = VK_PIPELINE_CREATE_DISPATCH_BASE_BIT;
    info.stage = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
    info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
    info.stage.module = d.module.state()->module;
    info.stage.pName = "main";
    info.layout = state->layout->layout;
    std::vector<VkSpecializationMapEntry> entries;
    std::vector<std::uint32_t> values;
    VkSpecializationInfo specialization{};
    if (!d.constants.empty()) {
        for (const auto& c : d.constants) {
            entries.push_back({c.id, static_cast<std::uint32_t>(values.size() * 4), 4});
            values.push_back(c.bits);
        }
        specialization.mapEntryCount = static_cast<std::uint32_t>(entries.size());
        specialization.pMapEntries = entries.data();
        specialization.dataSize = values.size() * 4;
        specialization.pData = values.data();
        info.stage.pSpecializationInfo = &specialization;
    }
    VkResult result = vkCreateComputePipelines(dev->device, VK_NULL_HANDLE, 1, &info, nullptr, &state->pipeline);
    if (result != VK_SUCCESS) {
        state->valid = false;
        dev->report_vk(result, fmt::format("create_compute_pipeline \"{}\"", d.label));
        return ComputePipeline(state);
    }
    dev->name_object(VK_OBJECT_TYPE_PIPELINE, reinterpret_cast<std::uint64_t>(state->pipeline), d.label);
    return ComputePipeline(std::move(state));
}

}  // namespace irisel::gpu
