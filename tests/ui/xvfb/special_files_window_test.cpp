// Under Xvfb: a folder of three photos beside a link to a FIFO, a FIFO, a socket, a link to
// /dev/zero and a dangling link. The photos show, each of the others as a photo that can't be
// opened; a rating given meanwhile reaches the catalog (read on a copy of its files while the
// program runs) and SIGTERM ends the program. Nothing waits on a FIFO: the fingerprint, the
// stored edit, the capture date and the thumbnail of each are refused at once.
#include "app/startup/vantrel_child.hpp"
#include "store/fingerprint.hpp"
#include "store/sqlite.hpp"
#include "support/special_files.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/catalog_copy.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pixel_counts.hpp"
#include "ui/xvfb/plain_photo.hpp"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace special_files_window {
namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;
using vantrel::tests::XDisplay;

const QColor green(40, 220, 60), blue(40, 60, 230), grey(150, 150, 150);
// The red of the alert sign on the placeholder of a photo that can't be opened.
const QColor alert_red(190, 72, 82);

vantrel::tests::Near near(const QImage& shot, QColor colour, int tolerance = 24, int step = 1) {
    return vantrel::tests::near_pixels(shot, colour, step, tolerance, 50, 860);
}

// Alert signs on screen: groups of alert-red pixels, each further than a sign's size from the
// others, of at least a few pixels.
int alert_signs(const QImage& shot) {
    struct Sign {
        QPoint at;
        int pixels = 0;
    };
    std::vector<Sign> signs;
    for (int y = 50; y < std::min(860, shot.height()); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c(shot.pixel(x, y));
            if (std::abs(c.red() - alert_red.red()) > 40 || std::abs(c.green() - alert_red.green()) > 40 ||
                std::abs(c.blue() - alert_red.blue()) > 40)
                continue;
            auto sign = std::find_if(signs.begin(), signs.end(),
                                     [&](const Sign& s) { return (s.at - QPoint(x, y)).manhattanLength() < 40; });
            if (sign == signs.end()) sign = signs.insert(signs.end(), Sign{QPoint(x, y)});
            ++sign->pixels;
        }
    return static_cast<int>(std::count_if(signs.begin(), signs.end(), [](const Sign& s) { return s.pixels >= 20; }));
}

void key(XDisplay& display, std::uint32_t symbol) {
    const auto code = display.key_code(symbol);
    ASSERT_TRUE(code) << symbol;
    display.press_key(*code);
    display.release_key(*code);
}

void click(XDisplay& display, QPoint at) {
    display.move_pointer(at.x(), at.y());
    std::this_thread::sleep_for(30ms);
    display.press_button(1);
    std::this_thread::sleep_for(30ms);
    display.release_button(1);
}

TEST(SpecialFilesInTheWindow, PhotosShowBesideFilesThatCantBeOpenedAndNothingWaits) {
    test_support::TempFolder home;
    const auto photos = home.path() / "Shoot";
    std::filesystem::create_directories(photos);
    vantrel::tests::write_plain_photo(photos / "a.jpg", green);
    vantrel::tests::write_plain_photo(photos / "b.jpg", blue);
    vantrel::tests::write_plain_photo(photos / "c.jpg", grey);
    int socket_fd = -1;
    const auto specials = test_support::make_special_files(photos, socket_fd, "d-");
    for (const auto& special : specials)
        ASSERT_TRUE(std::filesystem::is_symlink(special.path) || std::filesystem::exists(special.path)) << special.kind;
    const auto key_of_a = vantrel_store::fingerprint::fingerprint_file(photos / "a.jpg").value();
    const auto env = vantrel::tests::own_folder_environment(home.path());

    XDisplay display;
    ASSERT_TRUE(display.ok());
    vantrel_child::Child child({photos.string()}, env);
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();
    QImage shot;
    // Every photo's thumbnail, and an alert sign on each of the five others.
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return near(shot, green, 24, 2).count > 500 && near(shot, blue, 24, 2).count > 500 &&
               near(shot, grey, 12, 2).count > 500 &&
               alert_signs(shot) == static_cast<int>(specials.size());
    }, 30s)) << alert_signs(shot) << " alert signs; " << child.err_so_far();
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/special_files_grid.png"));

    // Five stars on the first photo reach the catalog while the others are refused.
    click(display, near(shot, green, 24, 2).centre);
    std::this_thread::sleep_for(200ms);
    key(display, '5');
    std::optional<std::string> stored;
    EXPECT_TRUE(eventually([&] {
        stored = vantrel::tests::stored_edit_text(home.path(), key_of_a);
        return stored && stored->find("\"rating\": 5") != std::string::npos;
    }, 15s)) << stored.value_or("no row") << "; " << child.err_so_far();

    // SIGTERM ends it on its own: no thread waits on a FIFO.
    ::kill(child.pid(), SIGTERM);
    const auto ran = child.wait(30s);
    EXPECT_LT(ran.status, 1000) << "ended by a signal: " << ran.status - 1000 << "\n" << ran.err;
    EXPECT_EQ(ran.err.find("didn't finish saving"), std::string::npos) << ran.err;
    ::close(socket_fd);
}

}  // namespace
}  // namespace special_files_window
