// Under Xvfb: vantrel with a photo open in the editor notices when another program rewrites the
// photo's file ("File changed on disk"; Reload shows the new content) and when the file goes
// ("File no longer available"; OK returns to the library).
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace file_changed_on_x11 {

using namespace std::chrono_literals;

using vantrel::tests::eventually;

// The dialog card's fill: left of its rows, halfway down the window body (the card is centred).
constexpr QPoint kCardPadding{470, 454};
const QColor kCard(0x1a, 0x1a, 0x17);
const QColor kRed(0xe0, 0x20, 0x20);

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

void click(vantrel::tests::XDisplay& display, int x, int y) {
    display.move_pointer(x, y);
    display.press_button(1);
    display.release_button(1);
}

// The card's bottom edge below `from`: where its fill ends.
int card_bottom(const QImage& shot, QPoint from) {
    int y = from.y();
    while (y + 1 < shot.height() && vantrel::tests::within_levels(QColor(shot.pixel(from.x(), y + 1)), kCard)) ++y;
    return y + 1;
}

TEST(FileChangedOnX11, ChangedThenReloadedThenGone) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config / "vantrel");
    const auto photo = folder.path() / "landscape.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 600 400 >/dev/null").c_str()), 0);

    auto env = vantrel_child::environment(
        {{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()}},
        {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(eventually([&] {
        return (window = display.find_window("landscape.jpg \u2014 VANTReL")).has_value() || !child.running();
    }, 30s)) << child.err_so_far();
    ASSERT_TRUE(window) << child.err_so_far();
    QImage shot;
    const auto centre = [&] { return QColor(shot.pixel(500, 430)); };
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && !vantrel::tests::within_levels(centre(), QColor(0x0a, 0x0a, 0x09)) && !vantrel::tests::within_levels(centre(), Qt::black);
    }, 20s)) << child.err_so_far();
    const auto dialog_shown = [&] {
        shot = display.screenshot();
        return !shot.isNull() && vantrel::tests::within_levels(QColor(shot.pixel(kCardPadding)), kCard);
    };
    EXPECT_FALSE(dialog_shown());

    // Another program writes a red picture over the photo: the dialog comes up within a few
    // seconds (the watch looks every 2).
    QImage red(640, 400, QImage::Format_RGB32);
    red.fill(kRed);
    ASSERT_TRUE(red.save(QString::fromStdString(photo.string()), "JPG", 95));
    ASSERT_TRUE(eventually(dialog_shown, 6s)) << child.err_so_far();
    shot.save(QString::fromStdString((folder.path() / "changed.png").string()));
    // "Reload" is the row's last button, right-aligned 24 in from the card's edge, 24 above
    // its bottom.
    int bottom = card_bottom(shot, kCardPadding);
    click(display, 680 + 220 - 24 - 20, bottom - 24 - 16);
    ASSERT_TRUE(eventually([&] { return !dialog_shown(); }, 5s)) << child.err_so_far();
    // The new content shows.
    EXPECT_TRUE(eventually([&] {
        shot = display.screenshot();
        return near(centre(), kRed, 40);
    }, 20s)) << centre().name().toStdString();

    // The file goes: "File no longer available", whose one button returns to the library.
    std::filesystem::remove(photo);
    ASSERT_TRUE(eventually(dialog_shown, 6s)) << child.err_so_far();
    shot.save(QString::fromStdString((folder.path() / "missing.png").string()));
    bottom = card_bottom(shot, kCardPadding);
    click(display, 680 + 220 - 24 - 16, bottom - 24 - 16);
    ASSERT_TRUE(eventually([&] { return !dialog_shown(); }, 5s)) << child.err_so_far();
    EXPECT_TRUE(eventually([&] { return display.find_window("VANTReL").has_value(); }, 5s));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace file_changed_on_x11
