#pragma once
// GLSL has one entry point a module: the pieces of a render shader are built once per stage,
// the vertex stage with VERTEX_STAGE defined.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/context.hpp"

namespace irisel::shaders {

struct StageModules {
    gpu::ShaderModule vertex, fragment;
};

StageModules render_modules(const GpuContext& context, const std::string& label,
                            std::initializer_list<std::string_view> pieces);

}  // namespace irisel::shaders
