// Under Xvfb: vantrel's library screen shows the locations panel beside the grid; a click on the
// home folder's row opens it, and the row takes the open folder's highlight and its photo count;
// a click on a folder's chevron lists its subfolders below it.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

std::string colour_at(const QImage& shot, int x, int y) { return QColor(shot.pixel(x, y)).name().toStdString(); }
bool looks(const QImage& shot, int x, int y, const char* colour) {
    return vantrel::tests::within_levels(QColor(shot.pixel(x, y)), QColor(QString::fromLatin1(colour)));
}

// Whether the 28 px list row at `y` shows something (a name, an icon) over the panel's colour.
bool row_drawn(const QImage& shot, int y) {
    int marks = 0;
    for (int x = 20; x < 220; ++x)
        for (int dy = 4; dy < 24; ++dy)
            if (!looks(shot, x, y + dy, "#141412")) ++marks;
    return marks > 20;
}

void click(vantrel::tests::XDisplay& display, int x, int y) {
    display.move_pointer(x, y);
    display.press_button(1);
    display.release_button(1);
}

TEST(LocationsSidebar, OpensTheHomeFolderFromItsRow) {
    test_support::TempFolder home;
    // Home holds three photos and a folder tree three levels deep.
    std::filesystem::create_directories(home.path() / "Pictures" / "Trips" / "2024");
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"}) {
        const auto photo = home.path() / name;
        ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 300 200 >/dev/null").c_str()), 0);
    }
    auto env = vantrel_child::environment(
        {{"HOME", home.path().string()}, {"XDG_CONFIG_HOME", (home.path() / "config").string()}},
        {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
    vantrel_child::Child child({}, env);
    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();

    // Under the 48 px title bar: the panel (#141412) with its border line at x 239; the list
    // starts at y 98 with the "LOCAL" title (26 px), then the root row and the home row (28 px
    // each, 1 px apart).
    QImage shot;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && looks(shot, 100, 700, "#141412") && looks(shot, 239, 700, "#292924");
    }, 20s)) << colour_at(shot, 100, 700) << child.err_so_far();
    shot.save(QString::fromStdString(std::string(VANTREL_SCREENSHOT_DIR) + "/locations_sidebar.png"));
    constexpr int home_row_y = 98 + 26 + 1 + 28 + 1;
    EXPECT_TRUE(looks(shot, 200, home_row_y + 2, "#141412")) << colour_at(shot, 200, home_row_y + 2) << ": no highlight before the click";

    click(display, 150, home_row_y + 14);
    // The opened folder's row is highlighted (#2a2a25) and its count "3" shows at its right.
    EXPECT_TRUE(eventually([&] {
        shot = display.screenshot();
        return looks(shot, 200, home_row_y + 2, "#2a2a25");
    }, 20s)) << colour_at(shot, 200, home_row_y + 2) << child.err_so_far();
    // Home's subfolders follow it, in name order: config (the settings' folder), then Pictures.
    constexpr int pictures_y = home_row_y + 2 * 29;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return row_drawn(shot, pictures_y);
    }, 10s)) << child.err_so_far();
    EXPECT_FALSE(row_drawn(shot, pictures_y + 29));
    shot.save(QString::fromStdString(std::string(VANTREL_SCREENSHOT_DIR) + "/locations_sidebar_open.png"));

    // Pictures' chevron (one level in: 12 + 2 + 14 px, then 2 px into its box) lists Trips, and
    // Trips' chevron lists 2024: the tree three levels deep.
    click(display, 12 + 16 + 8, pictures_y + 14);
    EXPECT_TRUE(eventually([&] { return row_drawn(shot = display.screenshot(), pictures_y + 29); }, 10s))
        << child.err_so_far();
    click(display, 12 + 30 + 8, pictures_y + 29 + 14);
    EXPECT_TRUE(eventually([&] { return row_drawn(shot = display.screenshot(), pictures_y + 2 * 29); }, 10s))
        << child.err_so_far();
    shot.save(QString::fromStdString(std::string(VANTREL_SCREENSHOT_DIR) + "/locations_sidebar_expanded.png"));
    // A click on the chevron only expands: home stays the open folder.
    EXPECT_TRUE(looks(shot, 200, home_row_y + 2, "#2a2a25")) << colour_at(shot, 200, home_row_y + 2);

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("qrc:/"), std::string::npos) << ran.err;  // no QML warning
}

}  // namespace
