// The modal layer in the real main window under Xvfb (Qt's software renderer): a left press on
// the window's edges reaches the window's own resize handler with the matching edges, and the
// dialogs, the notice and the tooltip draw over the window in their order.
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/tooltip_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "app/window/chrome.hpp"
#include "app/window/create_main_window.hpp"
#include "support/deadline.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/colours.hpp"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantrel {
namespace {

void application() {
    static QGuiApplication* app = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        static int argc = 1;
        static char name[] = "ui_xvfb_modal_tests";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// Stands in for the window system's side: records the resizes asked for.
class RecordingShell : public window::WindowShell {
public:
    std::vector<Qt::Edges> resizes;
    Result start_move(QWindow&) override { return {}; }
    Result start_resize(QWindow&, Qt::Edges edges) override {
        resizes.push_back(edges);
        return {Outcome::started, {}};
    }
};

// Loaded items hang in the visual tree, not always among the QObject children.
QQuickItem* find_item(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = find_item(child, name)) return found;
    return nullptr;
}

class ModalWindowOnX11 : public testing::Test {
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder.path() / "data").string()));
        auto made = window::create_main_window(engine, false);
        ASSERT_TRUE(made) << made.error();
        window.reset(*made);
        // The window's own resize handler, over a shell that only records.
        window::install_chrome_handlers(*window, shell);
        window->show();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(10000)));
        QTest::qWait(100);
    }

    void TearDown() override {
        if (window) window->hide();
    }

    ui::globals::DialogsState& dialogs() {
        return ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>();
    }

    QImage grab() {
        QTest::qWait(200);
        return window->grabWindow();
    }

    test_support::TempFolder folder;
    QQmlEngine engine;
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    std::unique_ptr<ui::MainWindowRoot> window;
};

TEST_F(ModalWindowOnX11, ALeftPressOnAnEdgeStartsTheMatchingResize) {
    const int w = window->width(), h = window->height();
    const std::vector<std::pair<QPoint, Qt::Edges>> presses{
        {{w / 2, 1}, Qt::TopEdge},
        {{w / 2, h - 2}, Qt::BottomEdge},
        {{w - 2, h / 2}, Qt::RightEdge},
        {{1, h / 2}, Qt::LeftEdge},
        {{w - 2, 1}, Qt::TopEdge | Qt::RightEdge},
        {{4, 2}, Qt::TopEdge | Qt::LeftEdge},
        {{w - 1, h - 1}, Qt::BottomEdge | Qt::RightEdge},
        {{2, h - 3}, Qt::BottomEdge | Qt::LeftEdge},
    };
    for (const auto& [point, edges] : presses) {
        shell->resizes.clear();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, point);
        QTest::qWait(20);
        ASSERT_EQ(shell->resizes.size(), 1u) << point.x() << "," << point.y();
        EXPECT_EQ(shell->resizes[0], edges) << point.x() << "," << point.y();
    }
    shell->resizes.clear();
    QTest::mousePress(window.get(), Qt::RightButton, {}, {w / 2, 1});
    QTest::mouseRelease(window.get(), Qt::RightButton, {}, {w / 2, 1});
    QTest::qWait(20);
    EXPECT_TRUE(shell->resizes.empty());
}

TEST_F(ModalWindowOnX11, TheNoticeDimsTheWindowAndTheTooltipDrawsAboveIt) {
    const QImage before = grab();
    const QPoint probe(window->width() / 2, window->height() - 40);
    auto& d = dialogs();
    d.set_notice_title(QStringLiteral("Export failed"));
    d.set_notice_text(QStringLiteral("The folder is read-only."));
    d.set_notice_visible(true);
    const QImage dimmed = grab();
    // The backdrop lays black at alpha 0xa0 over what was there.
    EXPECT_LT(qGray(dimmed.pixel(probe)), qGray(before.pixel(probe)) + 1);
    EXPECT_LE(qGray(dimmed.pixel(probe)), qGray(before.pixel(probe)) * 96 / 255 + 2);

    auto& tooltip = ui::globals::UiGlobals::of(engine).get<ui::globals::TooltipState>();
    tooltip.set_text(QStringLiteral("Undo"));
    tooltip.set_x(probe.x());
    tooltip.set_y(probe.y() - 200);
    tooltip.set_anchor_width(20);
    tooltip.set_anchor_height(20);
    tooltip.set_visible(true);
    const QImage over = grab();
    // The bubble's fill (#1a1a17) inside it, not the dimmed window.
    const QPoint inside(probe.x() + 4, probe.y() - 200 + 20 + 6 + 4);
    EXPECT_TRUE(vantrel::tests::within_levels(QColor(over.pixel(inside)), QColor(0x1a, 0x1a, 0x17))) << QColor(over.pixel(inside)).name().toStdString();
    tooltip.set_visible(false);

    // "OK" closes the notice; a click beside the card does not.
    auto* ok = find_item(window->contentItem(), QStringLiteral("primary_ok"));
    ASSERT_TRUE(ok);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(10, window->height() / 2));
    QTest::qWait(20);
    EXPECT_TRUE(d.notice_visible());
    const QPointF centre = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    QTest::qWait(20);
    EXPECT_FALSE(d.notice_visible());
}

}  // namespace
}  // namespace vantrel
