/*
 * Builds shader modules at once and compute pipelines on background tasks. Bad input doesn't stop
 * the caller: the handle comes back with its state marked invalid, and the error goes to the
 * device's report. Failures of the driver's pipeline compile surface later, when handle() first
 * waits for the task.
 */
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
// The first caller waits for the task and reports its failure; others arriving meanwhile block in
// call_once, so the error is reported once. Until this has run, `valid` says nothing about the
// compile itself.
VkPipeline ComputePipelineState::handle() {
    std::call_once(resolved, [&] {
        // A pipeline refused by the checks in create_compute_pipeline never got a task, and its
        // error is already reported.
        if (!creating.valid()) return;
        const VkResult result = creating.get();
        if (result == VK_SUCCESS) return;
        valid = false;
        device->report_vk(result, fmt::format("create_compute_pipeline \"{}\"", label));
    });
    return pipeline;
}

ComputePipelineState::~ComputePipelineState() {
    // The task writes the handle through a raw pointer into this object, so it has to finish
    // before the object goes. The wait also makes sure that a pipeline nobody asked for is
    // destroyed.
    if (creating.valid()) creating.wait();
    if (pipeline) vkDestroyPipeline(device->device, pipeline, nullptr);
}
}  // namespace detail

bool ShaderModule::valid() const { return state_ && state_->valid; }

// Turns the source into SPIR-V first, so errors in the shader are reported as validation errors
// with their message, and Vulkan failures through report_vk.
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
    // Vulkan wants bytes here, while the container counts 32-bit words: 5 words are 20 bytes.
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
    // Reports and returns a handle that still carries its label and layout; the first failed check
    // below ends the call.
    auto invalid = [&](std::string why) {
        state->valid = false;
        dev->report(ErrorType::validation, fmt::format("create_compute_pipeline \"{}\": {}", d.label, why));
        return ComputePipeline(state);
    };
    if (!d.module.valid()) return invalid("the shader module is invalid");
    if (!state->layout || !state->layout->valid) return invalid("the pipeline layout is invalid");
    // GLSL has one entry point per module.
    if (d.entry_point != "main") return invalid(fmt::format("no entry point \"{}\"", d.entry_point));
    std::vector<VkSpecializationMapEntry> entries;
    std::vector<std::uint32_t> values;
    for (const auto& c : d.constants) {
        // The offset is taken before the value is pushed, so it points at the value's own slot:
        // the third constant sits at byte 8. Each constant takes 4 bytes.
        entries.push_back({c.id, static_cast<std::uint32_t>(values.size() * 4), 4});
        values.push_back(c.bits);
    }
    // The making thread holds the module and the layout (a module is often dropped as soon as
    // its pipeline is asked for) and writes only the handle, which the state's destructor and
    // handle() read after waiting for it.
    auto module = d.module.state();
    auto* made = &state->pipeline;
    // Capturing dev copies the shared_ptr behind the reference, so the device state lives as long
    // as the task. The constants are moved in because the driver reads them after this function
    // has returned.
    state->creating = base::run_async("gpu-pipeline", [dev, module, layout = state->layout, entries = std::move(entries),
                                                      values = std::move(values), made, label = d.label] {
        VkComputePipelineCreateInfo info{VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO};
        // Sliced submissions run a dispatch as bands with base workgroups.
        info.flags = VK_PIPELINE_CREATE_DISPATCH_BASE_BIT;
        info.stage = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
        info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
        info.stage.module = module->module;
        info.stage.pName = "main";
        info.layout = layout->layout;
        // Declared outside the if because the stage info points at it until the create call below.
        VkSpecializationInfo specialization{};
        if (!entries.empty()) {
            specialization.mapEntryCount = static_cast<std::uint32_t>(entries.size());
            specialization.pMapEntries = entries.data();
            specialization.dataSize = values.size() * 4;
            specialization.pData = values.data();
            info.stage.pSpecializationInfo = &specialization;
        }
        const VkResult result = vkCreateComputePipelines(dev->device, VK_NULL_HANDLE, 1, &info, nullptr, made);
        // Named only on success, when there is a handle to name.
        if (result == VK_SUCCESS) dev->name_object(VK_OBJECT_TYPE_PIPELINE, reinterpret_cast<std::uint64_t>(*made), label);
        return result;
    });
    return ComputePipeline(std::move(state));
}

}  // namespace irisel::gpu
