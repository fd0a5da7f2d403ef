// Under Xvfb, in process: vantrel's window with its editor on the shared device. The settings
// window's Presets page lists the presets saved in the configuration folder, deletes one after
// its row's confirmation, imports another through a fake desktop portal and shows the folder
// through a fake opener; the Keyboard page lists every shortcut; the About page shows the
// version, the adapter in use and the idle updates state, and its links reach the opener.
#include <vulkan/vulkan.h>

#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/window_state.hpp"
#include "app/window/create_main_window.hpp"
#include "core/look/presets.hpp"
#include "support/fake_portal.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/bus_first.hpp"
#include "ui/xvfb/shared_gpu.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void keep_shot(ui::MainWindowRoot& window, const char* name) {
    EXPECT_TRUE(window.grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

using tests::click;

QQuickItem* find_item(QQuickItem* scope, const QString& name) { return tests::item_below(scope, name); }
// Within the settings window's page body: other screens have items of the same names.
QQuickItem* find_item(ui::MainWindowRoot& window, const char* name) {
    return tests::item_below(tests::item_named(window, "page_body"), QString::fromUtf8(name));
}

QStringList names_of(ui::globals::RowModel* model) {
    QStringList out;
    for (const QVariant& row : model->rows()) out << row.toString();
    return out;
}

const auto* const bus_first = testing::AddGlobalTestEnvironment(new tests::BusFirst);

TEST(XvfbSettingsPages, PresetsKeyboardAndAbout) {
    auto& s = shared();
    test_support::FakePortal portal;
    ASSERT_TRUE(portal.registered());
    test_support::TempFolder root;
    const fs::path config = root.path() / "config";
    const fs::path presets_folder = config / "vantrel" / "Presets";
    ::setenv("HOME", root.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    // The desktop opener: a script of ours on PATH that writes down what it is asked to open.
    const fs::path bin = root.path() / "bin";
    const fs::path opened = root.path() / "opened.txt";
    fs::create_directories(bin);
    test_support::write_bytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);

    // Two presets saved as the picker saves them, and a third file to import.
    {
        vantrel_core::look::presets::PresetList list;
        using vantrel_core::look::Preset;
        ASSERT_TRUE(vantrel_core::look::presets::save_user_preset(list, presets_folder,
                                                                  Preset::make("Warm evening", std::nullopt, {})));
        ASSERT_TRUE(vantrel_core::look::presets::save_user_preset(list, presets_folder,
                                                                  Preset::make("Cool morning", std::nullopt, {})));
        vantrel_core::look::presets::PresetList elsewhere;
        ASSERT_TRUE(vantrel_core::look::presets::save_user_preset(elsewhere, root.path() / "downloads",
                                                                  Preset::make("Faded film", std::nullopt, {})));
    }
    const auto preset_files = [&] {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(presets_folder)) out.insert(entry.path().filename().string());
        return out;
    };
    const auto before = preset_files();
    ASSERT_EQ(before.size(), 2u);

    QQmlEngine engine;
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<ui::MainWindowRoot> window(*made);
    auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
    auto cell = editor::current_editor();
    window->resize(1360, 860);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
    auto& globals = ui::globals::UiGlobals::of(engine);
    auto& settings = globals.get<ui::globals::SettingsState>();

    // The Presets page: the saved presets, one row each.
    settings.set_settings_page(5);
    settings.set_settings_open(true);
    ASSERT_TRUE(test_support::spin_until([&] { return find_item(*window, "preset_list_panel") != nullptr; }, 10s));
    auto* panel = find_item(*window, "preset_list_panel");
    EXPECT_EQ(names_of(settings.user_presets()).size(), 2);
    EXPECT_TRUE(names_of(settings.user_presets()).contains("Warm evening"));
    EXPECT_EQ(panel->height(), 2 * 40 + 2);
    EXPECT_EQ(find_item(*window, "folder_path")->property("item").value<QQuickItem*>()->property("text").toString(),
              QString::fromStdString(presets_folder.string()));
    QTest::qWait(300);
    keep_shot(*window, "settings_presets.png");

    // The row of "Warm evening": the trash button asks, "Delete" removes the file.
    const int row = static_cast<int>(names_of(settings.user_presets()).indexOf("Warm evening"));
    QVariant found;
    QMetaObject::invokeMethod(panel->property("item").value<QQuickItem*>(), "row_at", Q_RETURN_ARG(QVariant, found),
                              Q_ARG(QVariant, row));
    auto* row_item = found.value<QQuickItem*>();
    ASSERT_NE(row_item, nullptr);
    click(*window, find_item(row_item, QStringLiteral("trash_button")));
    EXPECT_EQ(settings.pending_delete_preset(), QStringLiteral("Warm evening"));
    ASSERT_NE(find_item(row_item, QStringLiteral("delete_button")), nullptr);
    QTest::qWait(300);
    keep_shot(*window, "settings_presets_confirm.png");
    click(*window, find_item(row_item, QStringLiteral("delete_button")));
    ASSERT_TRUE(test_support::spin_until([&] { return names_of(settings.user_presets()) == QStringList{"Cool morning"}; }));
    EXPECT_EQ(preset_files().size(), 1u);
    EXPECT_EQ(settings.pending_delete_preset(), QString());

    // "Import…" asks the portal for a file; the chosen one joins the presets.
    const std::size_t asked = portal.calls.size();
    click(*window, find_item(*window, "import_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return portal.calls.size() == asked + 1; }));
    EXPECT_EQ(portal.calls.back().title.toStdString(), "Import preset");
    fs::path chosen;
    for (const auto& entry : fs::directory_iterator(root.path() / "downloads")) chosen = entry.path();
    portal.respond(asked, 0, {QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(chosen.string())).toEncoded())});
    ASSERT_TRUE(test_support::spin_until([&] { return names_of(settings.user_presets()).contains("Faded film"); }));
    EXPECT_EQ(preset_files().size(), 2u);
    EXPECT_EQ(find_item(*window, "preset_list_panel")->height(), 2 * 40 + 2);

    // "Show" opens the presets folder.
    click(*window, find_item(*window, "show_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return test_support::read_bytes(opened).find("Presets") != std::string::npos; }, 10s));
    EXPECT_EQ(test_support::read_bytes(opened), presets_folder.string() + "\n");
    fs::remove(opened);

    // The Keyboard page: every entry the keymap publishes.
    settings.set_settings_page(7);
    settings.refresh_settings_rows();
    ASSERT_TRUE(test_support::spin_until([&] { return find_item(*window, "mouse_heading") != nullptr; }, 10s));
    EXPECT_EQ(globals.get<ui::globals::WindowState>().shortcut_entries()->count(), 60);
    QTest::qWait(300);
    keep_shot(*window, "settings_keyboard.png");

    // The About page: version, adapter, no updater here, and the links reach the opener.
    settings.set_settings_page(8);
    settings.refresh_settings_rows();
    ASSERT_TRUE(test_support::spin_until([&] { return find_item(*window, "gpu_row") != nullptr; }, 10s));
    EXPECT_EQ(find_item(*window, "version")->property("text").toString(), QStringLiteral("Version 1.1.1"));
    EXPECT_EQ(find_item(*window, "gpu_name")->property("text").toString(),
              QString::fromStdString(s.gpu.adapter.info().name));
    EXPECT_TRUE(find_item(*window, "gpu_details")->property("text").toString().startsWith(QStringLiteral("· ")));
    EXPECT_EQ(find_item(*window, "updates_panel")->property("item").value<QQuickItem*>(), nullptr);
    QTest::qWait(300);
    keep_shot(*window, "settings_about.png");
    click(*window, find_item(find_item(*window, "log_row"), QStringLiteral("link")));
    ASSERT_TRUE(test_support::spin_until([&] { return test_support::read_bytes(opened).ends_with("\n"); }, 10s));
    EXPECT_EQ(test_support::read_bytes(opened), (config / "vantrel" / "logs").string() + "\n");
    fs::remove(opened);
    click(*window, find_item(find_item(*window, "website_row"), QStringLiteral("link")));
    ASSERT_TRUE(test_support::spin_until([&] { return test_support::read_bytes(opened).ends_with("\n"); }, 10s));
    EXPECT_TRUE(test_support::read_bytes(opened).starts_with("https://")) << test_support::read_bytes(opened);

    // The licences window from the About page: the program's own licence first, then every
    // library, font, icon set and data set, the RAW plug-in's databases with their attribution.
    settings.set_settings_open(false);
    auto& dialogs = globals.get<ui::globals::DialogsState>();
    dialogs.show_licences();
    EXPECT_TRUE(test_support::spin_until([&] { return tests::item_named(*window, "licences_window") != nullptr; }, 10s));
    QStringList titles, users;
    for (const QVariant& row : dialogs.licences()->rows()) {
        titles << row.toMap().value("title").toString();
        users << row.toMap().value("used_by").toString();
    }
    EXPECT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.value(0), QStringLiteral("VANTReL License"));
    EXPECT_TRUE(titles.contains(QStringLiteral("Creative Commons Attribution-ShareAlike 3.0 Unported")));
    EXPECT_TRUE(users.filter(QStringLiteral("cameras.toml")).size() == 1) << users.join(" | ").toStdString();
    EXPECT_TRUE(users.filter(QStringLiteral("lenses.toml")).size() == 1) << users.join(" | ").toStdString();
    EXPECT_FALSE(users.filter(QStringLiteral("libxcb")).isEmpty()) << users.join(" | ").toStdString();
    QTest::qWait(400);
    keep_shot(*window, "licences_window.png");
    dialogs.set_licences_open(false);

    editor::shared::set_event_loop_alive(false);
    cell.reset();
    editor::set_current_editor(nullptr);
    expect_no_validation_messages(s);
}

// The option row of a key on the shown page.
QQuickItem* option_row(QQuickItem* scope, const QString& key) {
    if (!scope) return nullptr;
    if (scope->objectName() == QStringLiteral("option_row") && scope->property("key").toString() == key) return scope;
    for (QQuickItem* child : scope->childItems())
        if (auto* found = option_row(child, key)) return found;
    return nullptr;
}

// A switch row flipped with the pointer: the setting takes effect and settings.json holds it, and
// flipping it back writes it back.
TEST(XvfbSettingsPages, ASwitchRowFlippedByPointerIsWrittenToTheSettingsFile) {
    auto& s = shared();
    test_support::TempFolder root;
    const fs::path config = root.path() / "config";
    ::setenv("HOME", root.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    QQmlEngine engine;
    auto made = window::create_main_window(engine, false);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<ui::MainWindowRoot> window(*made);
    auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
    // Alive before the editor starts: its catalog thread may hand over its start report at once.
    editor::shared::set_event_loop_alive(true);
    editor::setup(*window, gpu, settings::Settings{}, editor::LaunchOptions::make(std::nullopt, false), false);
    auto cell = editor::current_editor();
    window->resize(1360, 860);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto& globals = ui::globals::UiGlobals::of(engine);
    auto& settings = globals.get<ui::globals::SettingsState>();
    auto& editor_state = globals.get<ui::globals::EditorState>();
    const fs::path file = config / "vantrel" / "settings.json";
    const auto histogram_on_disk = [&] { return settings::Settings::load_from(config / "vantrel").show_histogram; };
    ASSERT_TRUE(settings::Settings{}.show_histogram) << "the histogram shows by default";

    // The Display page, its "Display histogram" row. The page's rows are made again from the
    // settings after every change, so the switch is looked up afresh each time.
    settings.set_settings_page(0);
    settings.set_settings_open(true);
    const auto histogram_switch = [&]() -> QQuickItem* {
        QQuickItem* row = option_row(tests::item_named(*window, "page_body"), QStringLiteral("display.histogram"));
        return row ? tests::item_below(row, QStringLiteral("row_switch")) : nullptr;
    };
    ASSERT_TRUE(test_support::spin_until([&] { return histogram_switch() != nullptr; }, 10s));
    EXPECT_TRUE(histogram_switch()->property("checked").toBool());
    // Laid out where the pointer can reach it.
    ASSERT_TRUE(test_support::spin_until([&] {
        QQuickItem* flip = histogram_switch();
        if (!flip || flip->width() <= 0 || flip->height() <= 0) return false;
        const QPointF centre = flip->mapToScene(QPointF(flip->width() / 2, flip->height() / 2));
        return window->contentItem()->contains(centre);
    }, 10s));
    click(*window, histogram_switch());
    ASSERT_TRUE(test_support::spin_until([&] { return fs::exists(file) && !histogram_on_disk(); }, 10s))
        << (fs::exists(file) ? test_support::read_bytes(file) : std::string("no settings.json"));
    EXPECT_NE(test_support::read_bytes(file).find("\"show_histogram\": false"), std::string::npos);
    EXPECT_FALSE(editor_state.show_histogram()) << "the editor's histogram goes at once";
    EXPECT_FALSE(cell->borrow()->settings.show_histogram);
    EXPECT_TRUE(test_support::spin_until([&] {
        auto* flip = histogram_switch();
        return flip && !flip->property("checked").toBool();
    }, 5s)) << "the row shows the new value";
    QTest::qWait(300);  // hover colours settle, for the picture only
    keep_shot(*window, "settings_display_switch_off.png");

    // Back on: the file follows again.
    QQuickItem* flip = histogram_switch();
    EXPECT_NE(flip, nullptr);
    if (flip) click(*window, flip);
    EXPECT_TRUE(test_support::spin_until([&] { return histogram_on_disk(); }, 10s));
    EXPECT_TRUE(editor_state.show_histogram());

    settings.set_settings_open(false);
    editor::shared::set_event_loop_alive(false);
    cell.reset();
    editor::set_current_editor(nullptr);
    expect_no_validation_messages(s);
}

}  // namespace
}  // namespace vantrel
