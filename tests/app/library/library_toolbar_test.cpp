// The library toolbar in the real library view, over the real library reading a folder of a JPEG,
// a PNG, a TIFF and a DNG: its menus, direction button and search field change what the grid's
// model holds, through the library's own view-options handler.
#include "library_harness.hpp"
#include "mixed_folder.hpp"

#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/qml_engine.hpp"
#include "app/ui/resources/resources.hpp"
#include "support/deadline.hpp"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

using namespace library_testing;
using vantrel::ui::globals::UiGlobals;

// `visible: true` matters here: SetUp waits for the window to be exposed, and the mouse and key
// events are sent to that window.
constexpr const char* window_qml = R"(
import QtQuick
import QtQuick.Window
import Vantrel.Library
Window {
    width: 1000
    height: 700
    visible: true
    LibraryView {}
}
)";

// Depth-first search by objectName, where the first match wins. Visual children are searched
// before QObject children, because an item's visual parent and its QObject parent can differ in
// QML and either tree alone could miss a part. A matching name on something that isn't a
// QQuickItem gives null, so the caller's loop carries on with the next child.
QQuickItem* find(QObject* within, const char* name) {
    if (!within) return nullptr;
    if (within->objectName() == QLatin1String(name)) return qobject_cast<QQuickItem*>(within);
    if (auto* item = qobject_cast<QQuickItem*>(within))
        for (auto* child : item->childItems())
            if (auto* found = find(child, name)) return found;
    for (auto* child : within->children())
        if (auto* found = find(child, name)) return found;
    return nullptr;
}

// The offscreen platform draws with Qt's software renderer only; chosen before any window exists.
struct SoftwareRenderer {
    // Qt takes the graphics API only before the first scene graph starts. As the fixture's first
    // member, this constructor runs ahead of the engine and every window.
    SoftwareRenderer() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

// Member order is part of the setup. `state` refers to an object looked up through `engine`, and
// `library` holds pointers to `state` and `status_window`, so each must be built after what it
// uses. Destruction runs in reverse: the QML window goes first, then the library, and the engine
// after both.
struct ToolbarOverLibrary : testing::Test, JobQueues {
    SoftwareRenderer renderer;
    QQmlEngine engine;
    LibraryState& state = UiGlobals::of(engine).get<LibraryState>();
    MainWindowRoot status_window;
    Library library{std::make_shared<thumbnails::Thumbnails>(thumbnails::RenderConfig{}, thumbnails::Deliver{}, nullptr),
                    LibraryUi{&state, &UiGlobals::of(engine).get<DialogsState>(), &status_window}, queued_services()};
    test_support::TempFolder folder;
    std::unique_ptr<QQuickWindow> window;
    QStringList warnings;

    // Hides the base's settle, hence the qualified call. The library's queued work is finished
    // first, then the Qt events it may have posted are delivered.
    void settle() {
        JobQueues::settle(library);
        QCoreApplication::processEvents();
    }

    void SetUp() override {
        write_jpeg(folder / "a.jpg", 16, 12, QColor(200, 40, 40));
        write_png(folder / "b.png", 16, 12, QColor(40, 200, 40));
        write_tiff(folder / "c.tif", 16, 12, QColor(40, 40, 200));
        write_dng(folder / "d.dng");
        // This link makes the toolbar tests real: a control changes an option in `state`, and the
        // callback has the library rebuild its rows. No test body here calls
        // on_view_options_changed itself.
        state.view_options_changed_callback.install([this] { library.on_view_options_changed(); });
        library.push_view_choices();
        library.reload_folder(folder.path(), std::nullopt);
        settle();

        vantrel::ui::resources::register_fonts();
        vantrel::ui::prepare_engine(engine);
        engine.setOutputWarningsToStandardError(false);
        // Connected before the component is created, so warnings raised while the QML loads are
        // collected too. TearDown fails the test if there are any.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& w : list) warnings << w.toString();
        });
        QQmlComponent component(&engine);
        component.setData(window_qml, QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        // A failed ASSERT in SetUp skips the test body, so the body can rely on `window` being
        // set. TearDown still runs and reports the collected QML warnings.
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    }

    void TearDown() override { EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString(); }

    // Reads the model's rows rather than the drawn cells, so the result doesn't depend on which
    // cells the view has created or scrolled into sight.
    std::vector<std::string> grid_names() const {
        std::vector<std::string> out;
        for (const auto& row : state.grid_items()->rows()) out.push_back(row.toMap().value("name").toString().toStdString());
        return out;
    }
    QQuickItem* part(const char* name) { return find(window->contentItem(), name); }
    QString count_text() { return part("photo_count")->property("text").toString(); }

    // A negative x stands for the item's centre, as in the default argument. The point is in the
    // item's own coordinates and is mapped to the scene, since mouseClick expects a position in
    // the window. A failed ASSERT leaves only this helper, and the calling test goes on.
    void click(QQuickItem* item, QPointF at = {-1, -1}) {
        ASSERT_TRUE(item);
        if (at.x() < 0) at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
        QCoreApplication::processEvents();
    }
    // Opens a toolbar menu and picks its entry `row`.
    void pick(const char* button, const char* popup_property, int row) {
        click(part(button));
        // A popup isn't a QQuickItem, so `find` can't return it; the toolbar exposes it through a
        // property instead.
        auto* popup = part("library_toolbar")->property(popup_property).value<QObject*>();
        ASSERT_TRUE(popup) << button;
        // `opened` turns true only once the popup has finished opening, so the click that follows
        // doesn't land on a row still in transition.
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, test_support::stretched_ms(5000)));
        auto* content = popup->property("contentItem").value<QQuickItem*>();
        const std::string name = "row_" + std::to_string(row);
        // Rows are named from zero, as in "row_0". The click goes near the row's left end instead
        // of its centre.
        click(find(content, name.c_str()), {40, 15});
    }
};

TEST_F(ToolbarOverLibrary, MenusDirectionAndSearchReorderTheGrid) {
    EXPECT_EQ(grid_names(), (std::vector<std::string>{"a.jpg", "b.png", "c.tif", "d.dng"}));
    EXPECT_EQ(count_text(), "4 photos");
    const auto type_choices = state.type_filter_choices()->rows();
    // Guards the index on the next line. Entry 1 counts one RAW photo because only the DNG among
    // the four files is RAW.
    ASSERT_GE(type_choices.size(), 2);
    EXPECT_EQ(type_choices[1].toString(), "RAW (1)");
    EXPECT_EQ(find(part("type_menu_button"), "label")->property("text").toString(), "All types (4)");

    // "RAW (1)": the DNG alone.
    pick("type_menu_button", "type_popup", 1);
    EXPECT_EQ(grid_names(), (std::vector<std::string>{"d.dng"}));
    EXPECT_EQ(count_text(), "1 of 4");
    pick("type_menu_button", "type_popup", 0);
    EXPECT_EQ(grid_names().size(), 4u);

    // By name, then descending: the exact reverse.
    pick("sort_menu_button", "sort_popup", 0);
    // The button toggles the direction, so the next click on it, after the type sort is picked,
    // brings ascending back.
    click(part("sort_direction_button"));
    EXPECT_TRUE(state.sort_descending());
    EXPECT_EQ(grid_names(), (std::vector<std::string>{"d.dng", "c.tif", "b.png", "a.jpg"}));
    // By type, ascending again: the extensions' order.
    pick("sort_menu_button", "sort_popup", 4);
    click(part("sort_direction_button"));
    // The extensions compare as dng, jpg, png, tif, which puts d.dng ahead of a.jpg.
    EXPECT_EQ(grid_names(), (std::vector<std::string>{"d.dng", "a.jpg", "b.png", "c.tif"}));

    // Typing narrows at each keystroke.
    click(part("search_input"));
    QTest::keyClick(window.get(), Qt::Key_C);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.search_text(), "c");
    EXPECT_EQ(grid_names(), (std::vector<std::string>{"c.tif"}));
    EXPECT_EQ(count_text(), "1 of 4");
    // The text is now "cx", which no name contains. The total after "of" stays at the folder's
    // four.
    QTest::keyClick(window.get(), Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_EQ(count_text(), "0 of 4");
    click(part("clear_button"));
    EXPECT_EQ(state.search_text(), "");
    EXPECT_EQ(count_text(), "4 photos");

    // The rating and flag filter over photos with no marks: "Picked" shows none.
    pick("filter_menu_button", "culling_popup", 1);
    EXPECT_EQ(count_text(), "0 of 4");
    // photo_count is the number of photos in the folder, not of rows shown, so it stays 4 while
    // the filter hides them all.
    EXPECT_EQ(state.photo_count(), 4);
}

}  // namespace
