// Under Xvfb, in process: the real window and editor over photos and folders whose names differ
// only near their end. At the grid's default size five stars and a pick once left a name "I…",
// so three picks all read alike; day folders deep in the sidebar's tree all read "2026-1…"; the
// About page cut the adapter's driver off. Each name here must show what tells it from its
// neighbours: the pictures of two names differ, and a name that fits isn't cut. And a name shows
// as it is: the typeface's contextual forms drew the x of a_1200x800.jpg as ×.
#include <vulkan/vulkan.h>

#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QGlyphRun>
#include <QQuickItem>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tests::scene_rect;

// The window's pixels under an item.
QImage pixels_of(const QImage& shot, QQuickItem* item) {
    const qreal ratio = shot.devicePixelRatio();
    const QRectF r = scene_rect(item);
    // Rounded alike, so that items of one size give pictures of one size wherever they stand.
    return shot.copy(QRect(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
                           QSize(qRound(r.width() * ratio), qRound(r.height() * ratio))));
}

// The texts below `root` named `name` whose text passes `keep`, by their text.
std::map<QString, QQuickItem*> texts_below(QQuickItem* root, const char* name, const std::function<bool(const QString&)>& keep) {
    std::map<QString, QQuickItem*> out;
    for (QQuickItem* item : tests::items_named(root, QString::fromUtf8(name))) {
        const QString text = item->property("text").toString();
        if (keep(text)) out[text] = item;
    }
    return out;
}

// Two pictures of the same size that show the same thing differ by little.
void expect_told_apart(const std::map<QString, QImage>& pictures) {
    for (auto a = pictures.begin(); a != pictures.end(); ++a)
        for (auto b = std::next(a); b != pictures.end(); ++b) {
            ASSERT_EQ(a->second.size(), b->second.size());
            EXPECT_GT(tests::difference(a->second, b->second, a->second.rect()), 2.0)
                << a->first.toStdString() << " and " << b->first.toStdString() << " read alike";
        }
}

// Whether a text item draws each character of its text as the typeface's own glyph for it, as it
// lays the text out in its font.
bool drawn_as_typed(QQuickItem* text_item) {
    const QString text = text_item->property("text").toString();
    QTextLayout layout(text, text_item->property("font").value<QFont>());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 && runs.front().glyphIndexes() == runs.front().rawFont().glyphIndexesForString(text);
}

class XvfbToldApart : public testing::Test, protected tests::EditorWindow {
protected:
    void TearDown() override { stop(); }
    ui::globals::LibraryState& library() { return globals().get<ui::globals::LibraryState>(); }
    void keep_shot(const QImage& shot, const char* name) {
        EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
    }
};

TEST_F(XvfbToldApart, GridCaptionsWithStarsAndAPickKeepTheirNamesApart) {
    start_on_library(SAMPLE_PHOTO_TOOL, {"IMG_5000.jpg", "IMG_5001.jpg", "IMG_5002.jpg", "IMG_20260314_183045.jpg",
                                         "IMG_20260314_183112.jpg"});
    ASSERT_FALSE(HasFatalFailure());
    QQuickItem* grid = tests::item_named(*window, "library_frame");
    ASSERT_NE(grid, nullptr);
    // Marked once the grid shows the photos, as a photographer does.
    ASSERT_TRUE(test_support::spin_until(
        [&] { return tests::items_named(grid, QStringLiteral("thumbnail_picture")).size() == 5; }, 30s));
    library().select_all();
    library().set_rating(5);
    library().set_flag(1);
    const auto marked = [&] {
        int n = 0;
        for (QQuickItem* caption : tests::items_named(grid, QStringLiteral("caption_name"))) {
            const QVariantMap row = caption->parentItem()->property("item").toMap();
            n += row.value("rating").toInt() == 5 && row.value("flag").toInt() == 1;
        }
        return n;
    };
    ASSERT_TRUE(test_support::spin_until([&] { return marked() == 5; }, 20s)) << marked() << " of 5 marked";
    // The default size: five stars and the check mark take 72 px of the caption line.
    ASSERT_EQ(tests::item_named(*window, "library_toolbar")->property("thumbnail_size").toInt(), 1);
    test_support::spin_for(400ms);
    const QImage shot = window->grabWindow();
    keep_shot(shot, "told_apart_grid.png");

    const auto names = texts_below(grid, "caption_name", [](const QString&) { return true; });
    ASSERT_EQ(names.size(), 5u);
    std::map<QString, QImage> short_names, long_names;
    for (const auto& [text, item] : names) {
        // The caption line: the name with its stars and mark, the same size in every cell.
        QImage line = pixels_of(shot, item->parentItem());
        if (text.startsWith(QStringLiteral("IMG_500"))) {
            EXPECT_FALSE(item->property("truncated").toBool()) << text.toStdString() << " is cut though the marks leave it room";
            short_names.emplace(text, std::move(line));
        } else {
            long_names.emplace(text, std::move(line));
        }
    }
    expect_told_apart(short_names);
    // Too long for the room the marks leave: cut in the middle, keeping the seconds at the end.
    expect_told_apart(long_names);
}

TEST_F(XvfbToldApart, DayFoldersDeepInTheSidebarKeepTheirDates) {
    // Nine levels below the home folder, as an archive sorted by place, year and month grows.
    const fs::path month = folder.path() / "Pictures" / "Archive" / "Family" / "Travel" / "Portugal" /
                           "Lisbon and around" / "2026" / "October";
    const std::vector<std::string> days = {"2026-10-14", "2026-10-15", "2026-11-14"};
    for (const std::string& day : days) {
        fs::create_directories(month / day);
        const std::string command = std::string(SAMPLE_PHOTO_TOOL) + " '" + (month / day / "IMG_0001.jpg").string() +
                                    "' 120 80 >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    ASSERT_NO_FATAL_FAILURE(start());
    window->set_editor_showing(false);
    editor::navigation::open_folder(cell, month / days.front(), std::nullopt);
    QQuickItem* sidebar = tests::item_named(*window, "locations_sidebar");
    ASSERT_NE(sidebar, nullptr);
    const auto is_day = [](const QString& text) { return text.startsWith(QStringLiteral("2026-1")); };
    ASSERT_TRUE(test_support::spin_until([&] { return texts_below(sidebar, "name", is_day).size() == days.size(); }, 30s));
    test_support::spin_for(400ms);
    const QImage shot = window->grabWindow();
    keep_shot(shot, "told_apart_sidebar.png");

    std::map<QString, QImage> pictures;
    for (const auto& [text, item] : texts_below(sidebar, "name", is_day)) {
        EXPECT_FALSE(item->property("truncated").toBool()) << text.toStdString() << " is cut";
        // The names' own boxes are as wide in every row of one level.
        pictures.emplace(text, pixels_of(shot, item));
    }
    expect_told_apart(pictures);
}

TEST_F(XvfbToldApart, TheAboutPageShowsTheAdaptersWholeLine) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto& settings = globals().get<ui::globals::SettingsState>();
    settings.set_settings_page(8);
    settings.set_settings_open(true);
    QQuickItem* details = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] { return (details = tests::item_named(*window, "gpu_details")) != nullptr; }, 10s));
    // The software adapter's line: its driver and version come last.
    ASSERT_FALSE(settings.gpu_details().isEmpty());
    test_support::spin_for(400ms);
    keep_shot(window->grabWindow(), "told_apart_about.png");
    EXPECT_EQ(details->property("text").toString(), QStringLiteral("· ") + settings.gpu_details());
    EXPECT_FALSE(details->property("truncated").toBool()) << "the adapter's line is cut";
    QQuickItem* page = tests::item_named(*window, "page_body");
    ASSERT_NE(page, nullptr);
    EXPECT_LE(scene_rect(details).right(), scene_rect(page).right() + 0.5);
    // What follows the line starts below all of it.
    EXPECT_GE(scene_rect(tests::item_named(*window, "last_divider")).top(), scene_rect(details).bottom());
}

// The grid's caption, the sidebar's folder, the title bar, the status over the photo and File Info
// show a name with an x between figures as it is, not with a multiplication sign.
TEST_F(XvfbToldApart, NamesShowTheXBetweenTheirFiguresAsItIs) {
    const fs::path scans = folder.path() / "scans 1920x1080";
    fs::create_directories(scans);
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " '" + (scans / "b.jpg").string() + "' 120 80 >/dev/null").c_str()), 0);
    start_on_library(SAMPLE_PHOTO_TOOL, {"a_1200x800.jpg"});
    ASSERT_FALSE(HasFatalFailure());
    const auto named = [&](const char* area, const char* name, const QString& text) -> QQuickItem* {
        const auto found = texts_below(tests::item_named(*window, area), name, [&](const QString& t) { return t == text; });
        return found.empty() ? nullptr : found.begin()->second;
    };
    QQuickItem* caption = nullptr;
    QQuickItem* folder_name = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        caption = named("library_frame", "caption_name", QStringLiteral("a_1200x800.jpg"));
        folder_name = named("locations_sidebar", "name", QStringLiteral("scans 1920x1080"));
        return caption && folder_name;
    }, 30s));
    EXPECT_TRUE(drawn_as_typed(caption)) << "the grid's caption";
    EXPECT_TRUE(drawn_as_typed(folder_name)) << "the sidebar's folder";

    library().open_in_editor(0);
    QQuickItem* title = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        return window->photo_state() == 3 && (title = named("title_bar", "photo_title", QStringLiteral("a_1200x800")));
    }, 60s));
    EXPECT_TRUE(drawn_as_typed(title)) << "the title bar";
    // The news of the opening, over the photo.
    QQuickItem* opened = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        const auto found = texts_below(tests::item_named(*window, "editor_view"), "toast_text",
                                       [](const QString& t) { return t.startsWith(QStringLiteral("Opened a_1200x800.jpg")); });
        opened = found.empty() ? nullptr : found.begin()->second;
        return opened != nullptr;
    }, 10s));
    EXPECT_TRUE(drawn_as_typed(opened)) << "the status over the photo";

    auto& dialogs = globals().get<ui::globals::DialogsState>();
    dialogs.show_file_info();
    QQuickItem* info_title = nullptr;
    ASSERT_TRUE(test_support::spin_until(
        [&] { return (info_title = named("file_info_window", "title", QStringLiteral("a_1200x800.jpg"))) != nullptr; }, 10s));
    EXPECT_TRUE(drawn_as_typed(info_title)) << "File Info's title";
    test_support::spin_for(400ms);
    keep_shot(window->grabWindow(), "told_apart_file_info.png");
}

}  // namespace
}  // namespace vantrel
