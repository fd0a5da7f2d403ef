// Under Xvfb, in process: the export window opened from the main window over a real photo shows
// the options column. Picking PNG removes the quality row, "Custom" shows the size fields, the
// lock derives the height from a typed width, and the options land in settings.json before the
// export writes a PNG of that size.
#include <vulkan/vulkan.h>

#include "app/editor/answering_platform.hpp"
#include "app/editor/exporting/export_open_photo.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/shared_gpu.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

using tests::click;
using tests::item_below;
using tests::item_named;

QQuickItem* segment(ui::MainWindowRoot& window, const char* row, int index) {
    auto* holder = item_named(window, row);
    if (!holder) return nullptr;
    return item_below(holder, QStringLiteral("segment_%1").arg(index));
}

bool loaded(ui::MainWindowRoot& window, const char* slot) {
    auto* loader = item_named(window, slot);
    return loader && loader->property("item").value<QQuickItem*>() != nullptr;
}

TEST(XvfbExportOptions, TheColumnEditsTheOptionsThatTheExportUses) {
    auto& s = shared();
    test_support::TempFolder folder;
    ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    // The library lists the home folder among its places: a test keeps to its own.
    ::setenv("HOME", folder.path().c_str(), 1);
    const auto photo = folder.path() / "landscape.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 600 400 >/dev/null").c_str()), 0);

    QQmlEngine engine;
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<ui::MainWindowRoot> window(*made);
    auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
    auto cell = editor::current_editor();
    window->resize(1280, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    auto& globals = ui::globals::UiGlobals::of(engine);
    auto& dialogs = globals.get<ui::globals::DialogsState>();
    auto& options = globals.get<ui::globals::SettingsState>();

    // Straight into the editor: the library's folder reading plays no part here.
    window->set_editor_showing(true);
    editor::load::open_photo(cell, photo, std::nullopt, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return window->photo_state() == 3 && e->open && !e->develop_timer;
    }));

    ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }));

    // The title bar's Export opens the window with the column. On an idle editor the window's
    // frame is there when the call returns and the column is made in a later event: building
    // both at once held the UI thread too long.
    window->export_();
    ASSERT_TRUE(dialogs.export_dialog_open());
    EXPECT_NE(item_named(*window, "export_panel"), nullptr);
    EXPECT_NE(item_named(*window, "options_slot"), nullptr);
    EXPECT_EQ(item_named(*window, "options_panel"), nullptr);
    ASSERT_TRUE(test_support::spin_until([&] { return item_named(*window, "options_panel") != nullptr; }, 10s));
    test_support::spin_until([&] { return loaded(*window, "quality_slot"); }, 2s);
    EXPECT_TRUE(loaded(*window, "quality_slot"));
    EXPECT_FALSE(loaded(*window, "size_row_slot"));
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/export_options_jpeg.png")));

    click(*window, segment(*window, "format_row", 1));
    EXPECT_EQ(options.export_format(), 1);
    EXPECT_FALSE(loaded(*window, "quality_slot"));
    click(*window, segment(*window, "size_choice", 1));
    EXPECT_TRUE(options.export_resize());
    ASSERT_TRUE(loaded(*window, "size_row_slot"));
    EXPECT_TRUE(loaded(*window, "sharpening_slot"));

    // The photo is 3 : 2; the lock is closed, so typing a width derives the height.
    auto* width_input = item_below(item_named(*window, "width_field"), QStringLiteral("input"));
    click(*window, width_input);
    QTest::keySequence(window.get(), QKeySequence::SelectAll);
    for (char c : {'4', '5', '0'}) QTest::keyClick(window.get(), c);
    test_support::spin_until([&] { return options.export_long_edge() == 450; }, 2s);
    EXPECT_EQ(options.export_long_edge(), 450);
    EXPECT_EQ(options.export_exact_height(), 300);
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/export_options_custom.png")));

    // What the Export button does: store, then export.
    options.export_options_changed();
    const auto stored = settings::Settings::load_from(folder.path() / "config" / "vantrel").export_options;
    EXPECT_EQ(stored.format, vantrel_core::options::ExportFormat::Png);
    EXPECT_EQ(stored.size, vantrel_core::options::ExportSize::long_edge(450));
    dialogs.set_export_dialog_open(false);
    editor_test::AnsweringPlatform platform;
    platform.answer = folder.path() / "out.png";
    editor::exporting::start_export(cell, platform);
    ASSERT_TRUE(test_support::spin_until([&] { return window->status_text().startsWith("Exported "); }))
        << dialogs.notice_text().toStdString();
    const QImage exported(QString::fromStdString((folder.path() / "out.png").string()));
    EXPECT_EQ(exported.size(), QSize(450, 300));

    editor::shared::set_event_loop_alive(false);
    cell.reset();
    editor::set_current_editor(nullptr);
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
