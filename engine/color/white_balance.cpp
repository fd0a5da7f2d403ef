/*
 * Builds matrices that rebalance linear Rec.709 colour for a change of temperature and tint, and
 * finds the settings or the colour temperature that belong to a given colour. Temperatures are
 * handled in mireds (1e6 / kelvin) and distances in the CIE 1960 uv plane. matrix shifts the D65
 * white by an offset read from the Planckian locus and adapts the shifted white back to D65;
 * fit_to_neutral searches by calling it, and cct_from_xy searches the locus itself.
 */
#include "engine/color/white_balance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace irisel::white_balance {
namespace {

using Vec = std::array<double, 3>;

constexpr Matrix kRec709ToXyz{{{0.4123907992659593, 0.357584339383878, 0.1804807884018343},
                               {0.21263900587151024, 0.715168678767756, 0.07219231536073371},
                               {0.01933081871559182, 0.11919477979462598, 0.9505321522496607}}};
constexpr Matrix kXyzToRec709{{{3.2409699419045226, -1.537383177570094, -0.49861076029300344},
                               {-0.9692436362808796, 1.8759675015077204, 0.0415550574071756},
                               {0.05563007969699363, -0.2039769588889765, 1.0569715142428784}}};
constexpr Matrix kBradford{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
constexpr Matrix kBradfordInverse{{{0.9869929054667123, -0.14705425642099013, 0.15996265166373125},
                                   {0.43230526972339456, 0.5183602715367776, 0.0492912282128556},
                                   {-0.008528664575177328, 0.04004282165408487, 0.9684866957875502}}};
// D65 at xy (0.3127, 0.3290) as kBradford gives it for Y = 1; it has to change together with
// kBradford and kD65Uv.
constexpr Vec kD65Cone{0.9413791793313069, 1.0404363829787235, 1.089766595744681};
constexpr std::pair<double, double> kD65Uv{0.1978300066428368, 0.312213329959194};

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
    return r;
}

Vec multiply(const Matrix& m, const Vec& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

std::pair<double, double> xy_to_uv(double x, double y) {
    const double d = -2 * x + 12 * y + 3;
    return {4 * x / d, 6 * y / d};
}

std::pair<double, double> uv_to_xy(double u, double v) {
    const double d = 2 * u - 8 * v + 4;
    return {3 * u / d, 2 * v / d};
}

// Clamped to the range the fits in planck_xy cover, so temperatures beyond either end give the
// end's point.
std::pair<double, double> locus_uv(double kelvin) {
    auto [x, y] = planck_xy(std::clamp(kelvin, 1667.0, 25000.0));
    return xy_to_uv(x, y);
}

}  // namespace

// Cubic fits, x from 1 / t and then y from x, with pieces that change at 2222 and 4000 K. Nothing
// is clamped here: t should lie within 1667 to 25000.
std::pair<double, double> planck_xy(double t) {
    const double t2 = t * t, t3 = t2 * t;
    const double x = t <= 4000 ? -0.2661239e9 / t3 - 0.2343589e6 / t2 + 0.8776956e3 / t + 0.179910
                               : -3.0258469e9 / t3 + 2.1070379e6 / t2 + 0.2226347e3 / t + 0.240390;
    const double x2 = x * x, x3 = x2 * x;
    double y;
    if (t <= 2222)
        y = -1.1063814 * x3 - 1.34811020 * x2 + 2.18555832 * x - 0.20219683;
    else if (t <= 4000)
        y = -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867;
    else
        y = 3.0817580 * x3 - 5.87338670 * x2 + 3.75112997 * x - 0.37001483;
    return {x, y};
}

Matrix matrix(double white_reference, double temperature, double tint) {
    // The full path would give the identity only up to rounding.
    if (temperature == 0.0 && tint == 0.0) return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const double a = std::max(white_reference, 40.0);
    const double t_ref = std::clamp(1e6 / a, 1667.0, 25000.0);
    // A reference of 200 and a temperature of 50 give t_ref = 5000 K and t_raw = 1e6 / 150 ≈ 6667
    // K. Adapting that bluer white to D65 makes the image warmer.
    const double t_raw = 1e6 / std::max(a - temperature, 40.0);
    const auto uv_ref = locus_uv(t_ref);
    const auto uv_t = locus_uv(t_raw);
    // A point one percent hotter gives the locus's direction. Where both clamp to the same
    // temperature the length is 0, and the floor keeps the divisions below defined.
    const auto uv_2 = locus_uv(1.01 * t_raw);
    const double du = uv_2.first - uv_t.first, dv = uv_2.second - uv_t.second;
    const double length = std::max(std::sqrt(du * du + dv * dv), 1e-12);
    double nu = -dv / length, nv = du / length;
    // Of the two normals, the one towards larger v is taken, so a positive tint moves the white
    // the same way, to green, at any temperature.
    if (nv < 0) {
        nu = -nu;
        nv = -nv;
    }
    const double u = kD65Uv.first + (uv_t.first - uv_ref.first) + tint * nu;
    const double v = kD65Uv.second + (uv_t.second - uv_ref.second) + tint * nv;
    const auto [x, y] = uv_to_xy(u, v);
    const Vec xyz{x / y, 1.0, (1 - x - y) / y};
    const Vec lms = multiply(kBradford, xyz);
    // Scales the shifted white's cone responses to those of D65, so a colour of that white comes
    // out neutral.
    const Matrix gains{{{kD65Cone[0] / lms[0], 0, 0}, {0, kD65Cone[1] / lms[1], 0}, {0, 0, kD65Cone[2] / lms[2]}}};
    return multiply(kXyzToRec709, multiply(kBradfordInverse, multiply(gains, multiply(kBradford, kRec709ToXyz))));
}

std::pair<double, double> fit_to_neutral(std::array<double, 3> colour, double white_reference) {
    // Centre and half-width of the search grid: at first ±300 mireds and ±0.05 in uv, in 25 × 25
    // points.
    double tc = 0, nc = 0, rt = 300, rn = 0.05;
    std::pair<double, double> best{0, 0};
    double best_cost = std::numeric_limits<double>::quiet_NaN();
    bool scored = false;
    for (int round = 0; round < 4; ++round) {
        for (int j = 0; j <= 24; ++j) {
            for (int k = 0; k <= 24; ++k) {
                const double t = tc + (j / 12.0 - 1) * rt;
                const double n = nc + (k / 12.0 - 1) * rn;
                const Vec c = multiply(matrix(white_reference, t, n), colour);
                const double g = std::max(c[1], 1e-9);
                const double lr = std::log(c[0] / g), lb = std::log(c[2] / g);
                const double cost = lr * lr + lb * lb;
                // A negative red or blue has no logarithm, so that candidate is passed over; if
                // none can be scored, the result stays {0, 0}.
                if (std::isnan(cost)) continue;
                if (!scored || best_cost > cost) {
                    best = {t, n};
                    best_cost = cost;
                    scored = true;
                }
            }
        }
        tc = best.first;
        nc = best.second;
        // The new half-width is 1.25 of the old grid steps, enough to reach past the best point's
        // neighbours: 300 (steps of 25) becomes 31.25.
        rt *= 2.5 / 24;
        rn *= 2.5 / 24;
    }
    return best;
}

std::pair<double, double> cct_from_xy(double x, double y) {
    const auto p = xy_to_uv(x, y);
    auto distance = [&](double mired) {
        const auto q = locus_uv(1e6 / mired);
        const double du = q.first - p.first, dv = q.second - p.second;
        return du * du + dv * dv;
    };
    // Golden-section search between 40 and 600 mireds, about 25000 to 1667 K. Each round keeps
    // 0.618 of the interval, and a tie moves `lo`.
    double lo = 40, hi = 600;
    for (int i = 0; i < 80; ++i) {
        const double g = (hi - lo) * 0.6180339887498949;
        const double m1 = hi - g, m2 = lo + g;
        const double f = distance(m1), d = distance(m2);
        if (d <= f) lo = m1;
        if (f < d) hi = m2;
    }
    const double kelvin = 1e6 / ((lo + hi) / 2);
    const auto q = locus_uv(kelvin);
    double duv = std::hypot(p.first - q.first, p.second - q.second);
    // Positive above the locus (larger v, towards green), negative below it.
    if (q.second > p.second) duv = -duv;
    return {kelvin, duv};
}

}  // namespace irisel::white_balance
