// Under Xvfb: vantrel as a child shows its window (title bar over the canvas) in a
// screenshot of the root, and ends with status 0 when the window is closed.
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/colours.hpp"

#include <QColor>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

struct QualityCase {
    const char* name;
    int stored;
    int written;
};

class VantrelWindow : public ::testing::TestWithParam<QualityCase> {};

TEST_P(VantrelWindow, ShowsItsFrameAndQuitsWithStatus0WhenClosed) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    std::filesystem::create_directories(config / "vantrel");
    // A stored quality out of range comes up in range and is written back.
    std::ofstream(config / "vantrel" / "settings.json")
        << R"({"export": {"jpeg_quality": )" << GetParam().stored << "}}";
    const auto photo = folder.path() / "landscape.jpg";
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + photo.string() + " 300 200 >/dev/null").c_str()), 0);

    auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({photo.string()}, env);

    vantrel::tests::XDisplay display;
    ASSERT_TRUE(display.ok());
    // The photo named on the command line opens in the editor; its name leads the title.
    const auto window = vantrel::tests::child_window(display, child, "landscape.jpg \u2014 VANTReL");
    ASSERT_TRUE(window) << child.err_so_far();

    // The window sits at the top left of the screen; under its title bar the develop canvas
    // (#0a0a09) shows the photo, fitted inside its margins, and itself around it.
    const std::vector<QPoint> canvas{{20, 100}, {20, 740}, {1000, 60}};
    const QColor kCanvas(0x0a, 0x0a, 0x09), kTitleBar(0x14, 0x14, 0x12);
    QImage shot;
    // The develop panel slides in and the photo fades in: wait until both have settled.
    const auto photo_shown = [&] {
        const QColor centre(shot.pixel(500, 430));
        for (const QPoint& p : canvas)
            if (!vantrel::tests::within_levels(QColor(shot.pixel(p)), kCanvas)) return false;
        return !vantrel::tests::within_levels(centre, kCanvas) && !vantrel::tests::within_levels(centre, Qt::black);
    };
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && photo_shown();
    }, 20s)) << QColor(shot.pixel(500, 430)).name().toStdString() << child.err_so_far();
    // The window fades in: its colours are checked once they have settled.
    const auto settled = [&] {
        for (const QPoint& p : canvas)
            if (!vantrel::tests::within_levels(QColor(shot.pixel(p)), kCanvas)) return false;
        return vantrel::tests::within_levels(QColor(shot.pixel(8, 30)), kTitleBar);
    };
    eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && photo_shown() && settled();
    }, 5s);
    if (!shot.isNull()) shot.save(QString::fromStdString((folder.path() / "shot.png").string()));
    const auto name = [&](QPoint p) { return QColor(shot.pixel(p)).name().toStdString(); };
    EXPECT_TRUE(vantrel::tests::within_levels(QColor(shot.pixel(8, 30)), kTitleBar)) << name({8, 30});  // the title bar
    for (const QPoint& p : canvas)
        EXPECT_TRUE(vantrel::tests::within_levels(QColor(shot.pixel(p)), kCanvas)) << p.x() << "," << p.y() << ": " << name(p);
    EXPECT_TRUE(vantrel::tests::within_levels(QColor(shot.pixel(1500, 950)), Qt::black)) << name({1500, 950});  // outside: the bare root

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("Vulkan validation"), std::string::npos) << ran.err;
    std::ifstream saved(config / "vantrel" / "settings.json");
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"jpeg_quality\": " + std::to_string(GetParam().written) + ","), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, VantrelWindow,
                         ::testing::Values(QualityCase{"quality_0_becomes_1", 0, 1},
                                           QualityCase{"quality_250_becomes_100", 250, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
