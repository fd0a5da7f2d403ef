/*
 * Draws icon files from the source tree through Icon::render at a given size and tint, then probes
 * single pixels: the centre for the colour, a corner for transparency. Input that can't be drawn
 * must give a null image.
 */
#include "app/ui/widgets/icon.hpp"

#include <gtest/gtest.h>

#include <QUrl>

namespace vantrel::ui::widgets {
namespace {

QUrl own_glyph(const char* name) {
    return QUrl::fromLocalFile(QStringLiteral(VANTREL_SOURCE_DIR "/data/icons/") + QString::fromLatin1(name));
}

TEST(IconRender, TintReplacesTheColourAndItsAlphaMultipliesTheCoverage) {
    const QImage solid = Icon::render(own_glyph("star-filled.svg"), QSize(24, 24), QColor(255, 0, 0));
    ASSERT_FALSE(solid.isNull());
    EXPECT_EQ(solid.pixelColor(12, 12), QColor(255, 0, 0));
    EXPECT_EQ(solid.pixelColor(0, 23).alpha(), 0);

    // The caption glyphs are black drawings: they come out in the tint as well.
    const QImage close = Icon::render(own_glyph("caption-close.svg"), QSize(24, 24), QColor(0xee, 0xec, 0xe6));
    EXPECT_EQ(close.pixelColor(12, 12), QColor(0xee, 0xec, 0xe6));

    const QImage faint = Icon::render(own_glyph("star-filled.svg"), QSize(24, 24), QColor(0, 0, 0, 0x99));
    // The tint's alpha is 0x99 and the star fully covers its centre, so the product is 0x99 again;
    // one step is left for rounding.
    EXPECT_NEAR(faint.pixelColor(12, 12).alpha(), 0x99, 1);
}

TEST(IconRender, NothingWithoutAReadableDrawing) {
    EXPECT_TRUE(Icon::render(QUrl(), QSize(16, 16), Qt::red).isNull());
    EXPECT_TRUE(Icon::render(own_glyph("no-such-glyph.svg"), QSize(16, 16), Qt::red).isNull());
    // A readable drawing still gives nothing when one side of the size is zero.
    EXPECT_TRUE(Icon::render(own_glyph("star-filled.svg"), QSize(0, 16), Qt::red).isNull());
}

}  // namespace
}  // namespace vantrel::ui::widgets
