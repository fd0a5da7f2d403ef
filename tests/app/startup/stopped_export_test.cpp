// The real program, quit by a signal while it exports 10,000 photos: the quit keeps what it left
// out for the next start within what that start reads (the count whole, the first names), and the
// next start (the program again, as a child) says it and removes it.
#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/editor.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/timers.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/startup/run.hpp"
#include "app/startup/vantrel_child.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <QBuffer>
#include <QImage>

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;

template <class F>
bool within(std::chrono::milliseconds limit, F done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Holds the batch worker before photo 3 until let go.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false, open = false;
    void before(std::size_t photo) {
        if (photo != 3) return;
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    bool at() {
        std::lock_guard lock(mutex);
        return reached;
    }
    void let_go() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

TEST(StoppedExport, AQuitDuringAnExportOfTenThousandIsSaidAtTheNextStart) {
    test_support::TempFolder folder;
    const auto config = folder.path() / "config";
    const std::map<std::string, std::string> env{{"HOME", folder.path().string()},
                                                 {"XDG_CONFIG_HOME", config.string()},
                                                 {"QT_QPA_PLATFORM", "offscreen"},
                                                 {"IRISEL_ALLOW_SOFTWARE_ADAPTER", "1"},
                                                 {"VANTREL_BRISCO_LIB", BRISCO_LIB}};
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    const auto marker = config / "vantrel" / "instance";
    const auto kept = config / "vantrel" / std::string(vantrel::editor::batch_export::kStoppedExportName);

    // 10,000 small photos, named as a camera names them.
    const auto photos = folder.path() / "photos";
    std::filesystem::create_directories(photos);
    QImage pixels(32, 24, QImage::Format_RGB888);
    pixels.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(pixels.save(&buffer, "PNG"));
    std::vector<std::filesystem::path> batch;
    for (int i = 1; i <= 10000; ++i) {
        batch.push_back(photos / fmt::format("DSC_{:05}.PNG", i));
        std::ofstream(batch.back(), std::ios::binary).write(png.constData(), png.size());
    }
    const auto out = folder.path() / "out";
    std::filesystem::create_directories(out);

    auto gate = std::make_shared<Gate>();
    std::atomic<bool> started = false;
    std::thread later([&] {
        ASSERT_TRUE(within(120s, [&] { return std::filesystem::exists(marker); }));
        vantrel::editor::shared::hand_to_ui(vantrel::editor::shared::Job(
            [&](vantrel::editor::Editor&, vantrel::ui::MainWindowRoot&) {
                vantrel::editor::batch_export::WorkerServices services;
                services.before_photo = [gate](std::size_t i) { gate->before(i); };
                // On the UI thread, where the export dialog starts a batch; the editor is free
                // again by the time the start borrows it.
                vantrel::editor::ui_timers().once(vantrel::editor::Millis{0}, [&, services] {
                    vantrel::editor::batch_export::start(vantrel::editor::current_editor(), batch, out, services);
                    started = true;
                });
            }));
        ASSERT_TRUE(within(120s, [&] { return gate->at(); }));
        // The quit: the photo in hand is let through once the quit waits for it.
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(500ms);
        gate->let_go();
    });
    char name[] = "vantrel";
    char* argv[] = {name, nullptr};
    const int status = vantrel::startup::run(1, argv, environ);
    gate->let_go();
    later.join();
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(started);

    // What the quit kept: within what the next start reads, every photo left out counted.
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_LE(std::filesystem::file_size(kept), 64u * 1024u);
    std::string names;
    for (int i = 4; i <= 13; ++i) names += fmt::format("DSC_{:05}.PNG, ", i);
    const std::string said = "VANTReL quit while exporting to " +
                             vantrel::platform::desktop::platform().path_display(out) +
                             ": 9,997 of 10,000 photos weren't exported (" + names + "… and 9,987 more).";
    EXPECT_EQ(vantrel_child::slurp(kept), said);

    // The next start says it (its log keeps what it said) and removes it.
    vantrel_child::Child next({}, vantrel_child::environment(env));
    const bool removed = within(180s, [&] { return !std::filesystem::exists(kept); });
    const auto log = vantrel_child::slurp(config / "vantrel" / "logs" / "vantrel.log");
    ::kill(next.pid(), SIGTERM);
    const auto ran = next.wait(60s);
    EXPECT_TRUE(removed) << ran.err;
    EXPECT_NE(log.find("The last quit stopped an export: " + said), std::string::npos) << log;
    EXPECT_EQ(ran.status, 0) << ran.err;
}

}  // namespace
