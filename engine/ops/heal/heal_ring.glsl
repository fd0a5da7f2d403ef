// The difference (target - source) at 64 points of each spot's edge.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

void main() {
    uint k = gl_GlobalInvocationID.x;
    uint s = gl_GlobalInvocationID.y;
    if (s >= tile.spot_count || k >= uint(RING)) {
        return;
    }
    Spot spot = spots[s];
    float angle = TAU * float(k) / float(RING);
    vec2 at = spot.center + spot.radius * vec2(cos(angle), sin(angle));
    float step = max(1.0, 0.05 * spot.radius);
    rings[s * uint(RING) + k] = vec4(average(at, step) - average(at + spot.offset, step), 0.0);
}
