/*
 * Writes GPU handles as debug text through one debug overload per handle type, each passing its
 * kind name to one of two shared templates. Buffers and textures go through the one that adds the
 * label, the rest through the one that prints the kind alone.
 */
#pragma once
// Diagnostic forms of GPU handles inside the stages' own: the kind of object, with the label of
// buffers and textures (null handles print as None).
#include <string_view>

#include "engine/gpu/gpu.hpp"
#include "records/edit/debug_form.hpp"

namespace irisel::gpu {

namespace debug_detail {
template <class H>
void labelled(vantrel_core::edit::DebugOut& out, std::string_view kind, const H& handle) {
    // Tested before the label is read, so label() is only called on a handle that has state.
    if (!handle) return vantrel_core::edit::debug_name(out, "None");
    out.text += kind;
    vantrel_core::edit::DebugSequence(out, "(", ")").entry(std::string_view(handle.label())).finish();
}
template <class H>
void named(vantrel_core::edit::DebugOut& out, std::string_view kind, const H& handle) {
    // Asks state() instead of converting to bool, because Sampler, BindGroup, BindGroupLayout and
    // ComputePipeline have no such conversion.
    vantrel_core::edit::debug_name(out, handle.state() ? kind : std::string_view("None"));
}
}  // namespace debug_detail

inline void debug(vantrel_core::edit::DebugOut& out, const Buffer& b) { debug_detail::labelled(out, "Buffer", b); }
inline void debug(vantrel_core::edit::DebugOut& out, const Texture& t) { debug_detail::labelled(out, "Texture", t); }
// TextureView converts to bool but has no label(), so it cannot use labelled.
inline void debug(vantrel_core::edit::DebugOut& out, const TextureView& v) { debug_detail::named(out, "TextureView", v); }
inline void debug(vantrel_core::edit::DebugOut& out, const Sampler& v) { debug_detail::named(out, "Sampler", v); }
inline void debug(vantrel_core::edit::DebugOut& out, const BindGroup& v) { debug_detail::named(out, "BindGroup", v); }
inline void debug(vantrel_core::edit::DebugOut& out, const BindGroupLayout& v) {
    debug_detail::named(out, "BindGroupLayout", v);
}
inline void debug(vantrel_core::edit::DebugOut& out, const ComputePipeline& v) {
    debug_detail::named(out, "ComputePipeline", v);
}

}  // namespace irisel::gpu
