// One triangle covering the target; uv (0, 0) is the top-left corner.
#ifdef VERTEX_STAGE
layout(location = 0) out vec2 screen_uv;

void main() {
    uint i = uint(gl_VertexIndex);
    vec2 uv = vec2(float((i << 1u) & 2u), float(i & 2u));
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
    screen_uv = uv;
}
#endif
