/*
 * Builds the pair of matrices the shaders use for output: working space to gamut, and gamut to
 * display. The first comes straight from the chosen gamut, the second from the display matrix
 * times the gamut's inverse.
 */
#include "engine/display/output_transform.hpp"

#include <array>
#include <cmath>

#include "engine/invariant.hpp"

namespace irisel::display {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Any space other than Display P3 yields the identity, so the working primaries count as Rec.709.
Matrix matrix_of(OutputSpace space) {
    Matrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = space == OutputSpace::display_p3 ? kRec709ToP3[r][c] : (r == c ? 1.0 : 0.0);
    return m;
}

double determinant(const Matrix& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Matrix inverse(const Matrix& m, double det) {
    Matrix inv{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Cofactor of (c, r), the transposed position.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            // The cyclic indices carry the cofactor's sign, so no alternating minus is needed. det
            // must be non-zero; for_display checks it first.
            inv[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    }
    return inv;
}

void store(float (&row)[4], const std::array<double, 3>& values) {
    for (int i = 0; i < 3; ++i) row[i] = static_cast<float>(values[i]);
    row[3] = 0.0f;
}

}  // namespace

utils::Output OutputTransform::for_display(const OutputTransform& transform) {
    const Matrix g = matrix_of(transform.gamut);
    const Matrix d = matrix_of(transform.display);
    const double det = determinant(g);
    if (std::abs(det) < 1e-12) broken_invariant("colour matrix is not invertible");
    const Matrix gi = inverse(g, det);
    Matrix dg{};
    // Undoes the gamut matrix, then applies the display's. With equal spaces this is the identity
    // up to rounding.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) dg[r][c] += d[r][k] * gi[k][c];
    utils::Output out;
    store(out.g0, g[0]);
    store(out.g1, g[1]);
    store(out.g2, g[2]);
    store(out.d0, dg[0]);
    store(out.d1, dg[1]);
    store(out.d2, dg[2]);
    return out;
}

}  // namespace irisel::display
