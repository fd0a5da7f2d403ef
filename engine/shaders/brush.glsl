// Brush dabs: one instanced quad a dab; the coverage target keeps the strongest dab (max blend).
// Canvas UV (0, 0) is the top-left texel.
#ifdef VERTEX_STAGE
layout(location = 0) in vec2 center;
layout(location = 1) in vec2 radius;
layout(location = 2) in vec3 params;  // hardness, flow, target
layout(location = 0) out vec2 local;
layout(location = 1) flat out vec3 dab;

void main() {
    uint i = uint(gl_VertexIndex);
    vec2 corner = vec2(float(i & 1u), float(i >> 1u)) * 2.0 - 1.0;
    vec2 uv = center + corner * radius;
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
    local = corner;  // the unit circle is the dab's edge
    dab = params;
}
#else
layout(location = 0) in vec2 local;
layout(location = 1) flat in vec3 dab;
layout(location = 0) out vec4 coverage;

void main() {
    float d = length(local);
    float h = min(dab.x, 0.999);
    coverage = vec4(dab.y * (1.0 - smoothstep(h, 1.0, d)), 0.0, 0.0, 0.0);
}
#endif
