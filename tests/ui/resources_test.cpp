// The built-in resources: the icon at both sizes with an alpha channel, and the Inter faces.
#include "app/ui/resources/resources.hpp"

#include <QFontDatabase>
#include <QGuiApplication>

namespace vantrel::ui::resources {
namespace {

TEST(Resources, IconAtBothSizesWithTransparentCornersAndTheFourFaces) {
    // QGuiApplication keeps references to argc and argv, so they are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "ui_resources_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    for (int size : {256, 1024}) {
        const QImage icon = icon_image(size);
        // A wrong size ends the test here, before the pixel checks below rely on it.
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corner outside the tile is transparent";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
    // Outside the loop the name means the function again, not the local image.
    EXPECT_FALSE(icon().isNull());
    register_fonts();
    QList<int> weights;
    // Weights are gathered over all styles of the family, so further styles or repeated weights do
    // no harm.
    for (const QString& style : QFontDatabase::styles(QStringLiteral("Inter")))
        weights << QFontDatabase::weight(QStringLiteral("Inter"), style);
    for (int weight : {400, 500, 600, 700}) EXPECT_TRUE(weights.contains(weight)) << weight;
}

}  // namespace
}  // namespace vantrel::ui::resources
