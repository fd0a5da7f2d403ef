#pragma once
// Mapping of the layer's formats to Vulkan.
#include <vulkan/vulkan.h>

#include "engine/gpu/error.hpp"
#include "engine/gpu/types.hpp"

namespace irisel::gpu {

VkFormat vk_format(TextureFormat format);
bool is_integer_format(TextureFormat format);

}  // namespace irisel::gpu
