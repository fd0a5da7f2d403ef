// Under Xvfb, in process: vantrel's window with its editor over a folder of three photos. On this
// desktop the status bar is not shown, so outcomes and the status line appear as the viewer's
// pills over the library too: a rating's confirmation, an import's progress; and
// in the editor the confirmation shows over the photo; the photo count and the selection, which
// the toolbar and the grid show, come as no pill. The outcomes of real work (copied and
// pasted settings, a batch export, an eject under way and its end) show in whichever view is open.
#include <vulkan/vulkan.h>

#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/eject/eject.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "ui/xvfb/editor_window.hpp"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void keep_shot(const QImage& shot, const char* name) {
    EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

// A shown item by name through the visual tree.
QQuickItem* find_item(QQuickItem* root, const QString& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_item(child, name)) return found;
    return nullptr;
}

class XvfbLibraryToasts : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        photos = folder.path() / "photos";
        fs::create_directories(photos);
        for (const char* name : {"A.jpg", "B.jpg", "C.jpg"})
            ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " '" + (photos / name).string() +
                                   "' 480 320 >/dev/null").c_str()), 0);
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    // The pill `name` once its text element's text passes `text_ok`; null when it never does.
    QQuickItem* pill_with(const char* name, const std::function<bool(const QString&)>& text_ok) {
        QQuickItem* pill = nullptr;
        const bool shown = test_support::spin_until([&] {
            pill = find_item(window->contentItem(), QString::fromUtf8(name));
            return pill && text_ok(pill->property("text").toString());
        }, 20s);
        return shown ? pill : nullptr;
    }
    // What a pill shows: its one line or, while it wraps, its lines; empty when the text runs out
    // of its element.
    static QString shown_text(QQuickItem* pill) {
        QQuickItem* text = find_item(pill, "toast_text");
        if (!text) text = find_item(pill, "toast_wrapped_text");
        if (!text || text->property("truncated").toBool()) return {};
        // The element holds the text within the pill, not beyond its sides.
        EXPECT_LE(text->property("contentWidth").toDouble(), pill->width() - 31);
        return text->property("text").toString();
    }
    // The pill lies wholly inside `area` (scene coordinates) and is drawn there; in the library
    // it leaves the grid, where the photos are, free, unless its text is too long for the
    // toolbar's room between the sort direction and the photo count: then it stands over them.
    void expect_over(QQuickItem* pill, const QRectF& area, const char* what) {
        ASSERT_TRUE(pill) << what;
        const QRectF r = pill->mapRectToScene(QRectF(0, 0, pill->width(), pill->height()));
        EXPECT_TRUE(area.contains(r)) << what;
        EXPECT_GT(pill->width(), 40) << what;
        // The pill's dark face at its centre, whatever lies under it.
        const QImage shot = window->grabWindow();
        const QColor centre = shot.pixelColor(QPoint(int(r.center().x()), int(r.bottom()) - 5));
        EXPECT_LT(centre.red() + centre.green() + centre.blue(), 3 * 60) << what;
        QQuickItem* grid = find_item(window->contentItem(), "library_grid");
        QQuickItem* direction = find_item(window->contentItem(), "sort_direction_button");
        QQuickItem* count = find_item(window->contentItem(), "photo_count");
        const double room = direction && count ? count->mapToScene(QPointF(0, 0)).x() - 8 -
                                                     (direction->mapToScene(QPointF(direction->width(), 0)).x() + 8)
                                               : 0;
        if (grid && pill->property("own_width").toDouble() > room) {
            EXPECT_TRUE(grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height())).contains(r))
                << what << ": a long text stands over the photos";
        } else if (grid) {
            const QRectF photos = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
            EXPECT_FALSE(photos.intersects(r)) << what << ": the pill covers the grid's photos";
        }
        // Nor the toolbar's controls (a rating's confirmation covered the "All photos" filter and
        // the sort at every rating), nor the photo count, whose digits showed through a pill.
        for (const char* control :
             {"photo_count", "search_box", "type_menu_button", "filter_menu_button", "sort_label", "sort_menu_button",
              "sort_direction_button", "smaller_thumbnails_button", "larger_thumbnails_button"})
            if (QQuickItem* c = find_item(window->contentItem(), QString::fromUtf8(control))) {
                EXPECT_FALSE(c->mapRectToScene(QRectF(0, 0, c->width(), c->height())).intersects(r))
                    << what << ": the pill covers " << control;
            }
    }

    // The window in the library over the folder of three photos.
    void show_library() {
        ASSERT_NO_FATAL_FAILURE(start());
        window->set_editor_showing(false);
        editor::navigation::open_folder(cell, photos, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == 3; }, 60s));
    }
    void open_in_editor(const char* name) {
        window->set_editor_showing(true);
        ASSERT_NO_FATAL_FAILURE(open_photo(photos / name));
        ASSERT_TRUE(test_support::spin_until([&] { return window->activity_text().isEmpty(); }, 20s));
    }
    // A shown item's place on screen; empty when it isn't shown.
    QRectF area_of(const char* name) {
        QQuickItem* item = find_item(window->contentItem(), QString::fromUtf8(name));
        EXPECT_TRUE(item) << name;
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    ui::globals::EditorState& editor_state() { return globals().get<ui::globals::EditorState>(); }
    ui::globals::LibraryState& library_state() { return globals().get<ui::globals::LibraryState>(); }

    fs::path photos;
};

TEST_F(XvfbLibraryToasts, OutcomesAndTheStatusLineShowOverTheLibraryAndTheEditor) {
    ASSERT_NO_FATAL_FAILURE(show_library());
    const QRectF library_area = area_of("library_place");

    // Two photos selected: the status line holds the count and the selection, which the toolbar
    // and the grid show already, so no pill covers the photos the user is choosing.
    library_state().photo_clicked(0, 0, 0);
    library_state().photo_clicked(2, 1, 0);
    ASSERT_TRUE(test_support::spin_until([&] { return window->status_text().startsWith("3 photos · 2 selected"); }, 10s));
    test_support::spin_for(300ms);
    EXPECT_FALSE(find_item(window->contentItem(), "library_line_toast")) << window->status_text().toStdString();
    keep_shot(window->grabWindow(), "library_status_line.png");

    // A rating given there: its confirmation over the library, the line under it.
    library_state().set_rating(3);
    ASSERT_TRUE(test_support::spin_until([&] { return !editor_state().status_text().isEmpty(); }, 10s));
    const QString said = editor_state().status_text();
    QQuickItem* message = pill_with("library_status_toast", [&](const QString& t) { return t == said; });
    ASSERT_TRUE(message) << said.toStdString();
    expect_over(message, library_area, "the rating's confirmation");
    keep_shot(window->grabWindow(), "library_status_toast.png");
    // It goes by itself.
    EXPECT_TRUE(test_support::spin_until([&] { return !find_item(window->contentItem(), "library_status_toast"); }, 15s));
    // A confirmation longer than the toolbar's room: read whole, still clear of the menus.
    const QString long_name = "DSCF0001_harbour_at_dawn_from_the_north_pier_long_exposure_final.jpg · ★★★☆☆";
    editor_state().set_status_text(long_name);
    QQuickItem* whole = pill_with("library_status_toast", [&](const QString& t) { return t == long_name; });
    ASSERT_TRUE(whole);
    test_support::spin_for(200ms);
    expect_over(whole, library_area, "a long confirmation");
    EXPECT_EQ(shown_text(whole), long_name);
    keep_shot(window->grabWindow(), "library_status_toast_long.png");
    EXPECT_TRUE(test_support::spin_until([&] { return !find_item(window->contentItem(), "library_status_toast"); }, 15s));

    // In the editor the confirmation shows over the photo, and nothing of the library's.
    ASSERT_NO_FATAL_FAILURE(open_in_editor("A.jpg"));
    editor_state().set_status_text({});
    library_state().set_rating(4);
    ASSERT_TRUE(test_support::spin_until([&] { return !editor_state().status_text().isEmpty(); }, 10s));
    const QString rated = editor_state().status_text();
    QQuickItem* canvas = find_item(window->contentItem(), "editor_view");
    ASSERT_TRUE(canvas);
    QQuickItem* over_photo = pill_with("status_toast", [&](const QString& t) { return t == rated; });
    expect_over(over_photo, canvas->mapRectToScene(QRectF(0, 0, canvas->width(), canvas->height())), "in the editor");
    EXPECT_FALSE(find_item(window->contentItem(), "library_status_toast"));
    keep_shot(window->grabWindow(), "editor_status_toast.png");
}

// Every pill goes by itself a few seconds after it last brought news: the status of an opened
// photo, and a running count (an import's progress, the thumbnails still rendering) that keeps
// changing. A stopped batch export and an import's progress are said over the photo.
TEST_F(XvfbLibraryToasts, PillsGoByThemselvesAndWorkUnderWayIsSaidOverThePhoto) {
    ASSERT_NO_FATAL_FAILURE(show_library());
    // A running count over the grid: an import's, shown when it starts, not again for each step.
    const QRectF library_area = area_of("library_place");
    std::size_t step = 0;
    const auto count_on = [&](const char* format) {
        window->set_status_text(QString::fromUtf8(format).arg(300 - int(step++)));
    };
    count_on("Importing %1 of 300…");
    QQuickItem* counting = pill_with("library_line_toast", [](const QString& t) { return t.startsWith("Importing "); });
    expect_over(counting, library_area, "the count");
    const auto gone_while_counting = [&](const char* name, const char* format) {
        const auto start = std::chrono::steady_clock::now();
        bool gone = false;
        while (std::chrono::steady_clock::now() - start < 9s) {
            count_on(format);
            test_support::spin_for(250ms);
            if (!find_item(window->contentItem(), QString::fromUtf8(name))) {
                gone = true;
                break;
            }
        }
        return gone;
    };
    EXPECT_TRUE(gone_while_counting("library_line_toast", "Importing %1 of 300…"))
        << "the grid's first row is covered for as long as the import runs";
    // The thumbnails still rendering: the photo count leads the line, which the toolbar shows.
    count_on("3 photos · rendering %1 thumbnails…");
    test_support::spin_for(300ms);
    EXPECT_FALSE(find_item(window->contentItem(), "library_line_toast"));

    // The editor after opening a photo: "Opened …" is said, then the photo is free.
    ASSERT_NO_FATAL_FAILURE(open_in_editor("A.jpg"));
    ASSERT_TRUE(pill_with("status_toast", [](const QString& t) { return t.startsWith("Opened A.jpg"); }));
    EXPECT_TRUE(test_support::spin_until([&] { return !find_item(window->contentItem(), "status_toast"); }, 8s));
    test_support::spin_for(4s);
    keep_shot(window->grabWindow(), "editor_10s_after_opening.png");
    EXPECT_FALSE(find_item(window->contentItem(), "status_toast"));

    // An import's progress over the photo: said when it starts, gone while it goes on.
    const QRectF photo_area = area_of("editor_view");
    step = 0;
    count_on("Importing %1 of 300…");
    QQuickItem* importing = pill_with("line_toast", [](const QString& t) { return t.startsWith("Importing "); });
    expect_over(importing, photo_area, "an import's progress");
    EXPECT_TRUE(gone_while_counting("line_toast", "Importing %1 of 300…"));

    // A batch export stopped from the editor: the export card says it is stopping (no pill
    // repeats it), and its end is said over the photo.
    const fs::path out = folder.path() / "stopped";
    fs::create_directories(out);
    auto& dialogs = globals().get<ui::globals::DialogsState>();
    editor::batch_export::start(cell, {photos / "A.jpg", photos / "B.jpg", photos / "C.jpg"}, out);
    dialogs.ask_stop_export();
    dialogs.stop_export(0);
    EXPECT_TRUE(dialogs.export_stopping());
    bool repeated = false;
    QQuickItem* stopped = pill_with("status_toast", [&](const QString& t) {
        if (QQuickItem* line = find_item(window->contentItem(), "line_toast"))
            repeated = repeated || find_item(line, "toast_text")->property("text").toString() == "Stopping the export…";
        return t.startsWith("Export stopped");
    });
    expect_over(stopped, photo_area, "the export stopped");
    EXPECT_FALSE(repeated) << "a pill repeats what the export card says";
    keep_shot(window->grabWindow(), "editor_batch_export_stopped.png");
}

// Long texts at the window's common widths: an import's and an export's outcome naming the folder,
// a batch's progress, a path longer than a line. Each reads whole (wrapping over the grid or the
// photo when it doesn't fit beside the photo count), the photo count stays in view, and only a
// path longer than a line is shortened, in its middle, the sentence's start and end kept.
TEST_F(XvfbLibraryToasts, LongTextsReadWholeAndLeaveThePhotoCountInView) {
    ASSERT_NO_FATAL_FAILURE(show_library());
    const QString folder_path = "/home/ingrid/Pictures/2026-06_norway/lofoten_reine/exports_for_print/export_s6";
    QString deep = "/home/ingrid";
    while (deep.size() < 320) deep += "/lofoten_reine_hamnoy_sakrisoy";
    deep += "/export_s6";
    struct Long {
        const char* what;
        bool line;  // the window's status line, else the editor's message
        QString text;
        QString starts, ends;  // what a shortened text keeps (empty: it reads whole)
    };
    const std::vector<Long> texts{
        {"an export's outcome", true, "Exported 150 photos to " + folder_path + " in 239.8 s", {}, {}},
        {"an import's outcome", false, "Imported 30 photos to /home/ingrid/Pictures/2026-06-14 in 0 s", {}, {}},
        {"a save under way", true, "Saving the rating of 10000 photos…", {}, {}},
        {"the quit's wait for a save", false, "Saving the ratings or flags of 10000 photos… (12 s)", {}, {}},
        {"an export to a deep folder", true, "Exported 1 photo to " + deep + " in 0.2 s",
         "Exported 1 photo to\n/home/ingrid/lofoten", "export_s6 in 0.2 s"},
    };
    const auto check = [&](const char* line_pill, const char* message_pill, const QRectF& area,
                           const std::string& where) {
        for (const auto& t : texts) {
            SCOPED_TRACE(where + ": " + t.what);
            editor_state().set_status_text({});
            window->set_status_text("3 photos");
            test_support::spin_for(100ms);
            if (t.line) window->set_status_text(t.text);
            else editor_state().set_status_text(t.text);
            QQuickItem* pill =
                pill_with(t.line ? line_pill : message_pill, [&](const QString& s) { return s == t.text; });
            ASSERT_TRUE(pill) << t.text.toStdString();
            test_support::spin_for(300ms);
            expect_over(pill, area, t.what);
            const QString shown = shown_text(pill);
            if (t.starts.isEmpty()) {
                EXPECT_EQ(shown.toStdString(), t.text.toStdString());
            } else {
                EXPECT_TRUE(shown.startsWith(t.starts) && shown.endsWith(t.ends) && shown.contains(QChar(0x2026)))
                    << shown.toStdString();
                EXPECT_LT(shown.size(), t.text.size());
            }
            keep_shot(window->grabWindow(), (where + "_" + std::string(t.what).substr(0, 12) + ".png").c_str());
        }
        editor_state().set_status_text({});
        window->set_status_text("3 photos");
    };
    for (const int width : {900, 1280, 1920}) {
        window->resize(width, 860);
        test_support::spin_for(500ms);
        ASSERT_NO_FATAL_FAILURE(check("library_line_toast", "library_status_toast", area_of("library_place"),
                                      "library_" + std::to_string(width)));
    }
    ASSERT_NO_FATAL_FAILURE(open_in_editor("A.jpg"));
    for (const int width : {900, 1280, 1920}) {
        window->resize(width, 860);
        test_support::spin_for(500ms);
        ASSERT_NO_FATAL_FAILURE(
            check("line_toast", "status_toast", area_of("editor_view"), "editor_" + std::to_string(width)));
    }
}

// What the user did and the message that must show for it.
struct Outcome {
    const char* what;
    std::function<void()> act;
    QString starts;
};

TEST_F(XvfbLibraryToasts, WorkDoneInEitherViewIsReportedInThatView) {
    // A stand-in for the desktop's eject command, first on PATH: it ejects once the test lets it,
    // so that the eject can be seen under way (and gives up after two minutes).
    const fs::path bin = folder.path() / "bin", go = folder.path() / "eject-go";
    fs::create_directories(bin);
    std::ofstream(bin / "gio") << "#!/bin/sh\nfor i in $(seq 2400); do\n  if [ -f '" << go.native() << "' ]; then rm -f '"
                               << go.native() << "'; exit 0; fi\n  sleep 0.05\ndone\nexit 1\n";
    fs::permissions(bin / "gio", fs::perms::owner_all);
    struct PathFirst {
        std::string saved = std::getenv("PATH");
        explicit PathFirst(const fs::path& folder) { ::setenv("PATH", (folder.native() + ":" + saved).c_str(), 1); }
        ~PathFirst() { ::setenv("PATH", saved.c_str(), 1); }
    } path_first(bin);
    const fs::path card = folder.path() / "media" / "CARD", out = folder.path() / "out";
    fs::create_directories(card / "DCIM");
    fs::create_directories(out);

    ASSERT_NO_FATAL_FAILURE(show_library());
    auto& copy_paste = globals().get<ui::globals::CopyPasteState>();
    const std::vector<fs::path> all{photos / "A.jpg", photos / "B.jpg", photos / "C.jpg"};
    const std::vector<Outcome> outcomes{
        {"copied settings",
         [&] {
             copy_paste.copy();
             ASSERT_TRUE(test_support::spin_until([&] { return copy_paste.dialog_visible(); }, 20s));
             copy_paste.confirm_copy();
         },
         "Copied the settings of A.jpg"},
        {"pasted settings", [&] { copy_paste.paste(); }, "Pasted the settings of A.jpg onto "},
        {"a batch export", [&] { editor::batch_export::start(cell, all, out); }, "Exported 3 photos to "},
        {"an eject under way", [&] { editor::eject::request_eject(cell, card); }, "Ejecting CARD…"},
        {"an eject's end", [&] { std::ofstream{go}; }, "CARD can be removed"},
    };
    const auto check = [&](const char* pill, const QRectF& area, const char* view) {
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(std::string(view) + ": " + outcome.what);
            editor_state().set_status_text({});
            outcome.act();
            QQuickItem* shown = pill_with(pill, [&](const QString& t) { return t.startsWith(outcome.starts); });
            ASSERT_TRUE(shown) << editor_state().status_text().toStdString() << " / " << window->status_text().toStdString();
            expect_over(shown, area, outcome.what);
        }
    };

    // The library, with the first photo focused: copied from and pasted onto.
    library_state().photo_clicked(0, 0, 0);
    check("library_status_toast", area_of("library_place"), "library");
    keep_shot(window->grabWindow(), "library_eject_done.png");

    // The editor on the same photo: the same work reported over it.
    ASSERT_NO_FATAL_FAILURE(open_in_editor("A.jpg"));
    check("status_toast", area_of("editor_view"), "editor");
    keep_shot(window->grabWindow(), "editor_eject_done.png");
}

// An eject the system refuses is said in the program's words, not as its command wrote it: the
// card the desktop lost track of reads as taken out already, in a notice over the library.
TEST_F(XvfbLibraryToasts, AFailedEjectIsSaidInTheProgramsWords) {
    const fs::path bin = folder.path() / "bin", card = folder.path() / "media" / "CARD";
    fs::create_directories(bin);
    fs::create_directories(card / "DCIM");
    std::ofstream(bin / "gio") << "#!/bin/sh\necho \"gio: $3: Containing mount for file $3 not found\" >&2\nexit 2\n";
    fs::permissions(bin / "gio", fs::perms::owner_all);
    const std::string saved = std::getenv("PATH");
    ::setenv("PATH", (bin.native() + ":" + saved).c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(show_library());
    auto& dialogs = globals().get<ui::globals::DialogsState>();
    dialogs.set_notice_visible(false);
    editor::eject::start_eject(*cell->borrow_mut(), *window, card);
    const bool said = test_support::spin_until([&] { return dialogs.notice_visible(); }, 20s);
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(said);
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Couldn't eject CARD");
    EXPECT_EQ(dialogs.notice_text().toStdString(), "CARD isn't mounted any more: it may have been taken out already.");
    test_support::spin_for(400ms);
    keep_shot(window->grabWindow(), "notice_eject_failed.png");
}

}  // namespace
}  // namespace vantrel
