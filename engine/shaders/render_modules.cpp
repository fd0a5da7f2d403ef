/*
 * Joins shader pieces in the order given into two GLSL sources that differ only by the
 * VERTEX_STAGE define, and compiles each.
 */
#include "engine/shaders/render_modules.hpp"

namespace irisel::shaders {

StageModules render_modules(const GpuContext& context, const std::string& label,
                            std::initializer_list<std::string_view> pieces) {
    // GLSL wants the version directive first, so it precedes the define and every piece.
    const std::string head = "#version 450\n#extension GL_EXT_samplerless_texture_functions : require\n";
    std::string vertex = head + "#define VERTEX_STAGE\n", fragment = head;
    for (auto p : pieces) {
        vertex += p;
        fragment += p;
    }
    return {context.device.create_shader_module({label, vertex, gpu::ShaderKind::vertex}),
            context.device.create_shader_module({label, fragment, gpu::ShaderKind::fragment})};
}

}  // namespace irisel::shaders
