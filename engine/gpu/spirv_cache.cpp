/*
 * Keeps one process-wide map from a hash of the GLSL text to shared, immutable SPIR-V, guarded by
 * a mutex. Precompiled tables fill it ahead of time; a lookup that misses compiles with shaderc
 * and stores the result for later callers. Entries are never removed, so the map grows with each
 * distinct shader.
 */
#include "engine/gpu/spirv_cache.hpp"

#include <shaderc/shaderc.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "base/blake3.hpp"
#include "base/log.hpp"

namespace irisel::gpu {
namespace {

struct Cache {
    std::mutex mutex;
    std::set<const PrecompiledShader*> tables;
    std::map<std::string, Spirv, std::less<>> modules;
    SpirvCacheStats stats;
};

// Built on the first call, so static initialisers elsewhere can already add tables.
Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

void add_precompiled_shaders(std::span<const PrecompiledShader> shaders) {
    auto& c = cache();
    std::scoped_lock lock(c.mutex);
    // A table is recognised by the address of its first element, not by its contents.
    if (shaders.empty() || !c.tables.insert(shaders.data()).second) return;
    for (const auto& s : shaders)
        c.modules.emplace(std::string(s.key), std::make_shared<const std::vector<std::uint32_t>>(s.spirv.begin(), s.spirv.end()));
}

base::Result<Spirv> compute_spirv(std::string_view glsl, std::string_view label, ShaderKind kind) {
    // Other stages than compute never share a key with a compute module of the same text.
    auto key = kind == ShaderKind::compute ? base::blake3_hex(glsl)
               : base::blake3_hex(std::string(kind == ShaderKind::vertex ? "vertex:" : "fragment:") + std::string(glsl));
    auto& c = cache();
    {
        std::scoped_lock lock(c.mutex);
        if (auto it = c.modules.find(key); it != c.modules.end()) {
            ++c.stats.hits;
            return it->second;
        }
    }
    // The lock is not held from here, so a slow compile doesn't block hits on other threads. Two
    // threads that miss on the same text both compile it.
    auto start = std::chrono::steady_clock::now();
    shaderc::Compiler compiler;
    shaderc::CompileOptions options;
    options.SetTargetEnvironment(shaderc_target_env_vulkan, shaderc_env_version_vulkan_1_3);
    options.SetOptimizationLevel(shaderc_optimization_level_performance);
    std::string name(label.empty() ? "shader" : label);
    const auto stage = kind == ShaderKind::vertex     ? shaderc_vertex_shader
                       : kind == ShaderKind::fragment ? shaderc_fragment_shader
                                                      : shaderc_compute_shader;
    auto result = compiler.CompileGlslToSpv(glsl.data(), glsl.size(), stage, name.c_str(), options);
    // A failure is not stored: the same text is compiled again on the next call.
    if (result.GetCompilationStatus() != shaderc_compilation_status_success)
        return base::fail(result.GetErrorMessage());
    auto spirv = std::make_shared<const std::vector<std::uint32_t>>(result.cbegin(), result.cend());
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    base::log::debug("irisel::gpu", "Compiled shader {} in {:.1f} ms", name, ms);
    std::scoped_lock lock(c.mutex);
    ++c.stats.compiled;
    // If another thread stored this key meanwhile, emplace keeps that module and both callers
    // share it, though both compiles were counted.
    return c.modules.emplace(key, std::move(spirv)).first->second;
}

SpirvCacheStats spirv_cache_stats() {
    auto& c = cache();
    std::scoped_lock lock(c.mutex);
    return c.stats;
}

}  // namespace irisel::gpu
