// The set-up as a whole on a real window: the editor in the slot, the catalog only in a normal
// start, the settings shown by the globals.
#include "app/editor/settings_into_ui.hpp"
#include "app/editor/setup.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/library/model/library.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/pipeline.hpp"
#pragma pop_macro("slots")
#include "app/ui/globals/settings_state.hpp"
#include "../temp_folder.hpp"
#include "window_fixture.hpp"
#include "support/spin_until.hpp"

#include <QImage>

#include <cstdlib>

namespace editor_test {
namespace {

namespace editor = vantrel::editor;
using vantrel::ui::globals::LibraryState;
using vantrel::ui::globals::SettingsState;

// Sets the environment in the constructor, before a test body calls setup(). The destructor clears
// it while the temporary folder still exists, since members are destroyed after the destructor's
// body.
class Setup : public WindowFixture {
protected:
    Setup() {
        setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
        setenv("VANTREL_SENTRY_DSN", "https://key@127.0.0.1/1", 1);
    }
    ~Setup() override {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("VANTREL_SENTRY_DSN");
    }
    app_test::TempFolder temp;
};

// Loads values that the UI shows in another form, then checks the whole result of a normal start:
// the slot, the saved file, the globals, the fixed lists and the catalog.
TEST_F(Setup, NormalStartRunsTheCatalogAndShowsTheSettings) {
    vantrel::settings::Settings settings;
    settings.cards_as_collections = false;
    settings.export_options.jpeg_quality = 80;
    settings.export_options.watermark.placement.opacity = 0.5f;
    settings.export_options.watermark.graphic = "/home/me/logo.png";
    // The GPU context is null: nothing checked in this file needs one.
    editor::setup(*window, nullptr, std::move(settings), editor::LaunchOptions::make(std::nullopt, false), false);
    auto cell = editor::current_editor();
    ASSERT_TRUE(cell);
    // The set-up puts an editor of its own into the slot, not the fixture's. The local variable
    // hides the fixture's member, hence this->.
    EXPECT_NE(cell, this->cell);
    {
        auto e = cell->borrow();
        EXPECT_TRUE(e->store);
        EXPECT_EQ(e->settings.device_id.size(), 16u);
        EXPECT_EQ(e->window, window.get());
    }
    // The loaded settings had no device identifier, so the set-up made one and saved the file
    // without being asked to.
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "vantrel" / "settings.json"));
    EXPECT_FALSE(global<LibraryState>().cards_as_collections());
    auto& s = global<SettingsState>();
    EXPECT_EQ(s.export_jpeg_quality(), 80.0f);
    // The settings hold opacity as a fraction and the UI as a percentage: 0.5 becomes 50.
    EXPECT_FLOAT_EQ(s.watermark_opacity(), 50.0f);
    EXPECT_EQ(s.watermark_graphic(), "logo.png");
    EXPECT_TRUE(global<LibraryState>().no_op_callback.installed());
    auto* aspects = global<vantrel::ui::globals::CropState>().aspect_choices();
    // Asserted, not just expected, because the reads below use the indexes 0 and 7, the first and
    // last of eight.
    ASSERT_EQ(aspects->count(), 8);
    EXPECT_EQ(aspects->at(0), QVariant("Original"));
    EXPECT_EQ(aspects->at(7), QVariant("16 : 10"));
    EXPECT_TRUE(cell->borrow()->frame_pending);
    // The question shows because three things hold: a normal start, settings that don't say it was
    // asked, and an endpoint in the environment. The next two tests take these away one at a time.
    EXPECT_TRUE(global<vantrel::ui::globals::DialogsState>().crash_reports_question());
    // The fixed lists, the presets and the thumbnail pipeline are there before any folder opens.
    auto& library = global<LibraryState>();
    ASSERT_EQ(library.sort_keys()->count(), 6);
    EXPECT_EQ(library.sort_keys()->at(1), QVariant("Date taken"));
    ASSERT_EQ(library.filters()->count(), 9);
    EXPECT_EQ(library.filters()->at(8), QVariant("★★★★★"));
    EXPECT_GT(global<vantrel::ui::globals::PresetsState>().presets()->count(), 0);
    {
        auto e = cell->borrow();
        ASSERT_TRUE(e->thumbnail_pipeline && e->library);
        // Library and pipeline must refer to the same thumbnails, otherwise the library wouldn't
        // see what the pipeline makes.
        EXPECT_EQ(e->library->thumbnails(), e->thumbnail_pipeline->thumbnails());
    }
    next_loop_turn();
    // The catalog thread makes its folder on its own time.
    EXPECT_TRUE(test_support::spin_until([&] { return std::filesystem::is_directory(temp.path() / "vantrel" / "Catalog"); }));
}

TEST_F(Setup, WithoutTheCatalogFlagNoCatalogStarts) {
    // The last argument stays false as in a normal start, so the launch options alone keep the
    // catalog and the prompts away.
    editor::setup(*window, nullptr, {}, editor::LaunchOptions::make(std::nullopt, true), false);
    EXPECT_FALSE(editor::current_editor()->borrow()->store);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "vantrel" / "Catalog"));
    // No prompts either.
    EXPECT_FALSE(global<vantrel::ui::globals::DialogsState>().crash_reports_question());
}

// Each half removes one condition: first the question was already asked, then there is no
// endpoint.
TEST_F(Setup, AnAnsweredOrEndpointlessCrashReportQuestionIsNotAsked) {
    vantrel::settings::Settings asked;
    asked.crash_reports_asked = true;
    editor::setup(*window, nullptr, asked, editor::LaunchOptions::make(std::nullopt, false), false);
    EXPECT_FALSE(global<vantrel::ui::globals::DialogsState>().crash_reports_question());
    // An endpoint of nothing but spaces counts as none. The settings below are fresh, so only the
    // endpoint can hold the question back.
    setenv("VANTREL_SENTRY_DSN", "   ", 1);
    editor::setup(*window, nullptr, {}, editor::LaunchOptions::make(std::nullopt, false), false);
    EXPECT_FALSE(global<vantrel::ui::globals::DialogsState>().crash_reports_question());
}

// Writes real images, two in the folder and one in its subfolder, and starts once for each
// remembered session.
TEST_F(Setup, TheLastSessionOpensItsFolderWithThePhotoSelected) {
    const auto shoot = temp.path() / "shoot";
    std::filesystem::create_directories(shoot / "sub");
    for (const auto& name : {shoot / "a.png", shoot / "b.png", shoot / "sub" / "c.png"}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(QString::fromStdString(name.string())));
    }
    struct Case {
        vantrel::settings::LastSession session;
        std::optional<std::filesystem::path> current;
    };
    // Not editing: the photo selected in the library. Editing a photo of a subfolder: the
    // folder in the library (its first photo current), not the editor.
    for (const auto& [session, current] : {Case{{shoot, shoot / "b.png", false}, shoot / "b.png"},
                                           Case{{shoot, shoot / "sub" / "c.png", true}, shoot / "a.png"}}) {
        vantrel::settings::Settings settings;
        settings.last_session = session;
        // The launch options carry no path, so the remembered session decides what opens.
        editor::setup(*window, nullptr, settings, editor::LaunchOptions::make(std::nullopt, false), false);
        auto made = editor::current_editor();
        // Reading the folder goes on after setup() returns. Each check takes its own borrow and
        // gives it back on return, so the editor is free for that work between checks.
        EXPECT_TRUE(test_support::spin_until([&] {
            auto e = made->borrow();
            return e->library->folder == shoot && !e->library->folder_being_read && e->library->photos.size() == 2;
        }));
        auto e = made->borrow();
        // The library lists a.png and b.png only. In the second case sub/c.png isn't among them,
        // so the first photo, a.png, becomes current.
        EXPECT_EQ(e->library->current_path(), current);
        // No photo is open in the editor, even in the second case, where the session says one was
        // being edited.
        EXPECT_FALSE(e->file);
    }
}

// A path that ends in a slash has an empty last component, just as
// std::filesystem::path::filename() gives it, so the name is empty and not "b".
TEST(WatermarkGraphicName, LastComponentOrEmpty) {
    EXPECT_EQ(editor::watermark_graphic_name(std::nullopt), "");
    EXPECT_EQ(editor::watermark_graphic_name("/a/b/mark.svg"), "mark.svg");
    EXPECT_EQ(editor::watermark_graphic_name("/a/b/"), "");
}

}  // namespace
}  // namespace editor_test
