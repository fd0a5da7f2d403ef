// Under Xvfb: in vantrel with a photo open, the copy shortcut opens the copy-settings dialog over
// the dimmed window, and Return copies: the dialog goes and the settings are saved at once.
#include "app/startup/vantrel_child.hpp"
#include "support/deadline.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace copy_dialog_flow {
namespace {

using namespace std::chrono_literals;

template <class F>
bool soon(F condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + test_support::stretched(limit);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

constexpr std::uint32_t control_symbol = 0xffe3;
constexpr std::uint32_t shift_symbol = 0xffe1;
constexpr std::uint32_t c_symbol = 0x63;
constexpr std::uint32_t return_symbol = 0xff0d;

TEST(CopyDialogInVantrel, ShortcutOpensItAndReturnCopies) {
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
    ASSERT_TRUE(soon([&] {
        return (window = display.find_window("landscape.jpg \u2014 VANTReL")).has_value() || !child.running();
    }, 30s)) << child.err_so_far();
    ASSERT_TRUE(window);
    QImage shot;
    const auto title_bar = [&] {
        shot = display.screenshot();
        return shot.isNull() ? QString() : QColor(shot.pixel(8, 30)).name();
    };
    ASSERT_TRUE(soon([&] {
        shot = display.screenshot();
        const QColor centre(shot.pixel(500, 430));
        return !shot.isNull() && !vantrel::tests::looks_like(centre.name(), "#0a0a09") && !vantrel::tests::looks_like(centre.name(), "#000000");
    }, 20s)) << child.err_so_far();
    // The window's first frame is its background alone: the title bar follows with its content.
    ASSERT_TRUE(soon([&] { return vantrel::tests::looks_like(title_bar(), "#141412"); }, 20s)) << title_bar().toStdString();

    const auto control = display.key_code(control_symbol);
    const auto shift = display.key_code(shift_symbol);
    const auto c = display.key_code(c_symbol);
    const auto enter = display.key_code(return_symbol);
    ASSERT_TRUE(control && shift && c && enter);
    // With no window manager the keys go to the window under the pointer, wherever an earlier
    // test left it.
    display.move_pointer(500, 430);
    display.press_key(*control);
    display.press_key(*shift);
    display.press_key(*c);
    display.release_key(*c);
    display.release_key(*shift);
    display.release_key(*control);

    // The scrim dims the whole window, the title bar included.
    ASSERT_TRUE(soon([&] { return !vantrel::tests::looks_like(title_bar(), "#141412"); }, 10s)) << child.err_so_far();
    shot.save(QString::fromStdString((folder.path() / "copy_dialog.png").string()));
    if (const char* keep = std::getenv("VANTREL_KEEP_SHOTS")) shot.save(QString::fromLocal8Bit(keep) + "/copy_dialog.png");

    const auto settings = config / "vantrel" / "settings.json";
    std::filesystem::remove(settings);
    display.press_key(*enter);
    display.release_key(*enter);
    ASSERT_TRUE(soon([&] { return vantrel::tests::looks_like(title_bar(), "#141412"); }, 10s)) << child.err_so_far();
    if (const char* keep = std::getenv("VANTREL_KEEP_SHOTS")) shot.save(QString::fromLocal8Bit(keep) + "/copied.png");
    // Copying saves the settings while the program runs.
    EXPECT_TRUE(soon([&] { return std::filesystem::exists(settings); }, 5s));

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace
}  // namespace copy_dialog_flow
