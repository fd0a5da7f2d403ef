// A Qt Quick GridView bound to the library's grid model: rows show, and a thumbnail delivery
// changes its one delegate without the view being rebuilt.
#include "library_harness.hpp"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

using namespace library_testing;

// Puts the harness's grid model under a live GridView and reads the cells back as QQuickItems. The
// view adds one to `made` for each delegate it completes. If that count is the same before and
// after a delivery and a click, the cells changed through their bindings and were not created
// again.
constexpr const char* grid_qml = R"(
import QtQuick
GridView {
    width: 300; height: 300; cellWidth: 100; cellHeight: 100
    model: grid_rows
    property int made: 0
    delegate: Item {
        objectName: "cell"
        required property var value
        width: 100; height: 100
        property string name: value.name
        property int status: value.status
        property bool selected: value.selected
        Component.onCompleted: GridView.view.made += 1
    }
}
)";

// Searches the whole item tree, because a GridView parents its delegates to an inner content item
// rather than to itself. Hidden items are left out of the result, so a delegate the view has put
// aside is not counted as a row.
void collect_cells(QQuickItem* item, QList<QQuickItem*>& out) {
    for (auto* child : item->childItems()) {
        if (child->objectName() == QStringLiteral("cell") && child->isVisible()) out.push_back(child);
        collect_cells(child, out);
    }
}

QList<QQuickItem*> cells(QQuickItem* grid) {
    QList<QQuickItem*> out;
    collect_cells(grid, out);
    // Child order need not follow row order. Sorting by name makes shown[i] the cell of row i,
    // since the photos are a, b and c.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->property("name").toString() < b->property("name").toString(); });
    return out;
}

TEST(LibraryGrid, DeliveryChangesOneDelegate) {
    Harness h;
    h.load({photo("a.jpg"), photo("b.jpg"), photo("c.jpg")});
    // Declared after the harness, so the engine and the view are destroyed before the model they
    // read.
    QQmlEngine engine;
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& warnings) {
        for (const auto& w : warnings) ADD_FAILURE() << w.toString().toStdString();
    });
    engine.rootContext()->setContextProperty(QStringLiteral("grid_rows"), h.state.grid_items());
    QQmlComponent component(&engine);
    component.setData(grid_qml, QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* grid = qobject_cast<QQuickItem*>(root.get());
    grid->setProperty("cacheBuffer", 0);
    // No window drives layout here, so pending model changes are applied by hand before the cells
    // are counted.
    QMetaObject::invokeMethod(grid, "forceLayout");
    auto shown = cells(grid);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0]->property("name").toString(), "a.jpg");
    EXPECT_EQ(shown[1]->property("status").toInt(), static_cast<int>(ThumbnailStatus::Pending));
    const int made = grid->property("made").toInt();

    thumbnails::ThumbnailMessage m;
    m.image = image(8, 8);
    m.generation = h.library.generation;
    m.index = 1;
    h.library.thumbnail_arrived(m);
    h.library.click(2, false, false);
    QMetaObject::invokeMethod(grid, "forceLayout");
    shown = cells(grid);
    EXPECT_EQ(shown[1]->property("status").toInt(), static_cast<int>(ThumbnailStatus::Ready));
    EXPECT_EQ(shown[0]->property("status").toInt(), static_cast<int>(ThumbnailStatus::Pending));
    EXPECT_TRUE(shown[2]->property("selected").toBool());
    EXPECT_EQ(grid->property("made").toInt(), made);

    // A new folder resets the rows in the same model.
    h.load({photo("x.jpg")});
    QMetaObject::invokeMethod(grid, "forceLayout");
    EXPECT_EQ(grid->property("count").toInt(), 1);
}

}  // namespace
