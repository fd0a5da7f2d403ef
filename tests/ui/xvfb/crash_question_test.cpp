// Under Xvfb with real X11 input: a normal start of vantrel with a crash-report endpoint asks
// whether to send reports; "Send reports" switches them on at once and settings.json keeps the
// answer.
#include "app/settings/settings.hpp"
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>
#include <QImage>
#include <QRect>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

// The primary button of the prompt: the lowest patch below the title bar painted in the accent
// colour (the card's icon above it shares the colour).
std::optional<QRect> accent_area(const QImage& shot) {
    std::vector<QPoint> points;
    for (int y = 80; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (vantrel::tests::within_levels(QColor(shot.pixel(x, y)), QColor(0xee, 0xb0, 0x4f))) points.emplace_back(x, y);
    if (points.empty()) return std::nullopt;
    const int bottom = points.back().y();
    QRect area;
    for (const QPoint& p : points)
        if (p.y() > bottom - 40) area |= QRect(p, QSize(1, 1));
    if (area.width() < 20 || area.height() < 10) return std::nullopt;
    return area;
}

TEST(CrashQuestion, SendReportsSwitchesThemOnAndIsKept) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config / "vantrel");
    const auto env = vantrel_child::environment(
        {{"HOME", folder.path().string()}, {"XDG_CONFIG_HOME", config.string()},
         {"VANTREL_SENTRY_DSN", "http://key@127.0.0.1:9/1"}},
        {"VANTREL_DISPLAY_CHECK", "VK_INSTANCE_LAYERS", "VANTREL_CRASH_REPORTS"});
    vantrel_child::Child child({}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(vantrel::tests::child_window(display, child, "VANTReL")) << child.err_so_far();
    QImage shot;
    std::optional<QRect> button;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && (button = accent_area(shot)).has_value();
    }, 30s)) << child.err_so_far();
    shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/crash_question.png"));
    const auto settings_file = config / "vantrel" / "settings.json";
    EXPECT_FALSE(vantrel::settings::Settings::load_from(config / "vantrel").crash_reports_asked);

    display.move_pointer(button->center().x(), button->center().y());
    std::this_thread::sleep_for(50ms);
    display.press_button(1);
    std::this_thread::sleep_for(50ms);
    display.release_button(1);

    EXPECT_TRUE(eventually([&] {
        const auto stored = vantrel::settings::Settings::load_from(config / "vantrel");
        return stored.crash_reports_asked && stored.crash_reports;
    }, 20s)) << test_support::read_bytes(settings_file);
    // The prompt is gone: no button under the pointer any more.
    EXPECT_TRUE(eventually([&] {
        const QImage now = display.screenshot();
        return !now.isNull() && !vantrel::tests::within_levels(QColor(now.pixel(button->center())), QColor(0xee, 0xb0, 0x4f));
    }, 10s));
    const std::string log = test_support::read_bytes(config / "vantrel" / "logs" / "vantrel.log");
    EXPECT_NE(log.find("Crash reports: on"), std::string::npos) << log;

    display.request_close(*display.find_window("VANTReL"));
    EXPECT_EQ(child.wait(30s).status, 0);
}

}  // namespace
