// Under Xvfb: `vantrel <folder>` shows the folder's photos in the library grid, their thumbnails
// made by the real pipeline; a photo added to the folder shows up by itself; the keys open a
// photo in the editor and step through the folder in its natural order.
#include "app/startup/vantrel_child.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"

#include <QColor>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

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

// Pixels of the shot close to the colour (every `step`-th pixel in both directions): how many,
// and where they lie on average.
struct Near {
    int count = 0;
    QPoint centre;
};
Near near_pixels(const QImage& shot, QColor colour, int step = 2, int tolerance = 24) {
    Near out;
    long sx = 0, sy = 0;
    for (int y = 0; y < shot.height(); y += step)
        for (int x = 0; x < shot.width(); x += step) {
            const QColor c(shot.pixel(x, y));
            if (std::abs(c.red() - colour.red()) < tolerance && std::abs(c.green() - colour.green()) < tolerance &&
                std::abs(c.blue() - colour.blue()) < tolerance) {
                ++out.count;
                sx += x;
                sy += y;
            }
        }
    if (out.count > 0) out.centre = QPoint(static_cast<int>(sx / out.count), static_cast<int>(sy / out.count));
    return out;
}
int count_near(const QImage& shot, QColor colour, int step = 2, int tolerance = 24) {
    return near_pixels(shot, colour, step, tolerance).count;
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
    // 1096 / 6 px from (256, 113).
    const QColor selected_fill("#2a2a25");
    const auto fill_of = [&](const QImage& shot) { return count_near(shot, selected_fill, 1, 6); };
    const int fill_before = fill_of(display.screenshot());
    const auto click = [&](int cell) {
        display.move_pointer(256 + 1096 * cell / 6 + 90, 113 + 60);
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
    QImage grid;
    std::optional<QPoint> first, second, third;
    EXPECT_TRUE(eventually([&] {
        grid = display.screenshot();
        first = centre(grid, red);
        second = centre(grid, green);
        third = centre(grid, blue);
        return first && second && third;
    }, 90s)) << child.err_so_far();
    grid.save(QString::fromStdString(std::string(VANTREL_SHOT_DIR) + "/library_natural_order.png"));
    ASSERT_TRUE(first && second && third);
    // One row, in the folder's natural order: img_1, IMG_2, IMG_10.
    EXPECT_LT(first->x(), second->x());
    EXPECT_LT(second->x(), third->x());
    EXPECT_EQ(first->y(), third->y());

    // A click focuses the first photo; Return opens it; the arrows step through the folder.
    display.move_pointer(first->x(), first->y());
    display.press_button(1);
    display.release_button(1);
    const auto type = [&](std::uint32_t symbol) {
        const auto code = display.key_code(symbol);
        ASSERT_TRUE(code);
        display.press_key(*code);
        display.release_key(*code);
    };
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

    // Cells are 1096 / 6 px wide from (256, 113), right of the locations panel; a 3:2 picture fills
    // the cell's 164.7 px wide picture area, 16 px down inside it. The pill stands 6 px inside the
    // picture's corner.
    const auto light_in_corner = [&](const QImage& shot, int cell) {
        const int left = 256 + 1096 * cell / 6 + 9 + 6, top = 113 + 16 + 6;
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

}  // namespace
