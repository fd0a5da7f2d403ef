/*
 * Translates texture formats into byte sizes, text and Vulkan formats, and error types into text.
 * The functions share no state and none calls another, so a new TextureFormat has to be entered
 * separately in texel_size, format_name and vk_format, and in is_integer_format if it holds
 * integers.
 */
#include "engine/gpu/formats.hpp"

namespace irisel::gpu {

// Bytes of one texel, all channels together: rgba16float is 4 channels of 2 bytes, so 8, and a
// tightly packed row of 100 such texels takes 800 bytes. Different formats share a size, so the
// size does not identify the format.
std::uint32_t texel_size(TextureFormat format) {
    switch (format) {
        case TextureFormat::undefined: return 0;
        case TextureFormat::r8unorm: return 1;
        case TextureFormat::r16float: return 2;
        case TextureFormat::r32float: return 4;
        case TextureFormat::rg16float: return 4;
        case TextureFormat::rg32float: return 8;
        case TextureFormat::rgba8unorm:
        case TextureFormat::rgba8unorm_srgb:
        case TextureFormat::bgra8unorm: return 4;
        case TextureFormat::rgba16uint:
        case TextureFormat::rgba16float: return 8;
        case TextureFormat::rgba32float: return 16;
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new one is left out.
    return 0;
}

// Returns string literals, which the caller must not free. The sRGB name has a hyphen where the
// enumerator has an underscore.
const char* format_name(TextureFormat format) {
    switch (format) {
        case TextureFormat::undefined: return "undefined";
        case TextureFormat::r8unorm: return "r8unorm";
        case TextureFormat::r16float: return "r16float";
        case TextureFormat::r32float: return "r32float";
        case TextureFormat::rg16float: return "rg16float";
        case TextureFormat::rg32float: return "rg32float";
        case TextureFormat::rgba8unorm: return "rgba8unorm";
        case TextureFormat::rgba8unorm_srgb: return "rgba8unorm-srgb";
        case TextureFormat::bgra8unorm: return "bgra8unorm";
        case TextureFormat::rgba16uint: return "rgba16uint";
        case TextureFormat::rgba16float: return "rgba16float";
        case TextureFormat::rgba32float: return "rgba32float";
    }
    return "unknown";
}

// Channel order matters here though texel_size ignores it: bgra8unorm and rgba8unorm both take 4
// bytes, but red and blue change places.
VkFormat vk_format(TextureFormat format) {
    switch (format) {
        case TextureFormat::undefined: return VK_FORMAT_UNDEFINED;
        case TextureFormat::r8unorm: return VK_FORMAT_R8_UNORM;
        case TextureFormat::r16float: return VK_FORMAT_R16_SFLOAT;
        case TextureFormat::r32float: return VK_FORMAT_R32_SFLOAT;
        case TextureFormat::rg16float: return VK_FORMAT_R16G16_SFLOAT;
        case TextureFormat::rg32float: return VK_FORMAT_R32G32_SFLOAT;
        case TextureFormat::rgba8unorm: return VK_FORMAT_R8G8B8A8_UNORM;
        case TextureFormat::rgba8unorm_srgb: return VK_FORMAT_R8G8B8A8_SRGB;
        case TextureFormat::bgra8unorm: return VK_FORMAT_B8G8R8A8_UNORM;
        case TextureFormat::rgba16uint: return VK_FORMAT_R16G16B16A16_UINT;
        case TextureFormat::rgba16float: return VK_FORMAT_R16G16B16A16_SFLOAT;
        case TextureFormat::rgba32float: return VK_FORMAT_R32G32B32A32_SFLOAT;
    }
    return VK_FORMAT_UNDEFINED;
}

// A plain comparison, so no compiler warning points here: another integer format would count as
// non-integer until added.
bool is_integer_format(TextureFormat format) { return format == TextureFormat::rgba16uint; }

const char* error_type_name(ErrorType type) {
    switch (type) {
        case ErrorType::validation: return "validation";
        case ErrorType::out_of_memory: return "out of memory";
        case ErrorType::internal: return "internal";
    }
    return "unknown";
}

}  // namespace irisel::gpu
