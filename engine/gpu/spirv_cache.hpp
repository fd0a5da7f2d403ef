#pragma once
// The process's SPIR-V cache, keyed by the BLAKE3 of the GLSL text. Libraries add the modules
// they compiled at build time; text that is not there is compiled once at run time.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "engine/gpu/types.hpp"

namespace irisel::gpu {

struct PrecompiledShader {
    std::string_view key;  // BLAKE3 of the GLSL text, lower-case hex
    std::span<const std::uint32_t> spirv;
};

using Spirv = std::shared_ptr<const std::vector<std::uint32_t>>;

// Adding the same table again does nothing.
void add_precompiled_shaders(std::span<const PrecompiledShader> shaders);

// The SPIR-V of a GLSL 450 shader of the given stage; the error carries the compiler's messages.
base::Result<Spirv> compute_spirv(std::string_view glsl, std::string_view label, ShaderKind kind = ShaderKind::compute);

struct SpirvCacheStats {
    std::size_t hits = 0;
    std::size_t compiled = 0;
};
SpirvCacheStats spirv_cache_stats();

}  // namespace irisel::gpu
