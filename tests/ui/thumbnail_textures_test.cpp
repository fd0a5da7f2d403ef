// Cells showing one thumbnail draw one texture of their window's; the texture goes with the last
// cell that drew it.
#include "app/ui/globals/row_model.hpp"
#include "app/ui/library/thumbnail_picture.hpp"
#include "app/ui/library/thumbnail_textures.hpp"

#include <QColor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantrel::ui::library {
namespace {

QImage filled(QColor colour) {
    QImage image(40, 30, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

TEST(ThumbnailTextures, OnePerPictureSharedByItsCellsAndFreedWithThem) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    int argc = 1;
    char name[] = "thumbnail_textures_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    globals::RowModel rows;
    rows.set_rows({QVariantMap{{"image", filled(QColor(200, 30, 30))}}, QVariantMap{{"image", filled(QColor(30, 30, 200))}}});
    QQuickWindow window;
    window.resize(300, 100);
    std::vector<std::unique_ptr<ThumbnailPicture>> cells;
    for (int row : {0, 0, 1}) {
        auto cell = std::make_unique<ThumbnailPicture>();
        cell->setParentItem(window.contentItem());
        cell->setX(100.0 * static_cast<double>(cells.size()));
        cell->setSize(QSizeF(80, 60));
        cell->set_model(&rows);
        cell->set_row(row);
        cells.push_back(std::move(cell));
    }
    auto* textures = ThumbnailTextures::of(window);
    EXPECT_EQ(ThumbnailTextures::of(window), textures);

    QImage shot = window.grabWindow();
    EXPECT_EQ(textures->live(), 2u);
    // Each cell fits its picture: 80 × 60, centred.
    EXPECT_EQ(QColor(shot.pixel(40, 30)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(shot.pixel(140, 30)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(shot.pixel(240, 30)), QColor(30, 30, 200));

    // A new thumbnail for the first row is a new texture; the old one goes.
    rows.set_rows({QVariantMap{{"image", filled(QColor(30, 200, 30))}}, rows.at(1)});
    shot = window.grabWindow();
    EXPECT_EQ(textures->live(), 2u);
    EXPECT_EQ(QColor(shot.pixel(40, 30)), QColor(30, 200, 30));

    cells.clear();
    window.grabWindow();
    EXPECT_EQ(textures->live(), 0u);
}

}  // namespace
}  // namespace vantrel::ui::library
