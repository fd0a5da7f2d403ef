// Under Xvfb, settings pasted onto a folder of 10,000 photos in the window: the window keeps
// answering while the paste is taken in and the photos' thumbnails are made again, and a close
// asked while the paste waits for the catalog says what it saves, counts its seconds on, and
// goes once the catalog has it, still answering meanwhile.
#include <vulkan/vulkan.h>

#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "records/edit/edit.hpp"
#include "store/thread/edit_store.hpp"
#include "support/env_var.hpp"
#include "ui/xvfb/editor_window.hpp"

#include <QElapsedTimer>
#include <QTimer>

#include <fmt/format.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kPhotos = 10000;
// The longest the window may go without a turn of its event loop here: far above the goal of the
// paste (100 ms, which the UI stall bench measures) so that a loaded machine can't fail it, far
// below the seconds a paste that walked the folder once a photo held it.
constexpr auto kAnswering = 2000ms;

// `count` small photos, each its own file (a tail after the picture gives each a fingerprint).
void write_photos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<std::uint8_t> samples(48 * 32 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(60 + i % 120);
    const auto jpeg = codec_fixtures::encode_jpeg(samples, 48, 32, 3, {.quality = 80});
    for (int p = 0; p < count; ++p) {
        std::ofstream out(folder / fmt::format("IMG_{:05}.jpg", p), std::ios::binary);
        out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        out << "photo " << p;
    }
}

// The longest stretch between two turns of the event loop while it runs.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, std::chrono::milliseconds(clock_.restart()));
        });
    }
    void start() {
        longest_ = {};
        clock_.start();
        timer_.start();
    }
    std::chrono::milliseconds stop() {
        timer_.stop();
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    std::chrono::milliseconds longest_{0};
};

// Holds the store thread until let go.
struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, open = false;
    void wait() {
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    bool holding() {
        std::lock_guard lock(mutex);
        return held;
    }
    void let_go() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

void save_shot(ui::MainWindowRoot& window, const char* name) {
    EXPECT_TRUE(window.grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

TEST(XvfbPasteScale, APasteOntoTenThousandPhotosLeavesTheWindowAnsweringThroughItsClose) {
    tests::EditorWindow window;
    const test_support::EnvVar data_home("XDG_DATA_HOME", (window.folder.path() / "data").string());
    const fs::path photos = window.folder.path() / "photos";
    write_photos(photos, kPhotos);
    ASSERT_NO_FATAL_FAILURE(window.start());
    window.window->set_editor_showing(false);
    editor::navigation::open_folder(window.cell, photos, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] { return window.cell->borrow()->library->view.size() == kPhotos; }, 120s));

    const auto& store = *window.cell->borrow()->store;
    const fs::path first = photos / "IMG_00000.jpg";
    vantrel_core::edit::Edit source;
    source.develop.exposure = 0.7f;
    ASSERT_TRUE(vantrel_store::save_edit(store, first, source));

    auto& library = window.globals().get<ui::globals::LibraryState>();
    auto& copy_paste = window.globals().get<ui::globals::CopyPasteState>();
    auto& editor_state = window.globals().get<ui::globals::EditorState>();
    library.photo_clicked(0, 0, 0);
    copy_paste.copy();
    ASSERT_TRUE(test_support::spin_until([&] { return copy_paste.dialog_visible(); }, 30s));
    copy_paste.confirm_copy();
    ASSERT_TRUE(copy_paste.has_copied());
    library.select_all();
    ASSERT_EQ(library.selected_count(), kPhotos);

    // The paste, until it says so and a while after, as the thumbnails are made again.
    const std::string pasted = "Pasted the settings of IMG_00000.jpg onto 10,000 photos";
    Heartbeat heartbeat;
    heartbeat.start();
    copy_paste.paste();
    // The pill: the status line goes back to the library's counts with the next thumbnail.
    ASSERT_TRUE(test_support::spin_until([&] { return editor_state.status_text().toStdString() == pasted; }, 120s))
        << editor_state.status_text().toStdString();
    test_support::spin_for(1s);  // the pill's fade, and thumbnails made again
    save_shot(*window.window, "paste_onto_10000.png");
    test_support::spin_for(1s);
    EXPECT_LE(heartbeat.stop(), kAnswering) << "the window stopped answering during the paste";
    for (const char* name : {"IMG_00001.jpg", "IMG_05000.jpg", "IMG_09999.jpg"}) {
        const auto edit = vantrel_store::load_edit(store, photos / name);
        ASSERT_TRUE(edit) << name;
        EXPECT_EQ(edit->develop.exposure, 0.7f) << name;
    }

    // Again, with the catalog's thread held before it: the close waits for the paste, saying so.
    source.develop.exposure = -0.4f;
    ASSERT_TRUE(vantrel_store::save_edit(store, first, source));
    copy_paste.copy();
    ASSERT_TRUE(test_support::spin_until([&] { return copy_paste.dialog_visible(); }, 30s));
    copy_paste.confirm_copy();
    auto hold = std::make_shared<Hold>();
    ASSERT_TRUE(vantrel_store::load_edit_then(store, first, [hold](auto) { hold->wait(); }));
    ASSERT_TRUE(test_support::spin_until([&] { return hold->holding(); }));
    const std::unique_ptr<Hold, void (*)(Hold*)> let_go(hold.get(), [](Hold* h) { h->let_go(); });
    copy_paste.paste();
    window.window->close();
    const std::string saying = "Saving 10,000 edits…";
    ASSERT_TRUE(test_support::spin_until([&] { return editor_state.status_text().toStdString() == saying; }, 30s))
        << editor_state.status_text().toStdString();
    ASSERT_TRUE(test_support::spin_until([&] {
        return editor_state.status_text().startsWith(QString::fromStdString(saying + " ("));
    }, 30s)) << editor_state.status_text().toStdString();
    save_shot(*window.window, "close_waits_for_paste.png");
    EXPECT_TRUE(window.window->isVisible());

    heartbeat.start();
    hold->let_go();
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }, 120s));
    EXPECT_LE(heartbeat.stop(), kAnswering) << "the window stopped answering in the close's wait";
    for (const char* name : {"IMG_00001.jpg", "IMG_09999.jpg"}) {
        const auto edit = vantrel_store::load_edit(store, photos / name);
        ASSERT_TRUE(edit) << name;
        EXPECT_EQ(edit->develop.exposure, -0.4f) << name;
    }
    window.stop();
}

}  // namespace
}  // namespace vantrel
