// The real start-up, run in this process, quitting while its catalog is still busy: a later start
// is no longer taken in (its path would be lost with the quitting run) and becomes the running
// instance itself, and the quitting run leaves that instance's file alone.
#include "app/editor/editor.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/single_instance/hand_over.hpp"
#include "app/single_instance/marker.hpp"
#include "app/startup/run.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/edit_store.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <atomic>
#include <mutex>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;

struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    void wait() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return open; });
    }
    void let_go() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

template <class F>
bool within(std::chrono::milliseconds limit, F done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(QuittingRun, ALaterStartBecomesTheRunningInstance) {
    test_support::TempFolder folder;
    ::setenv("HOME", folder.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("IRISEL_ALLOW_SOFTWARE_ADAPTER", "1", 1);
    ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 1);
    const auto marker = folder.path() / "config" / "vantrel" / "instance";

    auto gate = std::make_shared<Gate>();
    bool listened = false, handed = true, kept_while_flushing = false;
    std::thread later([&] {
        listened = within(120s, [&] { return std::filesystem::exists(marker); });
        // Once the window is up: the catalog thread is held (its quit flush waits up to 10 s) and
        // the window goes as its close ends once nothing is left to ask.
        vantrel::editor::shared::hand_to_ui(
            vantrel::editor::shared::Job([gate](vantrel::editor::Editor& editor, vantrel::ui::MainWindowRoot& window) {
                if (editor.store)
                    editor.store->send(vantrel_store::StoreRequest{
                        vantrel_store::StoreRequest::Run{[gate](std::optional<vantrel_store::catalog::Store>&) { gate->wait(); }}});
                window.hide();
            }));
        // The quitting run keeps its file until its flush has ended, but takes no start in.
        kept_while_flushing = !within(3s, [&] { return !std::filesystem::exists(marker); });
        handed = vantrel::single_instance::hand_over(folder.path() / "b.jpg");
        // Refused, this start became the running instance: its own file.
        EXPECT_TRUE(vantrel::single_instance::write_marker({1, "01234567890123456789012345678901"}));
        gate->let_go();
    });

    char name[] = "vantrel";
    char* argv[] = {name, nullptr};
    const int status = vantrel::startup::run(1, argv, environ);
    gate->let_go();
    later.join();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(listened);
    EXPECT_FALSE(handed) << "a quitting run took a later start's path";
    EXPECT_TRUE(kept_while_flushing) << "the instance file went before the catalog's flush";
    const auto now = vantrel::single_instance::read_marker();
    ASSERT_TRUE(now) << "the quitting run removed the later instance's file";
    EXPECT_EQ(now->token, "01234567890123456789012345678901");
}

// A logout's SIGTERM, Ctrl-C and a closed terminal end the run the way closing the window does:
// the open photo's change is committed and flushed, and the instance file goes. (A run per process:
// ctest starts each case on its own.)
class QuitSignal : public testing::TestWithParam<int> {};

TEST_P(QuitSignal, RunsTheQuitSequence) {
    {
        const int number = GetParam();
        test_support::TempFolder folder;
        ::setenv("HOME", folder.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("IRISEL_ALLOW_SOFTWARE_ADAPTER", "1", 1);
        ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 1);
        const auto marker = folder.path() / "config" / "vantrel" / "instance";
        const auto photo = folder.path() / "photo.png";
        QImage pixels(64, 48, QImage::Format_RGB888);
        pixels.fill(Qt::darkCyan);
        ASSERT_TRUE(pixels.save(QString::fromStdString(photo.string()), "PNG"));

        std::atomic<bool> changed = false;
        std::thread later([&] {
            ASSERT_TRUE(within(120s, [&] { return std::filesystem::exists(marker); }));
            // Once the photo is in, an uncommitted change, then the signal.
            ASSERT_TRUE(within(60s, [&] {
                vantrel::editor::shared::hand_to_ui(
                    vantrel::editor::shared::Job([&changed](vantrel::editor::Editor& editor, vantrel::ui::MainWindowRoot&) {
                        if (!editor.saved_edit || changed) return;
                        editor.edit.rating = 4;
                        changed = true;
                    }));
                return changed.load();
            }));
            ::kill(::getpid(), number);
        });
        char name[] = "vantrel";
        std::string photo_arg = photo.string();
        char* argv[] = {name, photo_arg.data(), nullptr};
        const int status = vantrel::startup::run(2, argv, environ);
        later.join();

        EXPECT_EQ(status, 0) << number;
        EXPECT_FALSE(std::filesystem::exists(marker)) << number;
        // The store thread lets go of the catalog once the editor is gone.
        const auto catalog_folder = folder.path() / "config" / "vantrel" / "Catalog";
        auto catalog = vantrel_store::catalog::Catalog::open(catalog_folder);
        for (int i = 0; i < 100 && !catalog; ++i) {
            std::this_thread::sleep_for(20ms);
            catalog = vantrel_store::catalog::Catalog::open(catalog_folder);
        }
        ASSERT_TRUE(catalog) << catalog.error().full();
        std::optional<vantrel_store::catalog::Store> store(std::move(*catalog));
        auto edit = vantrel_store::catalog::Catalog::load_edit(*store, photo);
        ASSERT_TRUE(edit && *edit) << number;
        EXPECT_EQ((*edit)->rating, 4) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, testing::Values(SIGTERM, SIGINT, SIGHUP));

}  // namespace
