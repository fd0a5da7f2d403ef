#include "app/ui/dialogs/card_shadow.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace vantrel::ui::dialogs {

namespace {

// The shadow is smooth, so it is drawn at half the resolution and scaled up.
constexpr double shadow_scale = 0.5;

// A window's sum of 2r + 1 values divided by 2r + 1, rounded: looked up, as a division per pixel
// was most of the blur's time.
std::vector<uchar> means_of(int width) {
    std::vector<uchar> means(static_cast<std::size_t>(255 * width + 1));
    for (std::size_t sum = 0; sum < means.size(); ++sum)
        means[sum] = static_cast<uchar>((static_cast<int>(sum) + width / 2) / width);
    return means;
}

// One pass of a box blur of radius r over a row of `n` values.
void box_row(uchar* line, int n, int r, const std::vector<uchar>& means, std::vector<int>& scratch) {
    scratch.assign(line, line + n);
    int sum = 0;
    for (int i = 0; i < std::min(r, n); ++i) sum += scratch[static_cast<std::size_t>(i)];
    for (int i = 0; i < n; ++i) {
        const int in = i + r;
        const int out = i - r - 1;
        if (in < n) sum += scratch[static_cast<std::size_t>(in)];
        if (out >= 0) sum -= scratch[static_cast<std::size_t>(out)];
        line[i] = means[static_cast<std::size_t>(sum)];
    }
}

// Three box blurs approximate a Gaussian of this standard deviation. The columns are blurred
// all at once, a row at a time, so that the image is read in the order it lies in memory.
void blur_alpha(QImage& alpha, double sigma) {
    const int r = std::max(0, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    if (r == 0) return;
    const int w = alpha.width();
    const int h = alpha.height();
    const auto row_length = static_cast<std::size_t>(w);
    const int stride = static_cast<int>(alpha.bytesPerLine());
    uchar* bits = alpha.bits();
    const auto means = means_of(2 * r + 1);
    std::vector<int> scratch;
    std::vector<uchar> rows(row_length * static_cast<std::size_t>(h));
    std::vector<int> sums(row_length);
    const auto row = [&](int y) { return rows.data() + static_cast<std::size_t>(y) * row_length; };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) box_row(bits + y * stride, w, r, means, scratch);
        for (int y = 0; y < h; ++y) std::copy_n(bits + y * stride, w, row(y));
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = 0; y < std::min(r, h); ++y)
            for (std::size_t x = 0; x < row_length; ++x) sums[x] += row(y)[x];
        for (int y = 0; y < h; ++y) {
            if (y + r < h)
                for (std::size_t x = 0; x < row_length; ++x) sums[x] += row(y + r)[x];
            if (y - r - 1 >= 0)
                for (std::size_t x = 0; x < row_length; ++x) sums[x] -= row(y - r - 1)[x];
            uchar* line = bits + y * stride;
            for (std::size_t x = 0; x < row_length; ++x) line[x] = means[static_cast<std::size_t>(sums[x])];
        }
    }
}

}  // namespace

CardShadow::CardShadow(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void CardShadow::set_color(const QColor& color) {
    if (color_ == color) return;
    color_ = color;
    stale_ = true;
    emit color_changed();
    update();
}

void CardShadow::set_radius(double radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    stale_ = true;
    emit radius_changed();
    update();
}

void CardShadow::set_blur(double blur) {
    if (blur_ == blur) return;
    blur_ = blur;
    stale_ = true;
    emit blur_changed();
    update();
}

QImage CardShadow::render(double width, double height, double radius, double blur, const QColor& color,
                          double scale) {
    const int w = std::max(1, static_cast<int>(std::ceil((width + 2 * blur) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil((height + 2 * blur) * scale)));
    QImage alpha(w, h, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        QPainterPath path;
        path.addRoundedRect(QRectF(blur, blur, std::max(0.0, width), std::max(0.0, height)), radius, radius);
        p.fillPath(path, QColor(0, 0, 0, 255));
    }
    // A blur of b px fades over about b px: a standard deviation of half of it.
    blur_alpha(alpha, blur * scale / 2);

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    // The colour at each of the 256 coverages.
    const int a = color.alpha();
    std::array<QRgb, 256> shades{};
    for (int c = 0; c < 256; ++c)
        shades[static_cast<std::size_t>(c)] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), c * a / 255));
    for (int y = 0; y < h; ++y) {
        const uchar* in = alpha.constScanLine(y);
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) px[x] = shades[in[x]];
    }
    return out;
}

void CardShadow::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    if (now.size() != before.size()) {
        stale_ = true;
        update();
    }
}

namespace {

// The node owns its texture, made again only when the shadow changes.
struct ShadowNode : QSGNode {
    QSGImageNode* image = nullptr;
    std::unique_ptr<QSGTexture> texture;
};

}  // namespace

QSGNode* CardShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<ShadowNode*>(old);
    const QSizeF size(width(), height());
    if (size.width() <= 0 || size.height() <= 0 || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new ShadowNode;
        node->image = window()->createImageNode();
        node->image->setOwnsTexture(false);
        node->image->setFiltering(QSGTexture::Linear);
        node->appendChildNode(node->image);
        stale_ = true;
    }
    if (stale_ || !node->texture) {
        // Drawn small: the GPU's filtering stretches it as smoothly as the picture is.
        const QImage shadow = render(size.width() - 2 * blur_, size.height() - 2 * blur_, radius_, blur_, color_, shadow_scale);
        node->texture.reset(window()->createTextureFromImage(shadow));
        if (!node->texture) {
            delete node;
            return nullptr;
        }
        node->image->setTexture(node->texture.get());
        stale_ = false;
    }
    node->image->setRect(QRectF(QPointF(0, 0), size));
    node->image->setSourceRect(QRectF(QPointF(0, 0), node->texture->textureSize()));
    return node;
}

}  // namespace vantrel::ui::dialogs
