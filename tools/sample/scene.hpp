#pragma once
// The sample scene: a synthetic landscape (sky, sun, hills, a lake) in sRGB values 0..1 at unit
// coordinates, so that it looks alike at every size.
#include <algorithm>
#include <cmath>

namespace sample {

struct Rgb {
    double r, g, b;
};

inline Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

inline double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

inline double hill(double u, double base, double height, double phase, double freq) {
    return base - height * (0.6 * std::sin(u * freq + phase) + 0.4 * std::sin(u * freq * 2.3 + phase * 1.7));
}

// Everything in unit coordinates so that the picture looks alike at every size.
inline Rgb scene(double u, double v, double aspect) {
    const Rgb zenith{0.18, 0.32, 0.62}, horizon{0.95, 0.72, 0.48};
    Rgb c = mix(zenith, horizon, smooth(0.0, 0.55, v));
    const double du = (u - 0.68) * aspect, dv = v - 0.36;
    const double d = std::sqrt(du * du + dv * dv);
    c = mix(c, {1.0, 0.93, 0.75}, 1.0 - smooth(0.045, 0.06, d));
    c = mix(c, {1.0, 0.85, 0.6}, 0.35 * std::exp(-d * 9.0));
    const double far = hill(u, 0.52, 0.05, 0.3, 7.0), near = hill(u, 0.62, 0.07, 2.1, 4.0);
    if (v > far) c = mix(c, {0.36, 0.40, 0.52}, 0.9);
    if (v > near) c = mix({0.16, 0.30, 0.14}, {0.08, 0.16, 0.07}, smooth(near, 1.0, v));
    if (v > 0.8) {
        const Rgb lake = mix({0.35, 0.45, 0.62}, {0.12, 0.2, 0.35}, smooth(0.8, 1.0, v));
        c = mix(c, lake, smooth(0.8, 0.81, v) * 0.95);
    }
    return c;
}

}  // namespace sample
