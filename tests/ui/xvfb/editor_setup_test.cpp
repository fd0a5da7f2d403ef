// Under Xvfb: the real program's set-up. Started on a folder it runs its named service threads,
// opens the folder in the library and quits cleanly when its window is closed; started on a photo
// it shows the photo in the editor; started without a path it reopens where the last run ended.
#include "app/settings/settings.hpp"
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <filesystem>
#include <set>
#include <string>

namespace editor_setup_test {

using namespace std::chrono_literals;
using vantrel::tests::eventually;

void write_photo(const std::filesystem::path& path, QRgb colour) {
    std::filesystem::create_directories(path.parent_path());
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

// The names the system keeps for the process's threads (at most 15 bytes each).
std::set<std::string> thread_names(pid_t pid) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(std::filesystem::path("/proc") / std::to_string(pid) / "task", error)) {
        auto name = test_support::read_bytes(task.path() / "comm");
        while (!name.empty() && name.back() == '\n') name.pop_back();
        names.insert(name);
    }
    return names;
}

constexpr QRgb kFirst = qRgb(224, 192, 96);
constexpr QRgb kSecond = qRgb(96, 160, 224);

// Whether some pixel of the screen has about that colour (a thumbnail or the photo is drawn).
bool shows(const QImage& shot, QRgb colour) {
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3) {
            const QRgb p = shot.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= 6 && std::abs(qGreen(p) - qGreen(colour)) <= 6 &&
                std::abs(qBlue(p) - qBlue(colour)) <= 6)
                return true;
        }
    return false;
}

std::string log_of(const std::filesystem::path& home) {
    return test_support::read_bytes(home / "config" / "vantrel" / "logs" / "vantrel.log");
}

class VantrelSetUp : public ::testing::Test {
protected:
    void SetUp() override {
        write_photo(shoot() / "a.png", kFirst);
        write_photo(shoot() / "b.png", kSecond);
        write_photo(shoot() / "sub" / "c.png", qRgb(160, 96, 224));
        ASSERT_TRUE(display.ok());
    }
    std::filesystem::path shoot() const { return folder.path() / "shoot"; }
    std::filesystem::path settings_folder() const { return folder.path() / "config" / "vantrel"; }
    // Waits until the screen shows both colours and keeps the screenshot.
    bool screen_shows(std::initializer_list<QRgb> colours, const QString& name) {
        QImage shot;
        const bool shown = eventually([&] {
            shot = display.screenshot();
            for (QRgb colour : colours)
                if (shot.isNull() || !shows(shot, colour)) return false;
            return true;
        }, 60s);
        shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + name);
        return shown;
    }
    // Closes the window as a window manager would; the program ends with status 0.
    void close_cleanly(vantrel_child::Child& child, const std::string& title) {
        const auto window = display.find_window(title);
        ASSERT_TRUE(window) << title;
        display.request_close(*window);
        const auto ran = child.wait(60s);
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.err.find("Could not hand a result"), std::string::npos) << ran.err;
    }

    test_support::TempFolder folder;
    vantrel::tests::XDisplay display;
};

TEST_F(VantrelSetUp, AFolderStartsTheNamedThreadsOpensTheFolderAndQuitsCleanly) {
    const auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({shoot().string()}, env);
    ASSERT_TRUE(vantrel::tests::child_window(display, child)) << child.err_so_far();

    const std::set<std::string> expected{"edit-store",      "image-loader",    "thumbnail-gpu",
                                         "thumbnail-worke", "thumbnail-cache", "folder-reader"};
    std::set<std::string> names;
    EXPECT_TRUE(eventually([&] {
        names = thread_names(child.pid());
        for (const auto& name : expected)
            if (!names.contains(name)) return false;
        return true;
    }, 30s)) << [&] {
        std::string all;
        for (const auto& name : names) all += name + ", ";
        return all;
    }();
    EXPECT_TRUE(eventually([&] { return log_of(folder.path()).find("Opened folder " + shoot().string() + " (2 photos)") != std::string::npos; },
                           30s))
        << log_of(folder.path());
    // Both thumbnails drawn: the thumbnail pipeline runs.
    EXPECT_TRUE(screen_shows({kFirst, kSecond}, "editor_setup_folder.png")) << child.err_so_far();
    close_cleanly(child, "VANTReL");

    // The settings were given a device id and written.
    const auto stored = vantrel::settings::Settings::load_from(settings_folder());
    EXPECT_EQ(stored.device_id.size(), 16u);
    EXPECT_TRUE(std::filesystem::is_directory(settings_folder() / "Thumbnails"));
}

TEST_F(VantrelSetUp, APhotoOpensInTheEditorAndTheNextStartReopensIt) {
    const auto env = vantrel::tests::own_folder_environment(folder.path());
    vantrel_child::Child child({(shoot() / "b.png").string()}, env);
    ASSERT_TRUE(vantrel::tests::child_window(display, child, "b.png \u2014 VANTReL")) << child.err_so_far();
    // The photo fills the middle of the canvas (the filmstrip shows it too, lower down).
    QImage shot;
    EXPECT_TRUE(eventually([&] {
        shot = display.screenshot();
        return !shot.isNull() && shows(shot.copy(300, 250, 200, 150), kSecond);
    }, 60s)) << child.err_so_far();
    shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/editor_setup_photo.png"));
    // The filmstrip's thumbnails are in before quitting: a thumbnail finished after the event
    // loop has ended is dropped (and logged), which the clean close below would count.
    EXPECT_TRUE(screen_shows({kFirst, kSecond}, "editor_setup_photo_strip.png")) << child.err_so_far();
    close_cleanly(child, "b.png \u2014 VANTReL");

    // The run ended in the editor: the settings keep the folder and the photo, and a start
    // without a path opens the photo in the editor again.
    const auto session = vantrel::settings::Settings::load_from(settings_folder()).last_session;
    EXPECT_EQ(session, (vantrel::settings::LastSession{shoot(), shoot() / "b.png", true}));
    vantrel_child::Child again({}, env);
    ASSERT_TRUE(vantrel::tests::child_window(display, again, "b.png \u2014 VANTReL")) << again.err_so_far();
    EXPECT_TRUE(screen_shows({kFirst, kSecond}, "editor_setup_reopened.png")) << again.err_so_far();
    close_cleanly(again, "b.png \u2014 VANTReL");
}

TEST_F(VantrelSetUp, WithoutAPathTheLastSessionsFolderOpensWithItsPhoto) {
    // The last session edited a photo in a subfolder: the library opens the folder instead of
    // the editor.
    const auto env = vantrel::tests::own_folder_environment(folder.path());
    auto settings = vantrel::settings::Settings::defaults();
    settings.last_session = vantrel::settings::LastSession{shoot(), shoot() / "sub" / "c.png", true};
    test_support::write_bytes(settings_folder() / "settings.json", *settings.to_json());
    vantrel_child::Child child({}, env);
    ASSERT_TRUE(vantrel::tests::child_window(display, child)) << child.err_so_far();
    EXPECT_TRUE(eventually([&] { return log_of(folder.path()).find("Opened folder " + shoot().string()) != std::string::npos; },
                           30s))
        << log_of(folder.path());
    EXPECT_TRUE(screen_shows({kFirst, kSecond}, "editor_setup_session.png")) << child.err_so_far();
    EXPECT_TRUE(display.find_window("VANTReL")) << "the editor was opened";
    close_cleanly(child, "VANTReL");
}

}  // namespace editor_setup_test
