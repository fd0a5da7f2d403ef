/*
 * Declares helpers that name a VkResult and give a physical device's Limits.
 */
#pragma once
#include <vulkan/vulkan.h>

#include "engine/gpu/gpu.hpp"

namespace irisel::gpu {

const char* vk_result_name(VkResult result);
Limits limits_of(VkPhysicalDevice physical);

}  // namespace irisel::gpu
