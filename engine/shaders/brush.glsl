// Brush dabs: one instanced octagon a dab; the coverage target keeps the strongest dab (max blend).
// With ONTO_CLEARED, the target is a cleared layer of the canvas itself; with LAYERED as well,
// all its layers at once, each dab choosing its own.
// Canvas UV (0, 0) is the top-left texel.
#if defined(LAYERED) && defined(VERTEX_STAGE)
#extension GL_ARB_shader_viewport_layer_array : require
#endif

// The whole canvas's size and where the target's first texel lies on it.
layout(set = 0, binding = 0, std140) uniform CanvasBlock {
    vec2 size;
    vec2 origin;
} canvas;

#ifdef VERTEX_STAGE
layout(location = 0) in vec2 center;
layout(location = 1) in vec2 radius;
#ifdef LAYERED
layout(location = 2) in vec4 params;  // hardness, flow, target, layer
#else
layout(location = 2) in vec3 params;  // hardness, flow, target
#endif
layout(location = 0) flat out vec4 disc;
layout(location = 1) flat out vec3 dab;

// A dab is drawn as an octagon around its disc, cut from the quad of its radius: the quad's
// corners hold no paint. Its slanted sides stand more than a texel outside the disc; its straight
// sides are the quad's own. Corners 0 to 7 go round, taken in strip order 0, 1, 7, 2, 6, 3, 5, 4.
const float kTan = 0.41421356;  // tan(pi / 8): where the octagon's corners meet the quad's sides
// A dab of a smaller radius (in texels) is drawn as its whole quad: where triangles are set up and
// binned on the CPU, six of them cost more than the few corner texels they leave out.
const float kOctagonFrom = 48.0;

void main() {
    uint i = uint(gl_VertexIndex);
    uint k = (i & 1u) == 0u ? (8u - i / 2u) % 8u : (i + 1u) / 2u;
    vec2 texels = radius * canvas.size;
    float grow = 1.0 + 4.0 / min(texels.x, texels.y);
    float cut = min(texels.x, texels.y) < kOctagonFrom ? 1.0 : min(kTan * grow, 1.0);
    // Corner k lies in the octant from k * 45 degrees, counter-clockwise from the +x axis.
    vec2 corners[8] = vec2[8](vec2(1.0, cut), vec2(cut, 1.0), vec2(-cut, 1.0), vec2(-1.0, cut),
                              vec2(-1.0, -cut), vec2(-cut, -1.0), vec2(cut, -1.0), vec2(1.0, -cut));
    vec2 corner = corners[k];
    vec2 uv = center + corner * radius;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
    // The dab's centre and radius in texels of the whole canvas, made once a dab, not a texel.
    disc = vec4(center * canvas.size, radius * canvas.size);
    dab = params.xyz;
#ifdef LAYERED
    gl_Layer = int(params.w);
#endif
}
#else
layout(location = 0) flat in vec4 disc;
layout(location = 1) flat in vec3 dab;
layout(location = 0) out vec4 coverage;

void main() {
    // From the texel's place on the whole canvas, so that a window of it gets the same values.
    vec2 local = (gl_FragCoord.xy + canvas.origin - disc.xy) / disc.zw;
    float d = length(local);  // the unit circle is the dab's edge
    float h = min(dab.x, 0.999);
    float c = dab.y * (1.0 - smoothstep(h, 1.0, d));
#ifdef ONTO_CLEARED
    // Straight onto a cleared layer: what the stroke's coverage blends it to, value and coverage.
    coverage = vec4(c * dab.z, c, 0.0, 0.0);
#else
    coverage = vec4(c, 0.0, 0.0, 0.0);
#endif
}
#endif
