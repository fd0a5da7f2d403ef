// Under Xvfb, in process: the real window and editor over a folder of three photos, driven by
// real keys and pointer clicks through the X server. Every dialog, prompt and pop-up meets the
// keys first: Escape closes the top-most one (or, where the prompt is answered with the pointer
// only, does nothing) and never reaches what lies behind it, nor does any other key behind a
// dialog or prompt; once it has gone the keys reach the window's shortcuts again. A text field
// gives the keys back on Escape and on a click elsewhere.
#include <vulkan/vulkan.h>

#include "app/editor/batch_export/batch_control.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/window/open_popups.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/real_input.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tests::item_named;
using tests::items_named;
namespace key = tests::keysym;

// "crop's aspect list" as crop_s_aspect_list.
std::string file_name(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

// A loaded machine's render thread may give no picture at the first ask.
void keep_shot(QQuickWindow& window, const std::string& name) {
    QImage shot = window.grabWindow();
    for (int tries = 0; tries < 10 && shot.isNull(); ++tries) {
        QTest::qWait(100);
        shot = window.grabWindow();
    }
    EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromStdString(name)));
}

class XvfbKeyScopes : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        // A user preset, so that the RAW page's custom default preset has a list to choose from.
        const fs::path presets = folder.path() / "config" / "vantrel" / "Presets";
        fs::create_directories(presets);
        std::ofstream(presets / "Warm.vpr") << R"({"vantrel_preset": 1, "name": "Warm", "adjustments": {}})";
        photos = start_on_library(SAMPLE_PHOTO_TOOL, {"A.jpg", "B.jpg", "C.jpg"});
        ASSERT_FALSE(HasFatalFailure());
        input = std::make_unique<tests::RealInput>(*window);
        ASSERT_NO_FATAL_FAILURE(input->take_keyboard());
        library().focus_photo_at(1);
        ASSERT_TRUE(test_support::spin_until([&] { return library().focus_index() == 1; }, 10s));
    }
    void TearDown() override { stop(); }

    void to_editor() {
        if (window->editor_showing()) return;
        library().open_in_editor(library().focus_index());
        ASSERT_TRUE(test_support::spin_until([&] { return window->editor_showing() && window->photo_state() == 3; }, 60s));
        ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 30s));
        // A step to undo, so that an undo behind a dialog would show.
        if (!history().can_undo()) {
            globals().get<ui::globals::DevelopState>().set_exposure(0.3f);
            ASSERT_TRUE(test_support::spin_until([&] { return history().can_undo(); }, 30s));
        }
        // The step's render says so while it runs, and the photo's shortcuts (Ctrl+E) wait for it.
        ASSERT_TRUE(test_support::spin_until([&] { return window->photo_state() == 3 && window->activity_text().isEmpty(); }, 30s));
    }
    void to_library() {
        if (!window->editor_showing()) return;
        window->show_editor(false);
        ASSERT_TRUE(test_support::spin_until([&] { return !window->editor_showing(); }, 10s));
        QTest::qWait(200);
    }
    QQuickItem* named(const char* name) {
        QQuickItem* item = item_named(*window, name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // The first visible item of that name.
    QQuickItem* shown(const char* name) {
        const auto all = items_named(window->contentItem(), QString::fromUtf8(name));
        EXPECT_FALSE(all.empty()) << name;
        return all.empty() ? nullptr : all.front();
    }
    qsizetype popups() { return ui::window::open_popups(window.get()).size(); }

    // Turns the wheel over the develop panel until the item lies inside it.
    void scroll_into_panel(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        QQuickItem* panel = named("develop_box");
        const QPoint over = panel->mapToGlobal(QPointF(panel->width() / 2, panel->height() / 2)).toPoint();
        for (int turns = 0; turns < 40 && tests::scene_rect(item).bottom() > tests::scene_rect(panel).bottom() - 20; ++turns) {
            input->x.move_pointer(over.x(), over.y());
            input->x.press_button(5);
            input->x.release_button(5);
            QTest::qWait(60);
        }
        ASSERT_LE(tests::scene_rect(item).bottom(), tests::scene_rect(panel).bottom() - 20);
    }

    // Whether a shortcut of the view runs: in the editor J shows the clipping (and a second J hides
    // it again), in the library the right arrow moves to the next photo (and the left one back).
    bool shortcuts_work() {
        if (window->editor_showing()) {
            const bool before = editor().show_clipping();
            input->key('j');
            const bool ran = test_support::spin_until([&] { return editor().show_clipping() != before; }, 3s);
            if (ran) {
                input->key('j');
                test_support::spin_until([&] { return editor().show_clipping() == before; }, 3s);
            }
            return ran;
        }
        const int before = library().focus_index();
        input->key(key::right);
        if (!test_support::spin_until([&] { return library().focus_index() == before + 1; }, 3s)) return false;
        input->key(key::left);
        return test_support::spin_until([&] { return library().focus_index() == before; }, 3s);
    }

    // What the keys behind a dialog would change: the photo shown or focused, its marks, the
    // view, the crop tool, the undo history and the search text.
    struct Behind {
        int focus;
        bool editing;
        QVariant rating, flag;
        bool cropping;
        int step;
        float exposure;
        QString search;
        bool operator==(const Behind&) const = default;
    };
    Behind behind() {
        const QVariantMap row = library().grid_items()->at(std::max(0, library().focus_index())).toMap();
        return {library().focus_index(), window->editor_showing(), row.value("rating"), row.value("flag"),
                crop().tool_open(), history().current_step(), cell->borrow()->edit.develop.exposure,
                library().search_text()};
    }
    // A photographer's keys: a rating, a pick, the arrows, the crop tool, undo.
    void keys_of_the_view() {
        input->type("3");
        input->type("p");
        input->key(key::right);
        input->key(key::down);
        input->type("r");
        input->key('z', {key::control});
    }

    ui::globals::LibraryState& library() { return globals().get<ui::globals::LibraryState>(); }
    ui::globals::EditorState& editor() { return globals().get<ui::globals::EditorState>(); }
    ui::globals::CropState& crop() { return globals().get<ui::globals::CropState>(); }
    ui::globals::DialogsState& dialogs() { return globals().get<ui::globals::DialogsState>(); }
    ui::globals::SettingsState& settings() { return globals().get<ui::globals::SettingsState>(); }
    ui::globals::HistoryState& history() { return globals().get<ui::globals::HistoryState>(); }
    ui::globals::CopyPasteState& copy_paste() { return globals().get<ui::globals::CopyPasteState>(); }
    ui::globals::PresetsState& presets() { return globals().get<ui::globals::PresetsState>(); }
    ui::globals::FilmState& film() { return globals().get<ui::globals::FilmState>(); }

    fs::path photos;
    std::unique_ptr<tests::RealInput> input;
};

// One dialog or pop-up: where it opens, how (the person's keys and clicks, or the logic's flag
// where the logic opens it), how to tell it is open, and what Escape does to it.
struct Scope {
    const char* name;
    bool in_editor;
    std::function<void()> open;
    std::function<bool()> is_open;
    // False where the Part keeps the prompt open on Escape: it is answered with the pointer.
    bool escape_closes = true;
    std::function<void()> answer = {};
    // What lies behind and must stay as it was (besides the view shown).
    std::function<bool()> behind_kept = {};
    // A dialog or prompt: none of the view's keys reaches what lies behind it (a pop-up list
    // takes its own keys, and the History pop-up passes them on).
    bool keeps_keys = true;
    // Once it is closed, before the shortcuts are tried: a field it came over leaves the keys.
    std::function<void()> after_close = {};
};

TEST_F(XvfbKeyScopes, EscapeClosesTheTopmostDialogOrPopupAndTheKeysComeBack) {
    auto ctrl = [&](std::uint32_t k) { input->key(k, {key::control}); };
    auto ctrl_shift = [&](std::uint32_t k) { input->key(k, {key::control, key::shift}); };
    auto open_settings = [&] {
        ctrl(',');
        ASSERT_TRUE(test_support::spin_until([&] { return settings().settings_open(); }, 5s));
    };
    auto open_export = [&] {
        ctrl('e');
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 5s));
        QTest::qWait(300);
    };
    auto open_crop = [&] {
        input->key('r');
        ASSERT_TRUE(test_support::spin_until([&] { return crop().tool_open(); }, 10s));
    };
    auto one_popup = [&] { return popups() == 1; };
    // Closing the window while a batch export runs asks first.
    auto quit_while_exporting = [&] {
        {
            auto e = cell->borrow_mut();
            e->batch_export = std::make_shared<editor::batch_export::BatchControl>();
            e->batch_photos = {photos / "A.jpg", photos / "B.jpg", folder.path()};
        }
        window->close();
    };
    auto notice = [&] {
        dialogs().set_notice_title(QStringLiteral("Can't read the folder"));
        dialogs().set_notice_text(QStringLiteral("Permission denied"));
        dialogs().set_notice_options(0);
        dialogs().set_notice_visible(true);
    };

    const std::vector<Scope> scopes = {
        {"export dialog over the photo", true, open_export, [&] { return dialogs().export_dialog_open(); }},
        {"export dialog over the library", false, open_export, [&] { return dialogs().export_dialog_open(); }},
        {"export dialog's font list", true,
         [&] {
             open_export();
             input->click(tests::item_below(shown("kind_choice"), QStringLiteral("segment_1")));
             input->click(shown("font_touch"));
         },
         one_popup, true, {}, [&] { return dialogs().export_dialog_open(); }, false},
        {"History pop-up", true,
         [&] { ctrl_shift('h'); },
         [&] { return history().panel_open(); }, true, {}, {}, false},
        {"crop's aspect list", true,
         [&] {
             open_crop();
             input->click(named("aspect_box"));
         },
         one_popup, true, {}, [&] { return crop().tool_open(); }, false},
        {"More menu", true, [&] { input->click(named("more_tab")); }, one_popup, true, {}, {}, false},
        {"presets list", true, [&] { input->click(named("picker_touch")); }, one_popup, true, {}, {}, false},
        {"white-balance list", true,
         [&] {
             scroll_into_panel(shown("white_balance_face"));
             input->click(shown("white_balance_face"));
         },
         one_popup, true, {}, {}, false},
        {"copy-settings dialog", true, [&] { ctrl_shift('c'); }, [&] { return copy_paste().dialog_visible(); }},
        {"save-preset dialog", true, [&] { presets().open_save_dialog(); },
         [&] { return presets().save_dialog_open(); }},
        {"File Info", true, [&] { ctrl('i'); }, [&] { return dialogs().file_info_open(); }},
        {"settings window", false, open_settings, [&] { return settings().settings_open(); }},
        {"settings option list", false,
         [&] {
             open_settings();
             // The RAW page's default preset, a custom one: the list of user presets. Each click
             // waits for the rows it changes.
             input->click(tests::item_below(shown("page_entry_1"), QStringLiteral("touch")));
             const auto preset_strip = [&]() -> QQuickItem* {
                 for (QQuickItem* strip : items_named(window->contentItem(), QStringLiteral("row_choice_strip")))
                     if (strip->property("labels").toStringList().contains(QStringLiteral("Custom preset"))) return strip;
                 return nullptr;
             };
             ASSERT_TRUE(test_support::spin_until([&] { return preset_strip() != nullptr; }, 5s));
             input->click(tests::item_below(preset_strip(), QStringLiteral("segment_2")));
             ASSERT_TRUE(test_support::spin_until([&] {
                 QQuickItem* strip = preset_strip();
                 return strip && strip->property("current_index").toInt() == 2 &&
                        !items_named(window->contentItem(), QStringLiteral("row_dropdown")).empty();
             }, 5s));
             input->click(shown("row_dropdown"));
         },
         one_popup, true, {}, [&] { return settings().settings_open(); }, false},
        {"licences over the settings", false,
         [&] {
             open_settings();
             dialogs().show_licences();
         },
         [&] { return dialogs().licences_open(); }, true, {}, [&] { return settings().settings_open(); }},
        {"library sort list", false, [&] { input->click(named("sort_menu_button")); }, one_popup, true, {}, {}, false},
        {"library type list", false, [&] { input->click(named("type_menu_button")); }, one_popup, true, {}, {}, false},
        {"library marks list", false, [&] { input->click(named("filter_menu_button")); }, one_popup, true, {}, {},
         false},
        {"import dialog", false, [&] { dialogs().set_import_open(true); }, [&] { return dialogs().import_open(); }},
        {"edits changed on disk", true, [&] { dialogs().set_file_changed(1); },
         [&] { return dialogs().file_changed() != 0; }},
        // The prompts: Escape gives the cancelling answer.
        {"paused export's stop question", true,
         [&] {
             dialogs().set_exported_count(2);
             dialogs().set_stop_export_prompt_open(true);
         },
         [&] { return dialogs().stop_export_prompt_open(); }},
        {"eject question", false,
         [&] {
             dialogs().set_eject_title(QStringLiteral("Eject CARD?"));
             dialogs().set_eject_message(QStringLiteral("Photos are still being imported from it."));
             dialogs().set_eject_prompt_visible(true);
         },
         [&] { return dialogs().eject_prompt_visible(); }},
        {"editing on a card", true, [&] { dialogs().set_card_edit_prompt_visible(true); },
         [&] { return dialogs().card_edit_prompt_visible(); }},
        {"quit question over the photo", true, quit_while_exporting, [&] { return dialogs().quit_prompt_visible(); }},
        {"quit question over the library", false, quit_while_exporting, [&] { return dialogs().quit_prompt_visible(); }},
        // The Part answers these with the pointer only: Escape leaves them, and no key acts behind them.
        {"colour-profile offer", true,
         [&] {
             film().set_vendor_name(QStringLiteral("Fujifilm"));
             film().set_download_prompt_open(true);
         },
         [&] { return film().download_prompt_open(); }, false, [&] { input->click(shown("not_now_button")); }},
        {"crash-report question", false, [&] { dialogs().set_crash_reports_question(true); },
         [&] { return dialogs().crash_reports_question(); }, false,
         [&] { input->click(tests::item_below(named("crash_reports_host"), QStringLiteral("cancel_button"))); }},
        // The notice comes while the search field holds the keys (and a text, so that the arrows
        // would move its cursor): Escape closes it as its OK does, and the field has the keys
        // again, until Escape leaves it.
        {"notice", false,
         [&] {
             input->click(named("search_input"));
             input->type("jpg");
             notice();
         },
         [&] { return dialogs().notice_visible(); }, true, {},
         [&] { return named("search_input")->hasActiveFocus() && library().search_text() == QStringLiteral("jpg"); },
         true, [&] { input->key(key::escape); }},
        {"notice over the photo", true, notice, [&] { return dialogs().notice_visible(); }},
    };

    // Each row starts from a window without dialogs, whatever the row before left.
    auto close_all = [&] {
        for (QObject* popup : ui::window::open_popups(window.get())) ui::window::close_popup(popup);
        dialogs().set_notice_visible(false);
        dialogs().set_export_dialog_open(false);
        dialogs().set_licences_open(false);
        dialogs().set_file_info_open(false);
        dialogs().set_import_open(false);
        dialogs().set_file_changed(0);
        dialogs().set_stop_export_prompt_open(false);
        dialogs().set_eject_prompt_visible(false);
        dialogs().set_card_edit_prompt_visible(false);
        dialogs().set_crash_reports_question(false);
        dialogs().set_quit_prompt_visible(false);
        film().set_download_prompt_open(false);
        {
            auto e = cell->borrow_mut();
            e->batch_export.reset();
            e->batch_photos.clear();
            e->quit = {};
        }
        copy_paste().set_dialog_visible(false);
        presets().set_save_dialog_open(false);
        settings().set_settings_open(false);
        history().set_panel_open(false);
        if (crop().tool_open()) crop().cancel();
        QTest::qWait(200);
    };

    for (const Scope& scope : scopes) {
        SCOPED_TRACE(scope.name);
        close_all();
        if (scope.in_editor) {
            ASSERT_NO_FATAL_FAILURE(to_editor());
        } else {
            ASSERT_NO_FATAL_FAILURE(to_library());
        }
        input->rest_pointer();
        if (!shortcuts_work()) {
            ADD_FAILURE() << "the shortcuts don't work before it opens";
            window->focus_scope_itself(window->property("key_binding_scope").value<QQuickItem*>());
        }
        scope.open();
        if (!test_support::spin_until(scope.is_open, 5s)) {
            keep_shot(*window, "key_scopes_" + file_name(scope.name) + "_not_open.png");
            ADD_FAILURE() << "it didn't open";
            continue;
        }
        QTest::qWait(200);
        keep_shot(*window, "key_scopes_" + file_name(scope.name) + ".png");
        if (scope.keeps_keys) {
            const Behind before = behind();
            keys_of_the_view();
            EXPECT_TRUE(behind() == before) << "a key reached what lies behind it";
            EXPECT_TRUE(scope.is_open()) << "a key closed it";
        }
        const bool editing = window->editor_showing();
        input->rest_pointer();
        input->key(key::escape);
        QTest::qWait(200);
        EXPECT_EQ(window->editor_showing(), editing) << "Escape reached the view behind it";
        if (scope.behind_kept) {
            EXPECT_TRUE(scope.behind_kept()) << "Escape reached what lies behind it";
        }
        if (scope.escape_closes) {
            EXPECT_TRUE(test_support::spin_until([&] { return !scope.is_open(); }, 3s)) << "Escape closed it";
        } else {
            EXPECT_TRUE(scope.is_open()) << "Escape leaves it";
            scope.answer();
            EXPECT_TRUE(test_support::spin_until([&] { return !scope.is_open(); }, 3s)) << "the pointer closed it";
        }
        // Whatever is left behind it (the crop, the settings, the export dialog) closes as usual.
        for (int i = 0; i < 3 && (crop().tool_open() || settings().settings_open() || dialogs().export_dialog_open()); ++i)
            input->key(key::escape);
        EXPECT_FALSE(crop().tool_open() || settings().settings_open() || dialogs().export_dialog_open());
        EXPECT_EQ(window->editor_showing(), editing);
        if (scope.after_close) scope.after_close();
        input->rest_pointer();
        EXPECT_TRUE(shortcuts_work()) << "the keys came back to the shortcuts";
        if (HasFailure()) close_all();
    }
}

TEST_F(XvfbKeyScopes, EscapeDropsTheSearchAndTheFieldGivesTheKeysBackOnEscapeAndOnAClickElsewhere) {
    ASSERT_NO_FATAL_FAILURE(to_library());
    QQuickItem* search = named("search_input");
    ASSERT_NE(search, nullptr);

    // Escape drops the search, so that the grid shows every photo again, and leaves the field;
    // the arrows step through the photos again. A second Escape changes nothing.
    input->click(search);
    ASSERT_TRUE(search->hasActiveFocus());
    input->type("b");
    ASSERT_EQ(library().search_text(), QStringLiteral("b"));
    ASSERT_TRUE(test_support::spin_until([&] { return library().grid_items()->count() == 1; }, 5s));
    keep_shot(*window, "key_scopes_search_typed.png");
    input->key(key::escape);
    EXPECT_FALSE(search->hasActiveFocus());
    EXPECT_TRUE(library().search_text().isEmpty());
    EXPECT_TRUE(test_support::spin_until([&] { return library().grid_items()->count() == 3; }, 5s));
    input->key(key::escape);
    EXPECT_TRUE(library().search_text().isEmpty());
    EXPECT_FALSE(window->editor_showing());
    input->rest_pointer();
    EXPECT_TRUE(shortcuts_work());
    keep_shot(*window, "key_scopes_search_left.png");

    // A click on the size buttons or the sort list takes the keys from the field too: the next
    // digit rates the photo instead of narrowing the search.
    input->click(search);
    input->type("jpg");
    ASSERT_EQ(library().search_text(), QStringLiteral("jpg"));
    for (const char* control : {"larger_thumbnails_button", "sort_menu_button"}) {
        SCOPED_TRACE(control);
        input->click(search);
        ASSERT_TRUE(search->hasActiveFocus());
        input->click(named(control));
        EXPECT_FALSE(search->hasActiveFocus());
        if (popups() > 0) input->key(key::escape);
        input->rest_pointer();
        input->type("2");
        EXPECT_EQ(library().search_text(), QStringLiteral("jpg"));
        EXPECT_EQ(library().grid_items()->count(), 3);
    }

    // The field's clear button keeps the keys in the field, as the Part says for clearing.
    input->click(search);
    input->click(shown("clear_touch"));
    EXPECT_TRUE(library().search_text().isEmpty());
    EXPECT_TRUE(search->hasActiveFocus());
    input->key(key::escape);
    EXPECT_FALSE(search->hasActiveFocus());
}

TEST_F(XvfbKeyScopes, KeysTypedBehindADialogGoToTheDialog) {
    ASSERT_NO_FATAL_FAILURE(to_library());
    QQuickItem* search = named("search_input");
    input->click(search);
    ASSERT_TRUE(search->hasActiveFocus());
    // Ctrl+, from the field opens the settings over it, and a notice comes over the settings:
    // what is typed next goes nowhere behind them; Escape closes the notice and then the
    // settings, one at a time, and the keys are the shortcuts' again.
    input->key(',', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return settings().settings_open(); }, 5s));
    input->type("ab");
    EXPECT_TRUE(library().search_text().isEmpty());
    dialogs().set_notice_title(QStringLiteral("Can't read the folder"));
    dialogs().set_notice_visible(true);
    QTest::qWait(200);
    input->type("cd");
    EXPECT_TRUE(library().search_text().isEmpty());
    EXPECT_TRUE(dialogs().notice_visible());
    input->key(key::escape);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().notice_visible(); }, 3s));
    EXPECT_TRUE(settings().settings_open());
    input->rest_pointer();
    input->key(key::escape);
    EXPECT_TRUE(test_support::spin_until([&] { return !settings().settings_open(); }, 3s));
    EXPECT_FALSE(window->editor_showing());
    EXPECT_TRUE(library().search_text().isEmpty());
    EXPECT_TRUE(shortcuts_work());
}

TEST_F(XvfbKeyScopes, EscapeInADialogsFieldLeavesTheFieldThenClosesTheDialog) {
    ASSERT_NO_FATAL_FAILURE(to_editor());
    input->key('e', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 5s));
    QTest::qWait(300);
    QQuickItem* artist = tests::item_below(shown("credits_slot"), QStringLiteral("input"));
    ASSERT_NE(artist, nullptr);
    input->click(artist);
    ASSERT_TRUE(artist->hasActiveFocus());
    input->type("ab");
    EXPECT_EQ(settings().export_artist(), QStringLiteral("ab"));
    input->key(key::escape);
    EXPECT_FALSE(artist->hasActiveFocus());
    EXPECT_TRUE(dialogs().export_dialog_open());
    // Typed now, the letters go nowhere: neither into the field nor to the photo behind.
    input->type("c");
    EXPECT_EQ(settings().export_artist(), QStringLiteral("ab"));
    input->key(key::escape);
    EXPECT_TRUE(test_support::spin_until([&] { return !dialogs().export_dialog_open(); }, 3s));
    EXPECT_TRUE(window->editor_showing());
    input->rest_pointer();
    EXPECT_TRUE(shortcuts_work());
}

// The History pop-up left open in the editor lies under the library, unseen: Escape there is the
// library's (which has none), and the pop-up is still open back in the editor.
TEST_F(XvfbKeyScopes, APanelLeftOpenInTheEditorTakesNoKeyInTheLibrary) {
    ASSERT_NO_FATAL_FAILURE(to_editor());
    input->key('h', {key::control, key::shift});
    ASSERT_TRUE(test_support::spin_until([&] { return history().panel_open(); }, 5s));
    input->type("g");
    ASSERT_TRUE(test_support::spin_until([&] { return !window->editor_showing(); }, 5s));
    QTest::qWait(200);
    input->key(key::escape);
    EXPECT_TRUE(history().panel_open()) << "Escape closed the hidden pop-up";
    input->rest_pointer();
    EXPECT_TRUE(shortcuts_work());
    history().set_panel_open(false);
}

// A prompt over a dialog whose field holds the keys: what is typed goes nowhere, neither into the
// field nor behind, until the prompt is answered; then the field has the keys again.
TEST_F(XvfbKeyScopes, KeysTypedUnderAPromptReachNoDialogBelowIt) {
    ASSERT_NO_FATAL_FAILURE(to_editor());
    input->key('e', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 5s));
    QTest::qWait(300);
    QQuickItem* artist = tests::item_below(shown("credits_slot"), QStringLiteral("input"));
    ASSERT_NE(artist, nullptr);
    input->click(artist);
    input->type("ab");
    ASSERT_EQ(settings().export_artist(), QStringLiteral("ab"));
    dialogs().set_card_edit_prompt_visible(true);
    QTest::qWait(200);
    input->type("cd");
    input->key(key::backspace);
    EXPECT_EQ(settings().export_artist(), QStringLiteral("ab"));
    // Escape answers the prompt only.
    input->key(key::escape);
    EXPECT_TRUE(test_support::spin_until([&] { return !dialogs().card_edit_prompt_visible(); }, 3s));
    EXPECT_TRUE(dialogs().export_dialog_open());
    EXPECT_TRUE(artist->hasActiveFocus());
    input->type("e");
    EXPECT_EQ(settings().export_artist(), QStringLiteral("abe"));
    dialogs().set_export_dialog_open(false);
}

}  // namespace
}  // namespace vantrel
