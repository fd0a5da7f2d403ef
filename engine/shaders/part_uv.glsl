// Where a position on the whole canvas falls on a window of it (paint_part.hpp): `size` texels
// from texel `origin` of `count`. A side the window covers whole reads uv as it is. Otherwise the
// texel position is shifted by the origin, exactly, and over a power-of-two window the sampler
// then finds the same texels and weights as on the whole canvas.
vec2 part_uv(vec2 uv, vec2 count, vec2 origin, vec2 inv_size, uvec2 whole) {
    precise vec2 t = (uv * count - origin) * inv_size;
    return vec2(whole.x != 0u ? uv.x : t.x, whole.y != 0u ? uv.y : t.y);
}
