// Brush dabs: one instanced quad a dab; the coverage target keeps the strongest dab (max blend).
// Canvas UV (0, 0) is the top-left texel.

// The whole canvas's size and where the target's first texel lies on it.
layout(set = 0, binding = 0, std140) uniform CanvasBlock {
    vec2 size;
    vec2 origin;
} canvas;

#ifdef VERTEX_STAGE
layout(location = 0) in vec2 center;
layout(location = 1) in vec2 radius;
layout(location = 2) in vec3 params;  // hardness, flow, target
layout(location = 0) flat out vec4 disc;
layout(location = 1) flat out vec3 dab;

void main() {
    uint i = uint(gl_VertexIndex);
    vec2 corner = vec2(float(i & 1u), float(i >> 1u)) * 2.0 - 1.0;
    vec2 uv = center + corner * radius;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
    // The dab's centre and radius in texels of the whole canvas, made once a dab, not a texel.
    disc = vec4(center * canvas.size, radius * canvas.size);
    dab = params;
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
    coverage = vec4(dab.y * (1.0 - smoothstep(h, 1.0, d)), 0.0, 0.0, 0.0);
}
#endif
