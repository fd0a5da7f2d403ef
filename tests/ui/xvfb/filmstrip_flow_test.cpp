// Under Xvfb: vantrel started on one photo of a folder shows the folder's photos in the filmstrip
// under the photo, their thumbnails fill in, and a click on another opens it.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"

#include <QColor>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace filmstrip_flow {
namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

// The strip's cells, 92 px apart from the first one's centre after the scroll button, in the band
// at the window's foot.
constexpr int first_cell_centre_x = 98;
constexpr int cell_pitch = 92;
constexpr int from_bottom = 48;

// A drawn thumbnail has colour; a placeholder and the strip's own surfaces are grey.
bool has_colour(QRgb pixel) {
    const QColor c(pixel);
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 24;
}

TEST(FilmstripInVantrel, ShowsTheFolderAndOpensTheClickedPhoto) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    const auto shoot = folder.path() / "Pictures" / "shoot";
    std::filesystem::create_directories(config / "vantrel");
    std::filesystem::create_directories(shoot);
    for (int i = 1; i <= 5; ++i) {
        const auto photo = shoot / ("photo_" + std::to_string(i) + ".jpg");
        const std::string size = std::to_string(300 + 20 * i) + " 200";
        ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " " + size + " >/dev/null").c_str()), 0);
    }
    auto env = vantrel_child::environment({{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()}},
                                          {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
    vantrel_child::Child child({(shoot / "photo_2.jpg").string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(eventually([&] {
        return (window = display.find_window("photo_2.jpg \u2014 VANTReL")).has_value() || !child.running();
    }, 30s)) << child.err_so_far();
    ASSERT_TRUE(window);

    QImage own;
    // A cell shows a photo when some pixel down its middle has colour.
    const auto cell_shows_photo = [&](int cell) {
        const int x = first_cell_centre_x + cell * cell_pitch;
        for (int y = own.height() - from_bottom - 24; y <= own.height() - from_bottom + 24; ++y)
            if (has_colour(own.pixel(x, y))) return true;
        return false;
    };
    // Every photo of the folder gets its thumbnail in the strip, none beyond the fifth.
    const bool filled = eventually([&] {
        own = display.window_pixels(*window);
        if (own.isNull()) return false;
        for (int cell = 0; cell < 5; ++cell)
            if (!cell_shows_photo(cell)) return false;
        return true;
    }, 60s);
    if (const char* keep = std::getenv("VANTREL_KEEP_SHOTS")) own.save(QString::fromLocal8Bit(keep) + "/filmstrip.png");
    ASSERT_TRUE(filled) << child.err_so_far();
    EXPECT_FALSE(cell_shows_photo(5));

    display.move_pointer(first_cell_centre_x + 3 * cell_pitch, own.height() - from_bottom);
    display.press_button(1);
    display.release_button(1);
    EXPECT_TRUE(eventually([&] { return display.find_window("photo_4.jpg \u2014 VANTReL").has_value(); }, 30s))
        << child.err_so_far();

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("broken invariant"), std::string::npos) << ran.err;
}

}  // namespace
}  // namespace filmstrip_flow
