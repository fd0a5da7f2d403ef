// Exporting on the real parts: the editor set up with its catalog thread on SQLite in a temporary
// folder, photos opened through the image loader on the software GPU device, the batch worker
// on a device of its own, files written into temporary folders. The desktop's dialogs are
// replaced by a platform that answers at once.
#include "answering_platform.hpp"

#include "app/editor/batch_export/batch_export.hpp"
#include "base/log.hpp"
#include "app/editor/close_photo.hpp"
#include "app/editor/eject/eject.hpp"
#include "app/editor/export_dialog/dialog.hpp"
#include "app/editor/export_dialog/estimate.hpp"
#include "app/editor/exporting/export_open_photo.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/photo/export/photo_export.hpp"
#include "core/photo/photo.hpp"
#include "store/thread/edit_store.hpp"
#include "support/special_files.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "image_fixtures.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <future>
#include <unistd.h>

#include <thread>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace vantrel::editor {
namespace {

using namespace std::chrono_literals;
using ui::globals::DialogsState;
using ui::globals::EditorState;

std::string bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds the worker at a point until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<std::size_t> reached{0};
    bool open = false;

    void arrive(std::size_t position) {
        std::unique_lock lock(mutex);
        reached = position;
        changed.wait(lock, [this] { return open; });
    }
    void let_go() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

class Exporting : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        // The library lists the home folder among its places: a test keeps to its own.
        ::setenv("HOME", folder.path().c_str(), 1);
        auto made = irisel::request_gpu();
        ASSERT_TRUE(made);
        gpu = *made;
        app = std::make_unique<QGuiApplication>(argc, argv);
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData("import Vantrel.Window\nMainWindowRoot {}", QUrl());
        window.reset(qobject_cast<ui::MainWindowRoot*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        setup(*window, std::make_shared<irisel::GpuContext>(gpu->adapter, gpu->device, gpu->queue), settings::Settings{},
              LaunchOptions::make(std::nullopt, false), false);
        cell = current_editor();
        shared::set_event_loop_alive(true);
        std::filesystem::create_directories(out);
    }
    void TearDown() override {
        // A worker still running hands its report to a loop that has ended: it is dropped.
        shared::set_event_loop_alive(false);
        cell.reset();
        set_current_editor(nullptr);
        window.reset();
        engine.reset();
        app.reset();
    }

    // A small JPEG with a left-to-right ramp, so that edits and crops show in the pixels. Edits
    // are kept per content: photos that must not share one get a different `shade`.
    std::filesystem::path write_photo(const std::filesystem::path& path, int width = 96, int height = 64,
                                      int shade = 0) const {
        std::filesystem::create_directories(path.parent_path());
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(40 + x * 150 / width, 90 + shade, 160 - y));
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "JPG", 95));
        return path;
    }
    template <class G>
    G& global() {
        return ui::globals::UiGlobals::of(*window).get<G>();
    }
    static bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
        return test_support::spin_until(done, limit);
    }
    bool open(const std::filesystem::path& path) {
        navigation::go_to_photo(cell, path);
        return spin_until([&] {
            auto editor = cell->borrow();
            return (window->photo_state() == 3 || !window->open_error().isEmpty()) && editor->file == path &&
                   editor->open && !editor->develop_timer;
        });
    }
    bool batch_running() { return static_cast<bool>(cell->borrow()->batch_export); }
    std::shared_ptr<batch_export::BatchControl> control() { return cell->borrow()->batch_export; }
    bool wait_for_batch_end() {
        return spin_until([&] { return !batch_running(); });
    }
    void start_batch(std::vector<std::filesystem::path> photos, batch_export::WorkerServices services = {}) {
        batch_export::start(cell, std::move(photos), out, std::move(services));
    }
    // A batch whose worker waits before photo `n` (counted from 1) until the gate is let go.
    std::shared_ptr<Gate> start_batch_held_before(std::vector<std::filesystem::path> photos, std::size_t n) {
        auto gate = std::make_shared<Gate>();
        batch_export::WorkerServices services;
        services.before_photo = [gate, n](std::size_t i) {
            if (i == n) gate->arrive(i);
        };
        start_batch(std::move(photos), services);
        EXPECT_TRUE(spin_until([&] { return gate->reached == n; })) << "the batch never reached photo " << n;
        return gate;
    }
    std::vector<std::filesystem::path> written() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(out)) files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string status() { return window->status_text().toStdString(); }
    std::string notice_title() { return global<DialogsState>().notice_title().toStdString(); }
    std::string notice_text() { return global<DialogsState>().notice_text().toStdString(); }
    // Opens the photo on a device of its own and exports it as the command-line companion does.
    std::filesystem::path headless_export(const std::filesystem::path& photo, const vantrel_core::edit::Edit& edit,
                                          const vantrel_core::options::ExportOptions& options,
                                          const std::filesystem::path& output) {
        const irisel::GpuContext context(gpu->adapter, gpu->device, gpu->queue);
        auto opened = vantrel_core::photo::Photo::open(context, photo, {true, vantrel_core::edit::RawEngine::Brisco, {}});
        EXPECT_TRUE(opened);
        if (!opened) return output;
        vantrel_core::look::LookContext looks{std::make_shared<vantrel_core::look::film::FilmLuts>(),
                                              vantrel_core::look::presets::builtin_presets(),
                                              vantrel_core::look::DefaultLook::camera()};
        EXPECT_TRUE(vantrel_core::photo::export_photo(*opened, edit, looks, output, options, photo));
        return output;
    }
    std::filesystem::path exported_with_default_edit(const std::filesystem::path& photo) {
        return headless_export(photo, vantrel_core::edit::Edit::defaults(), vantrel_core::options::ExportOptions::defaults(),
                               folder.path() / "default.jpg");
    }
    template <class Body>
    void with_editor(Body body) {
        auto editor = cell->borrow_mut();
        body(*editor, *window);
    }

    test_support::TempFolder folder;
    std::filesystem::path out = folder.path() / "out";
    std::optional<irisel::GpuHandles> gpu;
    int argc = 1;
    char name[20] = "editor_export_tests";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<EditorCell> cell;
    editor_test::AnsweringPlatform platform;
};

// The mean brightness of an image file's pixels.
double mean_level(const std::filesystem::path& path);
double mean_level(const std::filesystem::path& path) {
    QImage image(QString::fromStdString(path.string()));
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
    return image.isNull() ? -1 : sum / (image.width() * image.height());
}

TEST_F(Exporting, TheOpenPhotoExportsWhatTheEditorShowsAndLeavesTheSourceAlone) {
    const auto photo = write_photo(folder.path() / "in" / "IMG_0001.jpg");
    const std::string original = bytes_of(photo);
    ASSERT_TRUE(open(photo));
    vantrel_core::edit::Edit edit;
    with_editor([&](Editor& editor, ui::MainWindowRoot&) {
        editor.edit.develop.exposure = 0.7f;
        editor.edit_changed = true;
        editor.settings.export_options.size = vantrel_core::options::ExportSize::long_edge(48);
        edit = editor.edit;
    });

    const auto chosen = out / "chosen.JPEG";
    platform.answer = chosen;
    exporting::start_export(cell, platform);
    // The photo's own name would name the photo itself: the next free one is offered.
    ASSERT_EQ(platform.asked, (std::vector<std::string>{"export file IMG_0001-2.jpg"}));
    EXPECT_EQ(platform.export_start, photo.parent_path());
    EXPECT_EQ(global<DialogsState>().exporting_file().toStdString(), "chosen.JPEG");
    ASSERT_TRUE(spin_until([&] { return status().starts_with("Exported "); })) << status() << " / " << notice_text();
    EXPECT_TRUE(status().ends_with(" ms")) << status();
    EXPECT_EQ(global<EditorState>().status_text().toStdString(), "Exported chosen.JPEG");
    EXPECT_TRUE(global<DialogsState>().exporting_file().isEmpty());

    // A JPEG of the asked size, and the photo's own file as it was.
    const auto bytes = bytes_of(chosen);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xff\xd8\xff"));
    QImage exported(QString::fromStdString(chosen.string()));
    EXPECT_EQ(exported.width(), 48);
    EXPECT_EQ(exported.height(), 32);
    EXPECT_EQ(bytes_of(photo), original);

    // The same edit through the headless road (what the command-line companion runs).
    auto options = vantrel_core::options::ExportOptions::defaults();
    options.size = vantrel_core::options::ExportSize::long_edge(48);
    const auto reference = headless_export(photo, edit, options, folder.path() / "reference.jpg");
    QImage expected(QString::fromStdString(reference.string()));
    ASSERT_EQ(expected.size(), exported.size());
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = expected.pixel(x, y), b = exported.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 3);
    // The edit reached the file: brighter than the photo itself.
    EXPECT_GT(mean_level(chosen), mean_level(photo) + 10);
}

TEST_F(Exporting, SixteenBitFormatsAndTheSourceRefusal) {
    const auto photo = write_photo(folder.path() / "in" / "a.jpg");
    const std::string original = bytes_of(photo);
    ASSERT_TRUE(open(photo));

    platform.answer = out / "wide.png";
    exporting::start_export(cell, platform);
    ASSERT_TRUE(spin_until([&] { return status().starts_with("Exported "); })) << notice_text();
    QImage png(QString::fromStdString((out / "wide.png").string()));
    EXPECT_EQ(png.size(), QSize(96, 64));
    EXPECT_EQ(png.depth(), 64);  // 16 bits per channel

    // Exporting onto the open photo's own file is refused and changes nothing.
    window->set_status_text({});
    platform.answer = photo;
    exporting::start_export(cell, platform);
    ASSERT_TRUE(spin_until([&] { return global<DialogsState>().notice_visible(); }));
    EXPECT_EQ(notice_title(), "Export failed");
    EXPECT_TRUE(notice_text().starts_with("Couldn't save " + photo.string() + ": ")) << notice_text();
    EXPECT_TRUE(status().empty());
    EXPECT_EQ(bytes_of(photo), original);
}

// A WebP graphic, as the export dialog offers it, is drawn onto the export; one whose file was
// cut short fails the export, and the notice says why.
TEST_F(Exporting, AWebpWatermarkIsDrawnAndABrokenOneIsSaid) {
    const auto photo = write_photo(folder.path() / "in" / "a.jpg", 400, 300);
    ASSERT_TRUE(open(photo));
    std::vector<std::uint8_t> red;
    for (int i = 0; i < 64 * 32; ++i) red.insert(red.end(), {255, 0, 0, 255});
    const auto logo = folder.path() / "logo.webp";
    const auto write = [](const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write(logo, image_fixtures::encode_webp(64, 32, red));
    std::vector<std::uint8_t> busy(256 * 256 * 4);
    for (std::size_t i = 0; i < busy.size(); ++i) busy[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    auto cut = image_fixtures::encode_webp(256, 256, busy);
    cut.resize(cut.size() * 6 / 10);
    write(folder.path() / "cut.webp", cut);
    const auto use = [&](const std::filesystem::path& graphic) {
        with_editor([&](Editor& editor, ui::MainWindowRoot&) {
            auto& mark = editor.settings.export_options.watermark;
            mark.kind = vantrel_core::options::WatermarkKind::Graphic;
            mark.graphic = graphic;
            mark.placement.opacity = 1.0f;
        });
    };

    use(logo);
    platform.answer = out / "marked.png";
    exporting::start_export(cell, platform);
    ASSERT_TRUE(spin_until([&] { return status().starts_with("Exported "); })) << notice_text();
    QImage marked(QString::fromStdString((out / "marked.png").string()));
    ASSERT_EQ(marked.size(), QSize(400, 300));
    // 15 px high, 9 px in from the bottom right corner.
    const QRgb inside = marked.pixel(400 - 9 - 15, 300 - 9 - 7);
    EXPECT_GT(qRed(inside), 245);
    EXPECT_LT(qGreen(inside) + qBlue(inside), 20);
    EXPECT_LT(qRed(marked.pixel(200, 150)), 245);

    use(folder.path() / "cut.webp");
    window->set_status_text({});
    platform.answer = out / "broken.png";
    exporting::start_export(cell, platform);
    ASSERT_TRUE(spin_until([&] { return global<DialogsState>().notice_visible(); }));
    EXPECT_EQ(notice_title(), "Export failed");
    EXPECT_TRUE(notice_text().starts_with("Couldn't save " + (out / "broken.png").string() +
                                          ": the watermark cut.webp: not a usable image: "))
        << notice_text();
    EXPECT_FALSE(std::filesystem::exists(out / "broken.png"));
}

TEST_F(Exporting, APhotoClosedBeforeTheAnswerIsReported) {
    const auto photo = write_photo(folder.path() / "in" / "a.jpg");
    ASSERT_TRUE(open(photo));
    platform.hold = true;
    exporting::start_export(cell, platform);
    ASSERT_TRUE(platform.held);
    with_editor([](Editor& editor, ui::MainWindowRoot& window) { clear_photo(editor, window); });
    (*platform.held)(out / "late.jpg");
    EXPECT_EQ(notice_title(), "Export failed");
    EXPECT_TRUE(notice_text().ends_with("the photo isn't open any more")) << notice_text();
    EXPECT_FALSE(std::filesystem::exists(out / "late.jpg"));
}

TEST_F(Exporting, ABusyEditorOffersNoFile) {
    const auto photo = write_photo(folder.path() / "in" / "a.jpg");
    ASSERT_TRUE(open(photo));
    window->set_activity_text(QStringLiteral("Developing…"));
    platform.answer = out / "x.jpg";
    exporting::start_export(cell, platform);
    EXPECT_TRUE(platform.asked.empty());
}

TEST_F(Exporting, AFileChosenWhileTheEditorIsBusyIsWrittenOnceItIsIdle) {
    const auto photo = write_photo(folder.path() / "in" / "a.jpg");
    ASSERT_TRUE(open(photo));
    platform.hold = true;
    exporting::start_export(cell, platform);
    ASSERT_TRUE(platform.held);
    // Show Original is held while the save dialog is answered.
    global<EditorState>().set_show_original(1);
    ASSERT_FALSE(window->activity_text().isEmpty());
    (*platform.held)(out / "waited.jpg");
    EXPECT_TRUE(status().starts_with("Exporting " + (out / "waited.jpg").string())) << status();
    EXPECT_EQ(global<DialogsState>().exporting_file().toStdString(), "waited.jpg");
    EXPECT_FALSE(std::filesystem::exists(out / "waited.jpg"));

    global<EditorState>().set_show_original(0);
    ASSERT_TRUE(spin_until([&] { return status().starts_with("Exported "); })) << status() << " / " << notice_text();
    EXPECT_TRUE(std::filesystem::exists(out / "waited.jpg"));
    EXPECT_TRUE(global<DialogsState>().exporting_file().isEmpty());
}

TEST_F(Exporting, AnExportWaitingWhileAnotherPhotoOpensSaysWhyNothingWasWritten) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    const auto b = write_photo(folder.path() / "in" / "b.jpg", 96, 64, 7);
    ASSERT_TRUE(open(a));
    platform.hold = true;
    exporting::start_export(cell, platform);
    ASSERT_TRUE(platform.held);
    global<EditorState>().set_show_original(1);
    (*platform.held)(out / "never.jpg");
    ASSERT_TRUE(open(b));
    ASSERT_TRUE(spin_until([&] { return global<DialogsState>().notice_visible(); }));
    EXPECT_EQ(notice_title(), "Export failed");
    EXPECT_EQ(notice_text(), "Couldn't save " + (out / "never.jpg").string() + ": the photo isn't open any more");
    EXPECT_TRUE(global<DialogsState>().exporting_file().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(out / "never.jpg"));
}

TEST_F(Exporting, ABatchUsesStoredEditsAndKeepsNamesApart) {
    const auto a = write_photo(folder.path() / "one" / "same.jpg");
    const auto b = write_photo(folder.path() / "two" / "same.jpg", 96, 64, 4);
    const auto c = write_photo(folder.path() / "three" / "other.jpg");
    vantrel_core::edit::Edit bright;
    bright.develop.exposure = 1.5f;
    vantrel_store::save_edit(cell->borrow()->store->clone(), b, bright);

    // The export button's batch road: the dialog's list goes to the folder dialog.
    with_editor([&](Editor& editor, ui::MainWindowRoot&) { editor.export_list = {a, b, c}; });
    global<DialogsState>().set_export_batch(true);
    platform.answer = out;
    exporting::start_export(cell, platform);
    EXPECT_EQ(platform.asked, (std::vector<std::string>{"export folder"}));
    EXPECT_TRUE(cell->borrow()->export_list.empty());
    EXPECT_TRUE(global<DialogsState>().export_running());
    EXPECT_EQ(status(), "Exporting 3 photos…");
    EXPECT_EQ(global<DialogsState>().export_progress_text().toStdString(), "0 of 3");
    EXPECT_EQ(cell->borrow()->batch_photos, (std::vector<std::filesystem::path>{a, b, c, out}));

    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(written(), (std::vector<std::filesystem::path>{"other.jpg", "same-2.jpg", "same.jpg"}));
    EXPECT_TRUE(status().starts_with("Exported 3 photos to " + out.string() + " in ")) << status();
    EXPECT_FALSE(global<DialogsState>().export_running());
    EXPECT_EQ(global<DialogsState>().exported_count(), 3);
    EXPECT_TRUE(cell->borrow()->batch_photos.empty());
    // The stored edit brightens the second; the first had none and kept the default.
    EXPECT_GT(mean_level(out / "same-2.jpg"), mean_level(out / "same.jpg") + 20);
    EXPECT_NEAR(mean_level(out / "same.jpg"), mean_level(exported_with_default_edit(a)), 2);
}

// A stored edit this build can't read (a newer version's) isn't exported as the default edit,
// which would pass for the photo as edited: the photo is listed as not exported, and why.
TEST_F(Exporting, APhotoWhoseStoredEditCantBeReadIsListedAndNotWritten) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    const auto newer = write_photo(folder.path() / "in" / "newer.jpg", 96, 64, 4);
    const std::string text = R"({"rating": 2, "develop": {"exposure": "brighter"}})";
    ASSERT_FALSE(vantrel_core::edit::Edit::from_json(text));
    std::promise<bool> put;
    cell->borrow()->store->send(vantrel_store::StoreRequest{vantrel_store::StoreRequest::Run{
        [&](std::optional<vantrel_store::catalog::Store>& store) {
            auto key = store->catalog.fingerprint_of(newer);
            put.set_value(key && store->catalog.put({*key, "newer.jpg", newer.string(), 1000, text}).has_value());
        }}});
    ASSERT_TRUE(put.get_future().get());
    start_batch({a, newer});
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(status(), "Exported 1 of 2 photos");
    EXPECT_EQ(notice_title(), "1 photo couldn't be exported");
    EXPECT_TRUE(notice_text().starts_with("newer.jpg: its saved edit can't be read: ")) << notice_text();
    EXPECT_EQ(written(), (std::vector<std::filesystem::path>{"a.jpg"}));
}

// Photos whose files were cut off are exported with what they hold, and the end says which.
TEST_F(Exporting, CutOffPhotosAreExportedAndNamedAsIncomplete) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg", 640, 480);
    const auto cut = write_photo(folder.path() / "in" / "cut.jpg", 640, 480);
    std::string bytes = bytes_of(cut);
    bytes.resize(bytes.size() / 2);
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes;
    start_batch({a, cut});
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_TRUE(status().starts_with("Exported 2 photos to ")) << status();
    EXPECT_EQ(notice_title(), "1 exported photo is incomplete");
    EXPECT_EQ(notice_text(), "Its file ends before the whole photo; the missing part is grey:\ncut.jpg");
    EXPECT_EQ(written(), (std::vector<std::filesystem::path>{"a.jpg", "cut.jpg"}));
}

// A photo whose data breaks down within its whole file is exported too, and said damaged.
TEST_F(Exporting, DamagedPhotosAreExportedAndNamedAsDamaged) {
    const auto broken = write_photo(folder.path() / "in" / "broken.jpg", 640, 480);
    std::string bytes = bytes_of(broken);
    // A marker where the scan's data goes on.
    bytes[bytes.size() / 2] = '\xFF', bytes[bytes.size() / 2 + 1] = '\xD3';
    std::ofstream(broken, std::ios::binary | std::ios::trunc) << bytes;
    start_batch({broken});
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(notice_title(), "1 exported photo is incomplete");
    EXPECT_EQ(notice_text(), "Its file is damaged; the part that doesn't decode is grey or wrong:\nbroken.jpg");
}

TEST_F(Exporting, OneFailingPhotoOfThreeIsListedAndTheRestExported) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    const auto bad = folder.path() / "in" / "bad.jpg";
    std::ofstream(bad, std::ios::binary) << "not a photo at all";
    const auto c = write_photo(folder.path() / "in" / "c.jpg");
    start_batch({a, bad, c});
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(status(), "Exported 2 of 3 photos");
    EXPECT_EQ(notice_title(), "1 photo couldn't be exported");
    EXPECT_TRUE(notice_text().starts_with("bad.jpg: ")) << notice_text();
    EXPECT_EQ(written(), (std::vector<std::filesystem::path>{"a.jpg", "c.jpg"}));
}

// A batch that includes a folder's link to a FIFO, FIFO, socket, link to /dev/zero and dangling
// link: each is listed as not exported with its reason, at once, and the photos are written.
TEST_F(Exporting, FilesThatArentRegularAreListedWithTheirReasonAndNeverWaitedOn) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    const auto c = write_photo(folder.path() / "in" / "c.jpg");
    int socket_fd = -1;
    const auto specials = test_support::make_special_files(folder.path() / "in", socket_fd, "b-");
    std::vector<std::filesystem::path> batch{a};
    for (const auto& special : specials) batch.push_back(special.path);
    batch.push_back(c);
    start_batch(batch);
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(status(), fmt::format("Exported 2 of {} photos", batch.size()));
    EXPECT_EQ(notice_title(), fmt::format("{} photos couldn't be exported", specials.size()));
    for (const auto& special : specials)
        EXPECT_NE(notice_text().find(special.path.filename().string() + ": "), std::string::npos)
            << special.kind << " isn't listed: " << notice_text();
    EXPECT_NE(notice_text().find("not a regular file"), std::string::npos) << notice_text();
    EXPECT_EQ(written(), (std::vector<std::filesystem::path>{"a.jpg", "c.jpg"}));
    ::close(socket_fd);
}

TEST_F(Exporting, PausingHoldsTheBatchAndContinuingFinishesIt) {
    std::vector<std::filesystem::path> photos;
    for (int i = 0; i < 6; ++i) photos.push_back(write_photo(folder.path() / "in" / ("p" + std::to_string(i) + ".jpg"), 48, 32));
    const auto gate = start_batch_held_before(photos, 2);

    // The card's Stop while photo 2 is on its way: it is finished, then the worker waits.
    with_editor([](Editor& editor, ui::MainWindowRoot& window) { batch_export::ask_stop(editor, window); });
    EXPECT_TRUE(global<DialogsState>().stop_export_prompt_open());
    auto shared_control = control();
    gate->let_go();
    ASSERT_TRUE(spin_until([&] { return shared_control->waiting() && global<DialogsState>().exported_count() == 2; }));
    EXPECT_EQ(written().size(), 2u);
    EXPECT_EQ(global<DialogsState>().export_progress_text().toStdString(), "2 of 6 · p1");

    // A second batch is refused while this one waits.
    start_batch({photos[0]});
    EXPECT_EQ(global<EditorState>().status_text().toStdString(), "An export is still running");
    EXPECT_EQ(control(), shared_control);

    with_editor([](Editor& editor, ui::MainWindowRoot& window) { batch_export::resume(editor, window); });
    EXPECT_FALSE(global<DialogsState>().stop_export_prompt_open());
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(written().size(), 6u);
    EXPECT_TRUE(status().starts_with("Exported 6 photos to ")) << status();
}

TEST_F(Exporting, StoppingWithDeletionRemovesEveryWrittenFile) {
    std::vector<std::filesystem::path> photos;
    for (int i = 0; i < 5; ++i) photos.push_back(write_photo(folder.path() / "in" / ("p" + std::to_string(i) + ".jpg"), 48, 32));
    const auto gate = start_batch_held_before(photos, 3);
    with_editor([](Editor& editor, ui::MainWindowRoot& window) { batch_export::ask_stop(editor, window); });
    auto shared_control = control();
    gate->let_go();
    ASSERT_TRUE(spin_until([&] { return shared_control->waiting(); }));
    ASSERT_TRUE(spin_until([&] { return global<DialogsState>().exported_count() == 3; }));
    EXPECT_EQ(written().size(), 3u);

    with_editor([](Editor& editor, ui::MainWindowRoot& window) { batch_export::stop(editor, window, 1); });
    EXPECT_EQ(status(), "Stopping the export…");
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(status(), "Export stopped: the 3 photos exported were deleted");
    EXPECT_EQ(global<EditorState>().status_text().toStdString(), status());
    EXPECT_FALSE(global<DialogsState>().export_running());
}

TEST_F(Exporting, StoppingBeforeAnyPhotoWritesNothing) {
    const auto photo = write_photo(folder.path() / "in" / "a.jpg");
    auto gate = std::make_shared<Gate>();
    batch_export::WorkerServices services;
    services.request_gpu = [gate] {
        gate->arrive(1);
        return irisel::request_gpu();
    };
    start_batch({photo, photo}, services);
    ASSERT_TRUE(spin_until([&] { return gate->reached == 1; }));
    with_editor([](Editor& editor, ui::MainWindowRoot& window) { batch_export::stop(editor, window, 0); });
    gate->let_go();
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(status(), "Export stopped");
    EXPECT_TRUE(written().empty());
}

// A stop answered while a photo is in hand leaves that photo out, also the last one: the stop
// prompt said so, and it deletes (or keeps) the photos its button counted.
TEST_F(Exporting, AStopDuringTheLastPhotoLeavesItOutAndDeletesWhatItSaid) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    const auto b = write_photo(folder.path() / "in" / "b.jpg");
    const auto gate = start_batch_held_before({a, b}, 2);
    ASSERT_TRUE(spin_until([&] { return global<DialogsState>().exported_count() == 1; }));
    EXPECT_EQ(global<DialogsState>().export_in_hand().toStdString(), "b.jpg");
    with_editor([](Editor& editor, ui::MainWindowRoot& window) {
        batch_export::ask_stop(editor, window);
        batch_export::stop(editor, window, 1);
    });
    EXPECT_TRUE(global<DialogsState>().export_stopping());
    gate->let_go();
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(status(), "Export stopped: the 1 photo exported was deleted");
    EXPECT_FALSE(global<DialogsState>().export_stopping());
    EXPECT_TRUE(global<DialogsState>().export_in_hand().isEmpty());
}

// A quit while a stop that deletes is under way keeps that answer: the quit's own stop keeps
// what was written only when nobody said otherwise.
TEST_F(Exporting, AQuitDuringAStopThatDeletesStillDeletes) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    const auto b = write_photo(folder.path() / "in" / "b.jpg");
    const auto gate = start_batch_held_before({a, b}, 2);
    ASSERT_TRUE(spin_until([&] { return global<DialogsState>().exported_count() == 1; }));
    std::thread release([gate] {
        std::this_thread::sleep_for(100ms);
        gate->let_go();
    });
    with_editor([](Editor& editor, ui::MainWindowRoot& window) {
        batch_export::ask_stop(editor, window);
        batch_export::stop(editor, window, 1);
        batch_export::stop_at_quit(editor, std::chrono::milliseconds(30'000));
    });
    release.join();
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_TRUE(written().empty());
}

TEST_F(Exporting, AStopThatKeepsDuringTheLastPhotoLeavesItOut) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    auto gate = std::make_shared<Gate>();
    batch_export::WorkerServices services;
    services.before_photo = [gate](std::size_t) { gate->arrive(1); };
    start_batch({a}, services);
    ASSERT_TRUE(spin_until([&] { return gate->reached == 1; }));
    with_editor([](Editor& editor, ui::MainWindowRoot& window) { batch_export::stop(editor, window, 0); });
    gate->let_go();
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(status(), "Export stopped");
    EXPECT_TRUE(written().empty());
}

// A photo written just before the stop but not yet counted where the user looked is no part of
// what the stop was asked over: it goes too, and the report counts what the prompt said.
TEST_F(Exporting, APhotoWrittenAfterTheCountShownIsLeftOut) {
    std::vector<std::filesystem::path> photos;
    for (int i = 0; i < 3; ++i) photos.push_back(write_photo(folder.path() / "in" / ("p" + std::to_string(i) + ".jpg"), 48, 32));
    const auto gate = start_batch_held_before(photos, 3);
    ASSERT_TRUE(spin_until([&] { return global<DialogsState>().exported_count() == 2; }));
    ASSERT_EQ(written().size(), 2u);
    // The prompt still shows the count before the second photo's.
    global<DialogsState>().set_exported_count(1);
    with_editor([](Editor& editor, ui::MainWindowRoot& window) {
        batch_export::ask_stop(editor, window);
        batch_export::stop(editor, window, 1);
    });
    gate->let_go();
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(status(), "Export stopped: the 1 photo exported was deleted");
}

// Once stopped, the card's Stop and a late "Continue exporting" can't take the stop back.
TEST_F(Exporting, AStoppedBatchIsNotPausedOrResumedAgain) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    const auto b = write_photo(folder.path() / "in" / "b.jpg");
    const auto gate = start_batch_held_before({a, b}, 2);
    with_editor([](Editor& editor, ui::MainWindowRoot& window) {
        batch_export::ask_stop(editor, window);
        batch_export::stop(editor, window, 0);
        batch_export::ask_stop(editor, window);
        batch_export::resume(editor, window);
    });
    EXPECT_FALSE(global<DialogsState>().stop_export_prompt_open());
    gate->let_go();
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_TRUE(status().starts_with("Export stopped: 1 of 2 photos exported to ")) << status();
    EXPECT_EQ(written().size(), 1u);
}

// An eject of the card a batch reads from stops it after the photo in hand. What the stop left
// out is said, as a quit says it; the eject's own failure then waits its turn instead of
// replacing that notice unread.
TEST_F(Exporting, AnEjectThatStopsABatchSaysWhatWasntExported) {
    const auto card = folder.path() / "media" / "CARD";
    std::vector<std::filesystem::path> photos;
    for (int i = 0; i < 4; ++i)
        photos.push_back(write_photo(card / "DCIM" / ("p" + std::to_string(i) + ".jpg"), 48, 32, i * 10));
    // The desktop's eject command: a stand-in first on PATH that fails.
    const auto bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "gio") << "#!/bin/sh\ntouch '" << (bin / "asked").native() << "'\necho 'device is busy' >&2\nexit 2\n";
    std::filesystem::permissions(bin / "gio", std::filesystem::perms::owner_all);
    const std::string path_before = std::getenv("PATH");
    ::setenv("PATH", (bin.native() + ":" + path_before).c_str(), 1);

    const auto gate = start_batch_held_before(photos, 2);
    eject::request_eject(cell, card);
    ASSERT_TRUE(global<DialogsState>().eject_prompt_visible());
    eject::answer_eject(cell, true);
    EXPECT_EQ(cell->borrow()->eject_after_stop, card);
    gate->let_go();
    ASSERT_TRUE(wait_for_batch_end());
    const auto shown_out = platform::desktop::platform().path_display(out);
    EXPECT_EQ(written().size(), 2u);
    EXPECT_EQ(notice_title(), "Export stopped to eject CARD");
    EXPECT_EQ(notice_text(), "Ejecting CARD stopped the export to " + shown_out +
                                 ": 2 of 4 photos weren't exported (p2.jpg, p3.jpg).");
    // The eject has run meanwhile; its failure comes once the export's notice is closed.
    ASSERT_TRUE(spin_until([&] { return std::filesystem::exists(bin / "asked"); }, 20s));
    spin_until([] { return false; }, 500ms);
    EXPECT_EQ(notice_title(), "Export stopped to eject CARD");
    global<DialogsState>().set_notice_visible(false);
    EXPECT_TRUE(spin_until([&] { return global<DialogsState>().notice_visible(); }, 10s));
    EXPECT_EQ(notice_title(), "Couldn't eject CARD");
    ::setenv("PATH", path_before.c_str(), 1);
}

TEST_F(Exporting, NoGpuForTheWorkerFailsTheBatch) {
    const auto photo = write_photo(folder.path() / "in" / "a.jpg");
    batch_export::WorkerServices services;
    services.request_gpu = []() -> std::expected<irisel::GpuHandles, irisel::GpuInitError> {
        return std::unexpected(irisel::GpuInitError::software_adapter_only());
    };
    start_batch({photo}, services);
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(notice_title(), "Export failed");
    EXPECT_TRUE(notice_text().starts_with("no GPU for exporting: ")) << notice_text();
    EXPECT_TRUE(notice_text().ends_with(".")) << notice_text();
    EXPECT_TRUE(status().empty());
    EXPECT_TRUE(written().empty());
}

TEST_F(Exporting, AWorkerThatThrowsEndsTheBatchWithANotice) {
    const auto a = write_photo(folder.path() / "in" / "a.jpg");
    const auto b = write_photo(folder.path() / "in" / "b.jpg");
    batch_export::WorkerServices services;
    services.before_photo = [](std::size_t i) {
        if (i == 2) throw std::runtime_error("the worker broke");
    };
    start_batch({a, b}, services);
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_EQ(notice_title(), "Export failed");
    EXPECT_EQ(notice_text(), "unexpected error (the worker broke).");
    EXPECT_FALSE(global<DialogsState>().export_running());
    // A later batch starts as usual.
    start_batch({b});
    ASSERT_TRUE(wait_for_batch_end());
    EXPECT_TRUE(status().starts_with("Exported 1 photo to ")) << status();
}

TEST_F(Exporting, OpeningTheDialogOnTheEditorPageMeasuresTheOpenPhoto) {
    const auto photo = write_photo(folder.path() / "in" / "a.jpg");
    ASSERT_TRUE(open(photo));
    auto& dialogs = global<DialogsState>();
    // A photo of the library left from an earlier opening is replaced.
    with_editor([](Editor& editor, ui::MainWindowRoot&) { editor.export_list = {"/p/old.jpg"}; });
    window->set_editor_showing(true);

    // While the photo develops, opening changes nothing yet: the dialog opens once the editor
    // is idle.
    window->set_activity_text(QStringLiteral("Developing…"));
    export_dialog::open(cell);
    EXPECT_EQ(dialogs.export_photo_count(), 0);
    EXPECT_FALSE(dialogs.export_dialog_open());
    window->set_activity_text({});
    ASSERT_TRUE(spin_until([&] { return dialogs.export_dialog_open(); }, 10s));
    dialogs.set_export_dialog_open(false);

    export_dialog::open(cell);
    EXPECT_TRUE(dialogs.export_dialog_open());
    EXPECT_EQ(dialogs.export_source_width(), 96);
    EXPECT_EQ(dialogs.export_source_height(), 64);
    EXPECT_EQ(dialogs.export_photo_count(), 1);
    EXPECT_FALSE(dialogs.export_batch());
    EXPECT_TRUE(cell->borrow()->export_list.empty());
    EXPECT_FLOAT_EQ(dialogs.export_aspect(), 1.5f);
    // Full size with a photo: its own size in the fields.
    EXPECT_EQ(global<ui::globals::SettingsState>().export_long_edge(), 96);
    EXPECT_EQ(global<ui::globals::SettingsState>().export_exact_height(), 64);
    ASSERT_TRUE(spin_until([&] { return dialogs.export_estimate_ready(); }));
    EXPECT_TRUE(QString(dialogs.estimate_text(0, 90, 96, 64)).startsWith(QStringLiteral("≈ ")));

    // A crop of the left half halves the source width.
    with_editor([](Editor& editor, ui::MainWindowRoot&) {
        auto& crop = editor.edit.crop;
        crop.rect.x1 = crop.rect.x0 + (crop.rect.x1 - crop.rect.x0) / 2;
        editor.edit_changed = true;
    });
    export_dialog::open(cell);
    EXPECT_EQ(dialogs.export_source_width(), 48);
    EXPECT_EQ(dialogs.export_source_height(), 64);
    EXPECT_FLOAT_EQ(dialogs.export_aspect(), 0.75f);
}

TEST_F(Exporting, AnEstimateOfAnEarlierOpeningIsDropped) {
    auto& dialogs = global<DialogsState>();
    const auto stale = export_dialog::next_estimate_generation();
    export_dialog::next_estimate_generation();
    export_dialog::estimate_slot().reset();
    export_dialog::take_estimate(*window, vantrel_io::export_::SizeModel{}, stale);
    EXPECT_FALSE(dialogs.export_estimate_ready());
    EXPECT_FALSE(export_dialog::estimate_slot().has_value());
    export_dialog::take_estimate(*window, vantrel_io::export_::SizeModel{}, export_dialog::estimate_generation());
    EXPECT_TRUE(dialogs.export_estimate_ready());
    EXPECT_TRUE(export_dialog::estimate_slot().has_value());
}

// Quitting during a batch: the photo in hand is finished (or, when it takes too long, its
// temporary goes), and the photos left unexported are logged and said at the next start.
TEST_F(Exporting, QuittingStopsTheBatchAndSaysWhatWasLeft) {
    struct Case {
        const char* name;
        bool in_time;
    };
    for (const Case c : {Case{"the photo in hand ends in time", true}, Case{"the photo in hand takes too long", false}}) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        std::vector<std::filesystem::path> photos;
        for (int i = 0; i < 4; ++i)
            photos.push_back(write_photo(folder.path() / "in" / ("q" + std::to_string(i) + ".jpg"), 48, 32));
        auto gate = std::make_shared<Gate>();
        batch_export::WorkerServices services;
        services.before_photo = [gate](std::size_t i) {
            if (i == 2) gate->arrive(i);
        };
        base::log::Capture log;
        start_batch(photos, services);
        ASSERT_TRUE(spin_until([&] { return gate->reached == 2; })) << c.name;
        // A write of photo 2 that the end of the process would cut short.
        const auto partial = out / fmt::format(".q1.jpg.tmp-{}-7", ::getpid());
        if (!c.in_time) test_support::write_bytes(partial, "half a photo");
        std::thread release;
        if (c.in_time) release = std::thread([gate] {
            std::this_thread::sleep_for(100ms);
            gate->let_go();
        });
        with_editor([&](Editor& editor, ui::MainWindowRoot&) {
            batch_export::stop_at_quit(editor, c.in_time ? std::chrono::milliseconds(30'000) : std::chrono::milliseconds(200));
        });
        if (release.joinable()) release.join();
        const auto left = c.in_time ? "2 of 4 photos weren't exported to " : "3 of 4 photos weren't exported to ";
        EXPECT_TRUE(log.contains("vantrel::editor::batch_export", left)) << c.name;
        EXPECT_TRUE(log.contains("vantrel::editor::batch_export", c.in_time ? ": q2.jpg, q3.jpg" : ": q1.jpg, q2.jpg, q3.jpg"))
            << c.name;
        EXPECT_FALSE(std::filesystem::exists(partial)) << c.name;
        if (c.in_time) { EXPECT_EQ(written().size(), 2u) << c.name; }
        // The window is gone at quit: the next start says what was left, once.
        const auto kept = folder.path() / "config" / "vantrel" / std::string(batch_export::kStoppedExportName);
        ASSERT_TRUE(std::filesystem::exists(kept)) << c.name;
        global<DialogsState>().set_notice_visible(false);
        batch_export::tell_stopped_export(*window);
        EXPECT_EQ(notice_title(), "Export stopped by quitting") << c.name;
        EXPECT_TRUE(notice_text().starts_with("VANTReL quit while exporting to ")) << notice_text();
        EXPECT_NE(notice_text().find(c.in_time ? "2 of 4 photos weren't exported (q2.jpg, q3.jpg)."
                                               : "3 of 4 photos weren't exported (q1.jpg, q2.jpg, q3.jpg)."),
                  std::string::npos)
            << notice_text();
        EXPECT_FALSE(std::filesystem::exists(kept)) << c.name;
        gate->let_go();
        ASSERT_TRUE(wait_for_batch_end()) << c.name;
    }
}

// A quit during a batch of thousands keeps a text the next start reads: the count of every photo
// left out and the first of their names, within what that start reads of it (the log names them
// all). The next start says it in a notice of a few lines and removes it.
TEST_F(Exporting, AQuitLeavingThousandsOutKeepsATextTheNextStartReadsAndSays) {
    const auto in = folder.path() / "in";
    std::vector<std::filesystem::path> photos;
    for (int i = 1; i <= 10000; ++i) {
        const auto path = in / fmt::format("IMG_{:05}_from_a_camera_that_names_its_files_at_length.jpg", i);
        photos.push_back(i <= 2 ? write_photo(path, 48, 32, i * 10) : path);
    }
    const auto gate = start_batch_held_before(photos, 2);
    base::log::Capture log;
    std::thread release([gate] {
        std::this_thread::sleep_for(100ms);
        gate->let_go();
    });
    with_editor([&](Editor& editor, ui::MainWindowRoot&) { batch_export::stop_at_quit(editor, 30'000ms); });
    release.join();
    EXPECT_TRUE(log.contains("vantrel::editor::batch_export", "9998 of 10000 photos weren't exported to "));
    EXPECT_TRUE(log.contains("vantrel::editor::batch_export", ", " + photos.back().filename().string()));
    const auto kept = folder.path() / "config" / "vantrel" / std::string(batch_export::kStoppedExportName);
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_LE(std::filesystem::file_size(kept), 64u * 1024u);
    global<DialogsState>().set_notice_visible(false);
    batch_export::tell_stopped_export(*window);
    EXPECT_EQ(notice_title(), "Export stopped by quitting");
    std::string names;
    for (int i = 3; i <= 12; ++i) names += photos[static_cast<std::size_t>(i - 1)].filename().string() + ", ";
    EXPECT_EQ(notice_text(), "VANTReL quit while exporting to " + platform::desktop::platform().path_display(out) +
                                 ": 9,998 of 10,000 photos weren't exported (" + names + "… and 9,988 more).");
    EXPECT_FALSE(std::filesystem::exists(kept));
    ASSERT_TRUE(wait_for_batch_end());
}

}  // namespace
}  // namespace vantrel::editor
