// Under Xvfb: `vantrel <folder>` shows the folder's photos in the library grid, their thumbnails
// made by the real pipeline; a photo added to the folder shows up by itself; the keys open a
// photo in the editor and step through the folder in its natural order; the toolbar searches,
// filters, sorts and resizes the grid.
#include "app/startup/vantrel_child.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "mixed_folder.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pixel_counts.hpp"

#include <QColor>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <optional>
#include <utility>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using vantrel::tests::eventually;

void write_photo(const std::filesystem::path& path, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    constexpr std::uint32_t w = 240, h = 160;
    std::vector<std::uint8_t> samples(w * h * 3);
    for (std::size_t i = 0; i < w * h; ++i) {
        samples[i * 3] = r;
        samples[i * 3 + 1] = g;
        samples[i * 3 + 2] = b;
    }
    const auto bytes = codec_fixtures::encode_jpeg(samples, w, h, 3, {.quality = 95});
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

using vantrel::tests::near_pixels;
int count_near(const QImage& shot, QColor colour, int step = 2, int tolerance = 24) {
    return near_pixels(shot, colour, step, tolerance).count;
}

void click_at(vantrel::tests::XDisplay& display, int x, int y) {
    display.move_pointer(x, y);
    display.press_button(1);
    display.release_button(1);
}

void type_key(vantrel::tests::XDisplay& display, std::uint32_t symbol) {
    const auto code = display.key_code(symbol);
    ASSERT_TRUE(code);
    display.press_key(*code);
    display.release_key(*code);
}

// The program's environment with a home of its own.
auto environment_in(const std::filesystem::path& home) {
    return vantrel_child::environment({{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / "config").string()}},
                                      {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
}

TEST(LibraryWindow, ShowsTheFolderAndFollowsIt) {
    test_support::TempFolder home;
    const auto photos = home.path() / "Trip";
    std::filesystem::create_directories(photos);
    for (int i = 0; i < 11; ++i) write_photo(photos / fmt::format("IMG_{:04}.jpg", i + 1), 40 + 15 * i, 60, 160);
    write_photo(photos / "IMG_0012.jpg", 230, 40, 40);

    const auto env = environment_in(home.path());
    vantrel_child::Child child({photos.string()}, env);
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();

    // Whether a thumbnail of the colour shows before the limit; the last screenshot is kept.
    const auto shows = [&](QColor colour, std::chrono::seconds limit, const char* file) {
        QImage shot;
        const bool seen = eventually([&] {
            shot = display.screenshot();
            return count_near(shot, colour) > 500;
        }, limit);
        shot.save(QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/" + file));
        return seen;
    };
    // Every thumbnail arrives: the red photo's shows.
    EXPECT_TRUE(shows(QColor(230, 40, 40), 90s, "library_window.png")) << child.err_so_far();

    // A click on the second cell, then a shift-click on the fourth: three cells get the background
    // of the selection. The 1120 px view right of the 240 px locations panel holds 6 columns of
    // 1096 / 6 px from (256, 101), right under the toolbar.
    const QColor selected_fill("#2a2a25");
    const auto fill_of = [&](const QImage& shot) { return count_near(shot, selected_fill, 1, 6); };
    const int fill_before = fill_of(display.screenshot());
    const auto click = [&](int cell) {
        display.move_pointer(256 + 1096 * cell / 6 + 90, 101 + 60);
        display.press_button(1);
        display.release_button(1);
    };
    click(1);
    const auto shift = display.key_code(0xffe1);
    ASSERT_TRUE(shift);
    display.press_key(*shift);
    click(3);
    display.release_key(*shift);
    QImage selected;
    EXPECT_TRUE(eventually([&] {
        selected = display.screenshot();
        return fill_of(selected) - fill_before > 3 * 4000;
    }, 10s)) << fill_of(selected) - fill_before;
    selected.save(QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/library_window_selected.png"));

    // A photo added to the folder shows by itself.
    write_photo(photos / "IMG_0013.jpg", 40, 220, 60);
    EXPECT_TRUE(shows(QColor(40, 220, 60), 30s, "library_window_added.png")) << child.err_so_far();

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("qrc:/"), std::string::npos) << ran.err;  // no QML warning
}

// A folder of 5,000 photos: the grid's scroll bar shows where the view stands while it scrolls,
// and dragging its handle to the foot of the track brings the last photos into view.
TEST(LibraryWindow, ThousandsOfPhotosScrollWithTheBar) {
    test_support::TempFolder home;
    const auto photos = home.path() / "Many";
    std::filesystem::create_directories(photos);
    for (int i = 0; i < 5000; ++i) {
        constexpr std::uint32_t w = 48, h = 32;
        // A colour wheel, so that each screenful looks different from the one before.
        const QColor colour = QColor::fromHsv((i * 7) % 360, 160, 200);
        std::vector<std::uint8_t> samples(w * h * 3);
        for (std::size_t p = 0; p < w * h; ++p) {
            samples[p * 3] = static_cast<std::uint8_t>(colour.red());
            samples[p * 3 + 1] = static_cast<std::uint8_t>(colour.green());
            samples[p * 3 + 2] = static_cast<std::uint8_t>(colour.blue());
        }
        // The last photo is white: seeing it means the view reached the end.
        if (i == 4999) std::fill(samples.begin(), samples.end(), 250);
        const auto bytes = codec_fixtures::encode_jpeg(samples, w, h, 3, {.quality = 90});
        test_support::write_bytes(photos / fmt::format("IMG_{:05}.jpg", i + 1),
                                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    const auto env = environment_in(home.path());
    vantrel_child::Child child({photos.string()}, env);
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();
    const auto shot_path = [](const char* file) { return QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/" + file); };

    // The grid fills with thumbnails.
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return count_near(shot, QColor::fromHsv(0, 160, 200)) > 500;
    }, 90s)) << child.err_so_far();

    // The handle runs in the 8 px track at the grid's right edge (the 1120 px view right of the
    // 240 px locations panel), left of the window's own 5 px resize band: its rows, top to
    // bottom, where the column is lit. The pointer takes the handle where it is drawn.
    const int track_x = 240 + 1120 - 5 - 9 + 5;
    const int grab_x = track_x;
    const auto handle_rows = [&](const QImage& image) {
        std::vector<int> rows;
        for (int y = 100; y < image.height() - 30; ++y)
            if (qGray(image.pixel(track_x, y)) > 50) rows.push_back(y);
        return rows;
    };
    EXPECT_TRUE(handle_rows(shot).empty()) << "no bar until the grid scrolls";

    // Wheel turns over the grid: the bar shows, its handle a little way down.
    display.move_pointer(700, 400);
    for (int i = 0; i < 6; ++i) {
        display.press_button(5);
        display.release_button(5);
    }
    std::vector<int> rows;
    EXPECT_TRUE(eventually([&] { return !(rows = handle_rows(shot = display.screenshot())).empty(); }, 5s));
    shot.save(shot_path("library_5000_scrolling.png"));
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(static_cast<int>(rows.size()), 24, 3) << "the shortest handle for 1,000 rows";
    const int top = rows.front();

    // On its track the handle stays and widens; dragged down past the track's foot, the view
    // reaches the last photo.
    display.move_pointer(grab_x, top + 10);
    std::this_thread::sleep_for(300ms);
    display.press_button(1);
    for (int y = top + 10; y < 900; y += 60) {
        display.move_pointer(grab_x, y);
        std::this_thread::sleep_for(20ms);
    }
    display.move_pointer(grab_x, 1000);
    std::this_thread::sleep_for(100ms);
    display.release_button(1);
    display.move_pointer(grab_x, 700);
    EXPECT_TRUE(eventually([&] {
        shot = display.screenshot();
        return count_near(shot, QColor(250, 250, 250)) > 300 && !handle_rows(shot).empty();
    }, 60s)) << child.err_so_far();
    shot.save(shot_path("library_5000_at_the_end.png"));
    rows = handle_rows(shot);
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(rows.back(), shot.height() / 2) << "the handle at the foot of its track";

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("qrc:/"), std::string::npos) << ran.err;
}

TEST(LibraryWindow, NaturalOrderAndStepsInTheEditor) {
    test_support::TempFolder home;
    const auto photos = home.path() / "Steps";
    std::filesystem::create_directories(photos);
    write_photo(photos / "IMG_10.jpg", 40, 60, 230);
    write_photo(photos / "img_1.jpg", 230, 40, 40);
    write_photo(photos / "IMG_2.jpg", 40, 220, 60);

    const auto env = environment_in(home.path());
    vantrel_child::Child child({photos.string()}, env);
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();

    const QColor red(230, 40, 40), green(40, 220, 60), blue(40, 60, 230);
    // Where each colour's thumbnail lies (the mean of its pixels), wherever the grid starts.
    const auto centre = [](const QImage& shot, QColor colour) -> std::optional<QPoint> {
        const auto near = near_pixels(shot, colour);
        return near.count < 500 ? std::nullopt : std::optional<QPoint>(near.centre);
    };
    // The three thumbnails whole, on two screenshots in a row that are the same: a thumbnail still
    // fading in, or under the photo count's pill (shown for 4 s over the grid's top), has its
    // colour's centre elsewhere.
    QImage grid, previous;
    std::optional<QPoint> first, second, third;
    EXPECT_TRUE(eventually([&] {
        previous = std::exchange(grid, display.screenshot());
        first = centre(grid, red);
        second = centre(grid, green);
        third = centre(grid, blue);
        return first && second && third && first->y() == third->y() && grid == previous;
    }, 90s)) << child.err_so_far();
    grid.save(QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/library_natural_order.png"));
    ASSERT_TRUE(first && second && third);
    // One row, in the folder's natural order: img_1, IMG_2, IMG_10.
    EXPECT_LT(first->x(), second->x());
    EXPECT_LT(second->x(), third->x());
    EXPECT_EQ(first->y(), third->y());

    // A click focuses the first photo; Return opens it; the arrows step through the folder.
    click_at(display, first->x(), first->y());
    const auto type = [&](std::uint32_t symbol) { type_key(display, symbol); };
    const auto editor_shows = [&](QColor colour, const char* file) {
        QImage shot;
        const bool seen = eventually([&] {
            shot = display.screenshot();
            return count_near(shot, colour) > 40000;
        }, 60s);
        shot.save(QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/" + file));
        return seen;
    };
    std::this_thread::sleep_for(300ms);
    type(0xff0d);  // Return
    EXPECT_TRUE(editor_shows(red, "editor_step_first.png")) << child.err_so_far();
    type(0xff53);  // Right
    EXPECT_TRUE(editor_shows(green, "editor_step_second.png")) << child.err_so_far();
    type(0xff53);
    EXPECT_TRUE(editor_shows(blue, "editor_step_third.png")) << child.err_so_far();
    type(0xff53);  // past the end: stays on the last photo
    type(0xff51);  // Left
    EXPECT_TRUE(editor_shows(green, "editor_step_back.png")) << child.err_so_far();

    // A second start with another folder hands it over: the library shows that folder.
    const auto other = home.path() / "Other";
    std::filesystem::create_directories(other);
    write_photo(other / "IMG_1.jpg", 230, 210, 40);
    vantrel_child::Child later_start({other.string()}, env);
    EXPECT_EQ(later_start.wait(30s).status, 0);
    QImage handed;
    EXPECT_TRUE(eventually([&] {
        handed = display.screenshot();
        return centre(handed, QColor(230, 210, 40)) && !centre(handed, blue);
    }, 60s)) << child.err_so_far();
    handed.save(QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/library_handed_folder.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("qrc:/"), std::string::npos) << ran.err;  // no QML warning
}

// The photo cells in the real window: a RAW file's picture carries the "RAW" pill in its
// top-left corner, and the other photos none.
TEST(LibraryWindow, RawPhotosCarryTheirPill) {
    test_support::TempFolder home;
    const auto photos = home.path() / "Cells";
    std::filesystem::create_directories(photos);
    write_photo(photos / "IMG_0001.jpg", 230, 40, 40);
    ASSERT_EQ(std::system((std::string(SAMPLE_DNG_TOOL) + " " + (photos / "IMG_0002.dng").string() +
                           " 600 400 >/dev/null").c_str()), 0);

    vantrel_child::Child child({photos.string()}, environment_in(home.path()));
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();

    // Cells are 1096 / 6 px wide from (256, 101), right of the locations panel; a 3:2 picture fills
    // the cell's 164.7 px wide picture area, 16 px down inside it. The pill stands 6 px inside the
    // picture's corner.
    const auto light_in_corner = [&](const QImage& shot, int cell) {
        const int left = 256 + 1096 * cell / 6 + 9 + 6, top = 101 + 16 + 6;
        int n = 0;
        for (int y = top; y < top + 16; ++y)
            for (int x = left; x < left + 40; ++x)
                if (qGray(shot.pixel(x, y)) > 180) ++n;
        return n;
    };
    QImage shot;
    EXPECT_TRUE(eventually([&] {
        shot = display.screenshot();
        return count_near(shot, QColor(230, 40, 40)) > 500 && light_in_corner(shot, 1) > 15;
    }, 90s)) << light_in_corner(shot, 1) << " light pixels " << child.err_so_far();
    EXPECT_EQ(light_in_corner(shot, 0), 0);
    shot.save(QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/library_cells.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("qrc:/"), std::string::npos) << ran.err;  // no QML warning
}

// The toolbar over a JPEG, a PNG, a TIFF and a DNG: typing narrows the grid at each key, the
// file-type menu opens under its button and keeps the RAW photo alone, the direction button
// reverses the order and the size buttons step the cells.
TEST(LibraryWindow, ToolbarSearchesFiltersSortsAndSizes) {
    test_support::TempFolder home;
    const auto photos = home.path() / "Mixed";
    std::filesystem::create_directories(photos);
    const QColor red(230, 40, 40), green(40, 220, 60), blue(40, 60, 230);
    library_testing::write_jpeg(photos / "a.jpg", 240, 160, red);
    library_testing::write_png(photos / "b.png", 240, 160, green);
    library_testing::write_tiff(photos / "c.tif", 240, 160, blue);
    ASSERT_EQ(std::system((std::string(SAMPLE_DNG_TOOL) + " " + (photos / "d.dng").string() + " 600 400 >/dev/null").c_str()), 0);

    vantrel_child::Child child({photos.string()}, environment_in(home.path()));
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();

    const auto save = [](const QImage& shot, const char* file) {
        shot.save(QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/" + file));
    };
    // Waits until the screen passes the check; the last screenshot is saved.
    const auto screen_until = [&](const std::function<bool(const QImage&)>& check, const char* file,
                                  std::chrono::seconds limit = 30s) {
        QImage shot;
        const bool seen = eventually([&] {
            shot = display.screenshot();
            return check(shot);
        }, limit);
        save(shot, file);
        return seen;
    };
    const auto shows = [](const QImage& shot, QColor colour) { return count_near(shot, colour) > 500; };
    const auto click = [&](int x, int y) { click_at(display, x, y); };
    const auto type = [&](std::uint32_t symbol) { type_key(display, symbol); };

    ASSERT_TRUE(screen_until([&](const QImage& s) { return shows(s, red) && shows(s, green) && shows(s, blue); },
                             "library_toolbar.png", 90s))
        << child.err_so_far();

    // The toolbar's controls, in the 1120 px view right of the 240 px locations panel, under the
    // 48 px title bar: controls from y 58 to 88; search at 252, the file-type menu at 480 (170
    // wide), "Sort" about 24 px wide at 830, then the sort key (140) and the direction button;
    // the size buttons end 12 px inside the right edge.
    constexpr int row_y = 73;
    click(252 + 110, row_y);
    type('c');
    EXPECT_TRUE(screen_until([&](const QImage& s) { return shows(s, blue) && !shows(s, red) && !shows(s, green); },
                             "library_toolbar_search.png"))
        << child.err_so_far();
    type(0xff08);  // BackSpace
    EXPECT_TRUE(screen_until([&](const QImage& s) { return shows(s, red) && shows(s, green); }, "library_toolbar_cleared.png"));

    // The file-type menu opens 4 px under its button, 170 wide and 7 × 30 + 8 high over the grid;
    // "RAW (1)" is its second row.
    const auto menu_fill = [](const QImage& shot) {
        int n = 0;
        for (int y = 48 + 10 + 34 + 2; y < 48 + 10 + 34 + 216; y += 2)
            for (int x = 482; x < 648; x += 2) {
                const QColor c(shot.pixel(x, y));
                if (std::abs(c.red() - 0x1a) < 3 && std::abs(c.green() - 0x1a) < 3 && std::abs(c.blue() - 0x17) < 3) ++n;
            }
        return n;
    };
    const int fill_closed = menu_fill(display.screenshot());
    click(480 + 85, row_y);
    EXPECT_TRUE(screen_until([&](const QImage& s) { return menu_fill(s) > fill_closed + 6000; },
                             "library_toolbar_type_menu.png", 10s))
        << fill_closed;
    click(480 + 60, 48 + 10 + 34 + 4 + 30 + 15);
    EXPECT_TRUE(screen_until([&](const QImage& s) { return !shows(s, red) && !shows(s, green) && !shows(s, blue); },
                             "library_toolbar_raw_only.png"))
        << child.err_so_far();
    click(480 + 85, row_y);
    std::this_thread::sleep_for(300ms);
    click(480 + 60, 48 + 10 + 34 + 4 + 15);  // "All types (4)"
    QImage ordered;
    ASSERT_TRUE(screen_until([&](const QImage& s) { return shows(s, red) && shows(s, green) && shows(s, blue); },
                             "library_toolbar_all_types.png"));
    ordered = display.screenshot();
    const auto red_first = near_pixels(ordered, red).centre, blue_first = near_pixels(ordered, blue).centre;
    EXPECT_LT(red_first.x(), blue_first.x());

    // The direction button reverses the names' order: the blue TIFF before the red JPEG.
    click(240 + 598 + 24 + 140 + 8 + 15, row_y);
    EXPECT_TRUE(screen_until([&](const QImage& s) {
        return shows(s, red) && shows(s, blue) && near_pixels(s, blue).centre.x() < near_pixels(s, red).centre.x();
    }, "library_toolbar_descending.png"));

    // Larger cells, then the smallest: the red thumbnail grows, then shrinks below its first size.
    const int red_before = count_near(display.screenshot(), red);
    const int larger_x = 240 + 1120 - 12 - 15, smaller_x = larger_x - 38;
    click(larger_x, row_y);
    EXPECT_TRUE(screen_until([&](const QImage& s) { return count_near(s, red) > red_before * 3 / 2; },
                             "library_toolbar_larger.png"));
    click(smaller_x, row_y);
    std::this_thread::sleep_for(200ms);
    click(smaller_x, row_y);
    EXPECT_TRUE(screen_until([&](const QImage& s) { return shows(s, red) && count_near(s, red) < red_before * 3 / 4; },
                             "library_toolbar_smaller.png"));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("qrc:/"), std::string::npos) << ran.err;  // no QML warning
}

}  // namespace
