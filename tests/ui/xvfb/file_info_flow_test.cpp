// Under Xvfb: in vantrel with a photo open, Ctrl+I opens the File Info window over the dimmed
// window, and Ctrl+I again closes it.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace file_info_flow {
namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

constexpr std::uint32_t control_symbol = 0xffe3;
constexpr std::uint32_t i_symbol = 0x69;

TEST(FileInfoInVantrel, ControlIOpensAndClosesIt) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config / "vantrel");
    const auto photo = folder.path() / "landscape.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 300 200 >/dev/null").c_str()), 0);
    auto env = vantrel_child::environment({{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()}},
                                          {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(eventually([&] {
        return (window = display.find_window("landscape.jpg \u2014 VANTReL")).has_value() || !child.running();
    }, 30s)) << child.err_so_far();
    ASSERT_TRUE(window);
    QImage shot;
    const auto title_bar = [&] {
        shot = display.screenshot();
        return shot.isNull() ? QString() : QColor(shot.pixel(8, 30)).name();
    };
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        const QColor centre(shot.pixel(500, 430));
        return !shot.isNull() && !vantrel::tests::looks_like(centre.name(), "#0a0a09") && !vantrel::tests::looks_like(centre.name(), "#000000");
    }, 20s)) << child.err_so_far();
    // The window's first frame is its background alone: the title bar follows with its content.
    ASSERT_TRUE(eventually([&] { return vantrel::tests::looks_like(title_bar(), "#141412"); }, 20s)) << title_bar().toStdString();
    // Without a window manager the keyboard goes to the window under the pointer, which an
    // earlier test on this display may have left elsewhere.
    display.move_pointer(500, 430);

    const auto control = display.key_code(control_symbol);
    const auto i = display.key_code(i_symbol);
    ASSERT_TRUE(control && i);
    const auto press_control_i = [&] {
        display.press_key(*control);
        display.press_key(*i);
        display.release_key(*i);
        display.release_key(*control);
    };
    press_control_i();
    ASSERT_TRUE(eventually([&] { return !vantrel::tests::looks_like(title_bar(), "#141412"); }, 10s)) << child.err_so_far();
    // An empty stretch of the card, left of the middle below its rows, in the card's colour.
    const auto card_colour = [&] {
        shot = display.screenshot();
        const QImage own = display.window_pixels(*window);
        return QColor(own.pixel(own.width() / 2 - 250, own.height() / 2 + 150)).name();
    };
    const bool card_shown = eventually([&] { return vantrel::tests::looks_like(card_colour(), "#1a1a17"); }, 10s);
    if (const char* keep = std::getenv("VANTREL_KEEP_SHOTS")) shot.save(QString::fromLocal8Bit(keep) + "/file_info.png");
    ASSERT_TRUE(card_shown) << card_colour().toStdString();

    press_control_i();
    EXPECT_TRUE(eventually([&] { return vantrel::tests::looks_like(title_bar(), "#141412"); }, 10s)) << child.err_so_far();

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace
}  // namespace file_info_flow
