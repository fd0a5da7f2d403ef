// The brightest block among the haziest areas, at least as bright as their dark value.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (haze_outside(p)) {
        return;
    }
    float densest = uintBitsToFloat(airlight.words[0]);
    vec4 c = texelFetch(source_tex, p, 0);
    if (c.r >= 0.95 * densest) {
        atomicMax(airlight.words[1], floatBitsToUint(max(c.b, c.r)));
    }
}
