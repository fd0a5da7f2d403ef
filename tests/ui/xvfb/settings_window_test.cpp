// Under Xvfb: vantrel on a folder of photos; Ctrl+Comma opens the settings window over the
// library, the page list switches pages, Escape closes it, the title bar's gear opens it again and
// a click on the scrim closes it; the keyboard works again after each close.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace settings_window_test {
namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

constexpr std::uint32_t control_symbol = 0xffe3;
constexpr std::uint32_t comma_symbol = 0x2c;
constexpr std::uint32_t escape_symbol = 0xff1b;

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

const QColor card_fill(0x1a, 0x1a, 0x17);
const QColor card_border(0x3a, 0x3a, 0x33);
// The accent (#eeb04f) at 16 % over the card: the shown page's entry.
const QColor selected_entry(0x3c, 0x32, 0x20);

struct Card {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The card's border found along the middle row and column of the window.
std::optional<Card> find_card(const QImage& shot, int window_width, int window_height) {
    const int mid_y = window_height / 2;
    int left = -1, right = -1;
    for (int x = 0; x < window_width; ++x)
        if (near(QColor(shot.pixel(x, mid_y)), card_border, 3)) {
            if (left < 0) left = x;
            right = x;
        }
    if (left < 0 || right - left < 100) return std::nullopt;
    const int probe_x = left + 100;
    int top = -1, bottom = -1;
    for (int y = 0; y < window_height; ++y)
        if (near(QColor(shot.pixel(probe_x, y)), card_border, 3)) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (top < 0 || bottom - top < 100) return std::nullopt;
    return Card{left, top, right - left + 1, bottom - top + 1};
}

// Bright text pixels in a rectangle: the page's labels.
int text_pixels(const QImage& shot, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (qGray(shot.pixel(x, y)) > 200) ++count;
    return count;
}

void save(const QImage& shot, const char* name) {
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + QString::fromLatin1(name));
}

TEST(VantrelSettingsWindow, OpensSwitchesPagesAndCloses) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    const auto photos = folder.path() / "photos";
    std::filesystem::create_directories(config / "vantrel");
    ASSERT_TRUE(vantrel::tests::write_sample_photos(photos, {"harbour.jpg", "meadow.jpg"}, 600, 400, SAMPLE_PHOTO_TOOL));
    auto env = vantrel_child::environment({{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()}},
                                          {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS"});
    vantrel_child::Child child({photos.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();
    QImage shot;
    const int w = 1360, h = 860;
    // The library's grid has drawn its first thumbnail.
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && vantrel::tests::within_levels(QColor(shot.pixel(8, 30)), QColor(0x14, 0x14, 0x12));
    }, 30s)) << child.err_so_far();
    const QColor title_bar(shot.pixel(8, 30));

    const auto control = display.key_code(control_symbol);
    const auto comma = display.key_code(comma_symbol);
    const auto escape = display.key_code(escape_symbol);
    ASSERT_TRUE(control && comma && escape);
    const auto settings_shortcut = [&] {
        display.press_key(*control);
        display.press_key(*comma);
        display.release_key(*comma);
        display.release_key(*control);
    };
    std::optional<Card> card;
    const auto card_shown = [&] {
        shot = display.screenshot();
        return (card = find_card(shot, w, h)).has_value();
    };
    const auto closed = [&] {
        shot = display.screenshot();
        return vantrel::tests::within_levels(QColor(shot.pixel(8, 30)), title_bar) && !find_card(shot, w, h);
    };

    settings_shortcut();
    ASSERT_TRUE(eventually(card_shown, 10s)) << child.err_so_far();
    // The window is 1360 wide: the card takes its 760 px maximum, centred.
    EXPECT_EQ(card->width, 760);
    EXPECT_EQ(card->x, (w - 760) / 2);
    const auto entry_centre = [&](int page) { return QPoint(card->x + 90, card->y + 54 + 32 * page + 15); };
    display.move_pointer(1900, 1060);
    // The Display page is shown: its entry tinted, its option rows drawn in the page area.
    const auto page_drawn = [&](int page) {
        return eventually([&] {
            shot = display.screenshot();
            const QPoint e = entry_centre(page);
            return near(QColor(shot.pixel(e.x() - 70, e.y())), selected_entry, 6) &&
                   text_pixels(shot, card->x + 180 + 28, card->y + 8, card->x + card->width - 28, card->y + 200) > 50;
        }, 10s);
    };
    const bool display_drawn = page_drawn(0);
    save(shot, "settings_display.png");
    ASSERT_TRUE(display_drawn) << child.err_so_far();
    EXPECT_TRUE(near(QColor(shot.pixel(card->x + 120, card->y + card->height - 20)), card_fill, 2));
    // The scrim darkens the title bar.
    EXPECT_LT(qGray(shot.pixel(8, 30)), qGray(title_bar.rgb()));
    const QImage display_page = shot;

    for (const auto& [page, name] : {std::pair{1, "settings_raw_files.png"}, std::pair{2, "settings_library.png"}}) {
        const QPoint e = entry_centre(page);
        display.move_pointer(e.x(), e.y());
        display.press_button(1);
        display.release_button(1);
        display.move_pointer(1900, 1060);
        ASSERT_TRUE(page_drawn(page)) << page << child.err_so_far();
        save(shot, name);
    }
    // The page area shows another page's rows.
    EXPECT_TRUE(shot.copy(card->x + 180, card->y, card->width - 180, card->height) !=
                display_page.copy(card->x + 180, card->y, card->width - 180, card->height));

    // Escape closes it; the shortcut works again afterwards.
    display.press_key(*escape);
    display.release_key(*escape);
    ASSERT_TRUE(eventually(closed, 10s)) << child.err_so_far();
    settings_shortcut();
    ASSERT_TRUE(eventually(card_shown, 10s)) << child.err_so_far();
    settings_shortcut();
    ASSERT_TRUE(eventually(closed, 10s)) << child.err_so_far();

    // The title bar's gear opens it; a click on the scrim closes it.
    display.move_pointer(1195, 24);
    display.press_button(1);
    display.release_button(1);
    ASSERT_TRUE(eventually(card_shown, 10s)) << child.err_so_far();
    display.move_pointer(20, h / 2);
    display.press_button(1);
    display.release_button(1);
    ASSERT_TRUE(eventually(closed, 10s)) << child.err_so_far();
    settings_shortcut();
    ASSERT_TRUE(eventually(card_shown, 10s)) << child.err_so_far();

    display.move_pointer(1900, 1060);
    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace
}  // namespace settings_window_test
