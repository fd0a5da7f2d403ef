// The dialog shadow's image against a blur written the plain way: three passes of a box blur,
// each pixel the rounded mean of its window along the row, then along the column, with the
// pixels beyond the edges counting as 0.
#include "app/ui/dialogs/card_shadow.hpp"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Slow reference for the shadow image. The image is the card with a margin of blur on each side,
// times scale, rounded up and at least 1 px: a 620 x 430 card with blur 30 at 0.5 gives 340 x 245.
QImage plain_shadow(double width, double height, double radius, double blur, const QColor& color, double scale) {
    const int w = std::max(1, static_cast<int>(std::ceil((width + 2 * blur) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil((height + 2 * blur) * scale)));
    QImage alpha(w, h, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read below.
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        QPainterPath path;
        path.addRoundedRect(QRectF(blur, blur, std::max(0.0, width), std::max(0.0, height)), radius, radius);
        p.fillPath(path, QColor(0, 0, 0, 255));
    }
    const double sigma = blur * scale / 2;
    // Three box blurs of width n have a combined variance of (n * n - 1) / 4. Setting that equal
    // to sigma squared gives n = sqrt(4 * sigma * sigma + 1), and r is half of n - 1. Blur 30 at
    // 0.5 has sigma 7.5, so r is 7 and n is 15; blur 1 at 0.5 gives r = 0, and the passes are
    // skipped.
    const int r = std::max(0, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<int> v(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v[static_cast<std::size_t>(y * w + x)] = alpha.constScanLine(y)[x];
    const int n = 2 * r + 1;
    // Adding n / 2 rounds to the nearest integer: with n = 15 a sum of 100 gives 107 / 15 = 7. The
    // divisor stays n at the edges too, where fewer pixels are summed.
    const auto mean = [n](int sum) { return (sum + n / 2) / n; };
    for (int pass = 0; pass < 3 && r > 0; ++pass) {
        // The row results go to a second buffer, because a window must read values that this pass
        // has not blurred yet.
        auto across = v;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int i = std::max(0, x - r); i <= std::min(w - 1, x + r); ++i) sum += v[static_cast<std::size_t>(y * w + i)];
                across[static_cast<std::size_t>(y * w + x)] = mean(sum);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int i = std::max(0, y - r); i <= std::min(h - 1, y + r); ++i) sum += across[static_cast<std::size_t>(i * w + x)];
                v[static_cast<std::size_t>(y * w + x)] = mean(sum);
            }
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<QRgb*>(out.scanLine(y))[x] = qPremultiply(
                qRgba(color.red(), color.green(), color.blue(), v[static_cast<std::size_t>(y * w + x)] * color.alpha() / 255));
    return out;
}

struct Case {
    double width, height, radius, blur, scale;
    QColor color;
};

TEST(CardShadow, IsTheRoundedRectangleBlurredThreeTimesInOneColour) {
    const Case cases[] = {
        {620, 430, 12, 30, 0.5, QColor(0, 0, 0, 0x90)},   // a dialog, as drawn
        {300, 200, 8, 20, 0.5, QColor(10, 20, 30, 200)},  // a coloured shadow
        {10, 5, 2, 30, 1.0, QColor(0, 0, 0, 255)},        // a blur wider than the card
        {1, 1, 0, 3, 2.0, QColor(255, 0, 0, 17)},         // tiny, enlarged
        {400, 90, 12, 1, 0.5, QColor(0, 0, 0, 0x90)},     // too little blur to blur
    };
    for (const auto& c : cases) {
        const QImage made = vantrel::ui::dialogs::CardShadow::render(c.width, c.height, c.radius, c.blur, c.color, c.scale);
        const QImage plain = plain_shadow(c.width, c.height, c.radius, c.blur, c.color, c.scale);
        EXPECT_EQ(made.size(), plain.size()) << c.width << " x " << c.height << ", blur " << c.blur;
        // The comparison has no tolerance, so a single pixel that differs by one step of rounding
        // fails the case.
        EXPECT_TRUE(made == plain) << c.width << " x " << c.height << ", blur " << c.blur;
    }
}

}  // namespace
