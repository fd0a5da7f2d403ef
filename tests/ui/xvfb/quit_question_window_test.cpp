// Under Xvfb, in process, with real photos: what the window says about edits on a disk that
// fills up and about quitting. The catalog sits on a small tmpfs that fills: the failed save's
// notice, the question when the window closes, and at the next start the notice of the edit the
// quit kept; a running batch export asks before the window closes and is said at the next start;
// a start over a damaged catalog says what it found. Each screen is saved as a PNG to look at.
#include <vulkan/vulkan.h>

#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "store/damage_helpers.hpp"
#include "support/env_var.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/real_input.hpp"
#include "ui/xvfb/window_items.hpp"

#include <sys/mount.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <cstring>
#include <set>
#include <mutex>

namespace vantrel {
namespace {

using ui::globals::DialogsState;

// A tmpfs of the given size, unmounted when dropped.
struct SmallDisk {
    SmallDisk(const std::filesystem::path& where, const char* options) : path(where) {
        std::filesystem::create_directories(where);
        ok = ::mount("none", where.c_str(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk() {
        if (ok) ::umount2(path.c_str(), MNT_DETACH);
    }
    void fill() const {
        const int fd = ::open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    void empty() const { std::filesystem::remove(path / "filler"); }
    std::filesystem::path path;
    bool ok = false;
};

void save_shot(ui::MainWindowRoot& window, const char* name) {
    QTest::qWait(400);  // the card's fade
    EXPECT_TRUE(window.grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
}

std::string text_of(ui::MainWindowRoot& window, const char* host, const char* name) {
    auto* item = tests::item_below(tests::item_named(window, host), QString::fromUtf8(name));
    if (!item) return "(none)";
    for (const char* property : {"text", "title"}) {
        const auto value = item->property(property);
        if (value.isValid()) return value.toString().toStdString();
    }
    return "(no text)";
}

// The window's ✕, and the question it asks.
void close_and_wait_for_the_question(tests::EditorWindow& window) {
    window.window->close();
    ASSERT_TRUE(test_support::spin_until([&] { return window.globals().get<DialogsState>().quit_prompt_visible(); }));
}

// The window shown again as the next start shows it, with what the last quit kept said.
void show_as_the_next_start(tests::EditorWindow& window) {
    window.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window.get(), test_support::stretched_ms(5000)));
    window.globals().get<DialogsState>().set_notice_visible(false);
    editor::batch_export::tell_stopped_export(*window.window);
}

TEST(XvfbQuitQuestion, AFullDiskAsksBeforeTheWindowClosesAndTheNextStartSavesTheEdit) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    tests::EditorWindow first;
    ::setenv("XDG_DATA_HOME", (first.folder.path() / "data").c_str(), 1);
    const SmallDisk disk(first.folder.path() / "config", "size=2m");
    if (!disk.ok) GTEST_SKIP() << std::strerror(errno);
    const auto photos = first.start_on_library(SAMPLE_PHOTO_TOOL, {"landscape.jpg"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    first.window->set_editor_showing(true);
    ASSERT_NO_FATAL_FAILURE(first.open_photo(photos / "landscape.jpg"));
    auto& dialogs = first.globals().get<DialogsState>();
    dialogs.set_notice_visible(false);

    // The disk fills; the change made now can't be saved, and the notice says what happens to it.
    disk.fill();
    {
        auto editor = first.cell->borrow_mut();
        editor->edit.develop.exposure = 1.1f;
        editor::save_open_edit(*editor);
    }
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }));
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Edits can't be saved");
    EXPECT_TRUE(dialogs.notice_text().toStdString().find("Closing the window asks first while edits wait") !=
                std::string::npos)
        << dialogs.notice_text().toStdString();
    save_shot(*first.window, "notice_edits_cant_be_saved.png");
    dialogs.set_notice_visible(false);

    // Closing asks; "Quit anyway" closes, and the quit keeps the edit outside the full disk.
    first.window->close();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.quit_prompt_visible(); }));
    EXPECT_EQ(text_of(*first.window, "quit_prompt_host", "heading"), "Edits aren't saved");
    EXPECT_TRUE(first.window->isVisible());
    save_shot(*first.window, "quit_question_edits.png");
    tests::click(*first.window, tests::item_below(tests::item_named(*first.window, "quit_prompt_host"), "confirm_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !first.window->isVisible(); }));
    const auto kept = vantrel_store::thread::flush_at_quit(first.cell->borrow()->store);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rescued, 1u);
    first.stop();
    first.window.reset();
    disk.empty();

    // The next start (a new window and editor over the same folders) saves it and says so.
    dialogs.set_notice_visible(false);
    ASSERT_NO_FATAL_FAILURE(first.start());
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }, std::chrono::seconds(40)));
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Edits saved from the last quit");
    ASSERT_NO_FATAL_FAILURE(first.open_photo(photos / "landscape.jpg"));
    EXPECT_EQ(first.cell->borrow()->edit.develop.exposure, 1.1f);
    save_shot(*first.window, "notice_saved_from_last_quit.png");
    first.stop();
}

// The disk is still full at the next start: the edit the last quit kept shows, though the
// catalog can't take it yet. A change made then finds no disk with room at all, which the
// question names; the start after says what that quit lost, and what it saved.
TEST(XvfbQuitQuestion, AStartOnAStillFullDiskShowsWhatTheLastQuitKeptAndTheQuestionNamesWhatWouldBeLost) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    tests::EditorWindow first;
    // The catalog's disk, the one of the data and temporary folders, and the photos' own.
    const SmallDisk disk(first.folder.path() / "config", "size=2m");
    const SmallDisk elsewhere(first.folder.path() / "elsewhere", "size=1m");
    const SmallDisk card(first.folder.path() / "photos", "size=2m");
    if (!disk.ok || !elsewhere.ok || !card.ok) GTEST_SKIP() << std::strerror(errno);
    const test_support::EnvVar data_home("XDG_DATA_HOME", (elsewhere.path / "data").string());
    std::filesystem::create_directories(elsewhere.path / "tmp");
    const test_support::EnvVar temporary("TMPDIR", (elsewhere.path / "tmp").string());
    const auto photos = first.start_on_library(SAMPLE_PHOTO_TOOL, {"landscape.jpg"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    first.window->set_editor_showing(true);
    ASSERT_NO_FATAL_FAILURE(first.open_photo(photos / "landscape.jpg"));
    auto& dialogs = first.globals().get<DialogsState>();
    const auto change = [&](float exposure) {
        auto editor = first.cell->borrow_mut();
        editor->edit.develop.exposure = exposure;
        editor::save_open_edit(*editor);
    };
    const auto quit_anyway = [&] {
        if (!dialogs.quit_prompt_visible()) first.window->close();
        EXPECT_TRUE(test_support::spin_until([&] { return dialogs.quit_prompt_visible(); }));
        dialogs.quit_answered(1);
        EXPECT_TRUE(test_support::spin_until([&] { return !first.window->isVisible(); }));
        auto kept = vantrel_store::thread::flush_at_quit(first.cell->borrow()->store);
        first.stop();
        first.window.reset();
        return kept;
    };
    const auto start_again = [&] {
        dialogs.set_notice_visible(false);
        first.start();
        EXPECT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }, std::chrono::seconds(40)));
    };
    disk.fill();
    change(1.1f);
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }));
    dialogs.set_notice_visible(false);
    const auto first_quit = quit_anyway();
    ASSERT_TRUE(first_quit);
    EXPECT_EQ(first_quit->rescued, 1u);

    // Still full: the kept edit shows and waits.
    elsewhere.fill();
    card.fill();
    ASSERT_NO_FATAL_FAILURE(start_again());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Edits kept from the last quit");
    EXPECT_NE(dialogs.notice_text().toStdString().find("The catalog can't take it yet"), std::string::npos)
        << dialogs.notice_text().toStdString();
    EXPECT_NE(dialogs.notice_text().toStdString().find("edits can't be saved until there is room"), std::string::npos)
        << dialogs.notice_text().toStdString();
    ASSERT_NO_FATAL_FAILURE(first.open_photo(photos / "landscape.jpg"));
    EXPECT_EQ(first.cell->borrow()->edit.develop.exposure, 1.1f);
    save_shot(*first.window, "notice_kept_on_a_still_full_disk.png");
    dialogs.set_notice_visible(false);

    // A change now has nowhere to go: the start said so already, so its failed save says no more,
    // and the question names the photo.
    change(1.6f);
    first.window->close();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.quit_prompt_visible(); }));
    const auto message = dialogs.quit_prompt_message().toStdString();
    EXPECT_NE(message.find("No disk has room to keep it either: quitting now loses the edits of landscape.jpg."),
              std::string::npos)
        << message;
    EXPECT_EQ(dialogs.quit_prompt_confirm_label().toStdString(), "Quit and lose them");
    save_shot(*first.window, "quit_question_nowhere_to_keep.png");
    const auto second_quit = quit_anyway();
    ASSERT_TRUE(second_quit);
    EXPECT_EQ(second_quit->lost, std::vector<std::string>{"landscape.jpg"});

    // Room again: what the first quit kept is in the catalog, and what the second lost is said.
    disk.empty();
    elsewhere.empty();
    card.empty();
    ASSERT_NO_FATAL_FAILURE(start_again());
    // Every disk was full: the note of the loss is an empty file whose name holds its count.
    const auto said = dialogs.notice_text().toStdString();
    EXPECT_NE(said.find("1 edit made before VANTReL last quit couldn't be saved or kept anywhere: every disk was "
                        "full."),
              std::string::npos)
        << said;
    ASSERT_NO_FATAL_FAILURE(first.open_photo(photos / "landscape.jpg"));
    EXPECT_EQ(first.cell->borrow()->edit.develop.exposure, 1.1f);
    save_shot(*first.window, "notice_lost_at_the_last_quit.png");
    first.stop();
}

// The window over photos/a.jpg, whose saved edit (exposure 2.05) is in a catalog `other` holds,
// as another window does.
void start_with_catalog_held(tests::EditorWindow& window, std::optional<vantrel_store::catalog::Store>& other) {
    namespace catalog = vantrel_store::catalog;
    const auto photos = window.folder.path() / "photos";
    std::filesystem::create_directories(photos);
    const std::string command = std::string(SAMPLE_PHOTO_TOOL) + " '" + (photos / "a.jpg").string() + "' 600 400 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    other.emplace(catalog::Catalog::open(window.folder.path() / "config" / "vantrel" / "Catalog").value());
    vantrel_core::edit::Edit saved;
    saved.develop.exposure = 2.05f;
    ASSERT_TRUE(catalog::Catalog::save_edit(*other, photos / "a.jpg", saved));
    window.start_on_library(SAMPLE_PHOTO_TOOL, {"a.jpg"});
}

// Another window holds the catalog: the photos show without their saved edits and the status line
// says so; once it lets go, the open photo shows its saved edit.
TEST(XvfbQuitQuestion, ACatalogInUseSaysEditsAreHiddenAndShowsThemOnceFree) {
    tests::EditorWindow window;
    const test_support::EnvVar data_home("XDG_DATA_HOME", (window.folder.path() / "data").string());
    const auto photos = window.folder.path() / "photos";
    std::optional<vantrel_store::catalog::Store> other;
    ASSERT_NO_FATAL_FAILURE(start_with_catalog_held(window, other));
    auto& dialogs = window.globals().get<DialogsState>();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }, std::chrono::seconds(40)));
    EXPECT_NE(dialogs.notice_text().toStdString().find("in use by another VANTReL window"), std::string::npos);
    dialogs.set_notice_visible(false);
    window.window->set_editor_showing(true);
    ASSERT_NO_FATAL_FAILURE(window.open_photo(photos / "a.jpg"));
    EXPECT_EQ(window.cell->borrow()->edit.develop.exposure, 0.0f);
    EXPECT_TRUE(window.cell->borrow()->edits_hidden);
    EXPECT_EQ(window.globals().get<ui::globals::EditorState>().raw_engine_notice().toStdString(),
              "Saved edits are hidden: the catalog is in use by another VANTReL window");
    save_shot(*window.window, "status_edits_hidden.png");

    other.reset();
    ASSERT_TRUE(test_support::spin_until([&] { return window.cell->borrow()->edit.develop.exposure == 2.05f; },
                                         std::chrono::seconds(30)));
    EXPECT_FALSE(window.cell->borrow()->edits_hidden);
    EXPECT_TRUE(window.globals().get<ui::globals::EditorState>().raw_engine_notice().isEmpty());
    save_shot(*window.window, "edits_shown_once_free.png");
    window.stop();
}

// A change made while another window holds the catalog waits, and the close asks about it. The
// other window lets go while the question is up: the change is taken (written, or refused over a
// saved edit it never saw), nothing waits any more, and the question goes rather than offer to
// keep it in a rescue file. The window stays; its next close asks nothing and keeps no file.
TEST(XvfbQuitQuestion, TheEditsQuestionGoesOnceAHeldCatalogTookWhatWaited) {
    tests::EditorWindow window;
    const test_support::EnvVar data_home("XDG_DATA_HOME", (window.folder.path() / "data").string());
    const auto photos = window.folder.path() / "photos";
    std::optional<vantrel_store::catalog::Store> other;
    ASSERT_NO_FATAL_FAILURE(start_with_catalog_held(window, other));
    auto& dialogs = window.globals().get<DialogsState>();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }, std::chrono::seconds(40)));
    dialogs.set_notice_visible(false);
    window.window->set_editor_showing(true);
    ASSERT_NO_FATAL_FAILURE(window.open_photo(photos / "a.jpg"));
    {
        auto editor = window.cell->borrow_mut();
        editor->edit.develop.exposure = 0.4f;
        editor::save_open_edit(*editor);
    }
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }, std::chrono::seconds(20)));
    dialogs.set_notice_visible(false);
    window.window->close();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.quit_prompt_visible(); }, std::chrono::seconds(20)));
    const auto asked = dialogs.quit_prompt_message().toStdString();
    EXPECT_NE(asked.find("in use by another VANTReL window"), std::string::npos) << asked;
    save_shot(*window.window, "quit_question_held_catalog.png");

    other.reset();
    EXPECT_TRUE(test_support::spin_until([&] { return !dialogs.quit_prompt_visible(); }, std::chrono::seconds(40)))
        << dialogs.quit_prompt_message().toStdString();
    EXPECT_TRUE(window.window->isVisible());
    save_shot(*window.window, "quit_question_gone_once_free.png");
    window.window->close();
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(dialogs.quit_prompt_visible());
    const auto kept = vantrel_store::thread::flush_at_quit(window.cell->borrow()->store);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rescued, 0u);
    window.stop();
}

// Holds the batch worker before its second photo until let go.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false, open = false;
    void before(std::size_t photo) {
        if (photo < 2) return;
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

TEST(XvfbQuitQuestion, ARunningBatchExportAsksBeforeTheWindowClosesAndIsSaidAtTheNextStart) {
    tests::EditorWindow window;
    const auto photos = window.start_on_library(SAMPLE_PHOTO_TOOL, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    auto& dialogs = window.globals().get<DialogsState>();
    const auto out = window.folder.path() / "out";
    std::filesystem::create_directories(out);
    auto gate = std::make_shared<Gate>();
    editor::batch_export::WorkerServices services;
    services.before_photo = [gate](std::size_t i) { gate->before(i); };
    editor::batch_export::start(window.cell, {photos / "a.jpg", photos / "b.jpg", photos / "c.jpg", photos / "d.jpg"},
                                out, services);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->at(); }));

    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    EXPECT_EQ(text_of(*window.window, "quit_prompt_host", "heading"), "Stop the export of 4 photos and quit?");
    save_shot(*window.window, "quit_question_export.png");
    // "Keep exporting" keeps the window.
    tests::click(*window.window, tests::item_below(tests::item_named(*window.window, "quit_prompt_host"), "cancel_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.quit_prompt_visible(); }));
    EXPECT_TRUE(window.window->isVisible());
    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    tests::click(*window.window, tests::item_below(tests::item_named(*window.window, "quit_prompt_host"), "confirm_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }));
    // The quit sequence: the photo in hand finishes, the rest is kept to be said.
    std::thread release([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        gate->let_go();
    });
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));
    release.join();
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }));
    window.window->show();
    dialogs.set_notice_visible(false);
    editor::batch_export::tell_stopped_export(*window.window);
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Export stopped by quitting");
    EXPECT_NE(dialogs.notice_text().toStdString().find("2 of 4 photos weren't exported (c.jpg, d.jpg)"), std::string::npos)
        << dialogs.notice_text().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window.get(), test_support::stretched_ms(5000)));
    save_shot(*window.window, "notice_export_stopped.png");
    window.stop();
}


// The card of the notice as the window shows it, in the window's coordinates.
QRectF card_in_window(ui::MainWindowRoot& window) {
    auto* card = tests::item_below(tests::item_named(window, "notice_host"), QStringLiteral("card"));
    if (!card) return {};
    return QRectF(card->mapToItem(window.contentItem(), QPointF(0, 0)), QSizeF(card->width(), card->height()));
}

// A quit stops an export of 1,500 photos; the next start's notice of what it left out fits the
// 1360 × 860 window with its title and OK in view, names the first photos and counts the rest,
// and closes with Escape. A notice of hundreds of lines fits too: its text scrolls under the
// wheel, and Return closes it.
TEST(XvfbQuitQuestion, TheNoticeOfAStoppedExportOfThousandsFitsTheWindowAndClosesFromTheKeyboard) {
    tests::EditorWindow window;
    const auto photos = window.start_on_library(SAMPLE_PHOTO_TOOL, {"IMG_0001.JPG", "IMG_0002.JPG"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    auto& dialogs = window.globals().get<DialogsState>();
    std::vector<std::filesystem::path> batch{photos / "IMG_0001.JPG", photos / "IMG_0002.JPG"};
    for (int i = 3; i <= 1500; ++i) batch.push_back(photos / fmt::format("IMG_{:04}.JPG", i));
    const auto out = window.folder.path() / "out";
    std::filesystem::create_directories(out);
    auto gate = std::make_shared<Gate>();
    editor::batch_export::WorkerServices services;
    services.before_photo = [gate](std::size_t i) { gate->before(i); };
    editor::batch_export::start(window.cell, batch, out, services);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->at(); }));
    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    tests::click(*window.window, tests::item_below(tests::item_named(*window.window, "quit_prompt_host"), "confirm_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }));
    std::thread release([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        gate->let_go();
    });
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));
    release.join();
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }));

    ASSERT_NO_FATAL_FAILURE(show_as_the_next_start(window));
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_NE(dialogs.notice_text().toStdString().find(
                  "1,498 of 1,500 photos weren't exported (IMG_0003.JPG, IMG_0004.JPG, IMG_0005.JPG, IMG_0006.JPG, "
                  "IMG_0007.JPG, IMG_0008.JPG, IMG_0009.JPG, IMG_0010.JPG, IMG_0011.JPG, IMG_0012.JPG, … and 1,488 "
                  "more)."),
              std::string::npos)
        << dialogs.notice_text().toStdString();
    const QRectF inside(0, 0, window.window->width(), window.window->height());
    ASSERT_TRUE(test_support::spin_until([&] { return !card_in_window(*window.window).isEmpty(); }));
    EXPECT_EQ(window.window->width(), 1360);
    EXPECT_EQ(window.window->height(), 860);
    EXPECT_TRUE(inside.contains(card_in_window(*window.window))) << card_in_window(*window.window).y();
    save_shot(*window.window, "notice_export_of_thousands_stopped.png");

    tests::RealInput input(*window.window);
    ASSERT_NO_FATAL_FAILURE(input.take_keyboard());
    input.key(tests::keysym::escape);
    EXPECT_TRUE(test_support::spin_until([&] { return !dialogs.notice_visible(); }, std::chrono::seconds(5)))
        << "Escape didn't close the notice";

    // A text of hundreds of lines: the card stays inside the window, the text scrolls.
    QStringList lines;
    for (int i = 1; i <= 400; ++i) lines << QStringLiteral("IMG_%1.JPG: the file ends before the whole photo").arg(i, 4, 10, QLatin1Char('0'));
    editor::show_notice(dialogs, QStringLiteral("400 photos couldn't be exported"), lines.join(QLatin1Char('\n')));
    ASSERT_TRUE(test_support::spin_until([&] { return !card_in_window(*window.window).isEmpty(); }));
    QTest::qWait(400);
    EXPECT_TRUE(inside.contains(card_in_window(*window.window))) << card_in_window(*window.window).y();
    auto* view = tests::item_below(tests::item_named(*window.window, "notice_host"), QStringLiteral("message_view"));
    ASSERT_NE(view, nullptr);
    const QPoint over = view->mapToGlobal(QPointF(view->width() / 2, view->height() / 2)).toPoint();
    input.x.move_pointer(over.x(), over.y());
    for (int turn = 0; turn < 5; ++turn) {
        input.x.press_button(5);
        input.x.release_button(5);
    }
    EXPECT_TRUE(test_support::spin_until([&] { return view->property("contentY").toDouble() > 0; }, std::chrono::seconds(5)))
        << "the wheel didn't scroll the text";
    save_shot(*window.window, "notice_long_text_scrolled.png");
    input.rest_pointer();
    input.key(tests::keysym::enter);
    EXPECT_TRUE(test_support::spin_until([&] { return !dialogs.notice_visible(); }, std::chrono::seconds(5)))
        << "Return didn't close the notice";
    window.stop();
}

// Files written into a folder, by name without the extension.
std::set<std::string> files_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) names.insert(entry.path().stem().string());
    return names;
}

// Lets the batch worker through photo by photo: photo i starts once `allowed` reaches i.
struct Turnstile {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t allowed = 1, waiting_at = 0;
    void before(std::size_t photo) {
        std::unique_lock lock(mutex);
        waiting_at = photo;
        changed.notify_all();
        changed.wait(lock, [&] { return photo <= allowed; });
    }
    bool waits_at(std::size_t photo) {
        std::lock_guard lock(mutex);
        return waiting_at == photo && allowed < photo;
    }
    void allow(std::size_t photo) {
        {
            std::lock_guard lock(mutex);
            allowed = photo;
        }
        changed.notify_all();
    }
};

// A batch export of the library's photos into "out", its worker let through the first photos and
// held before the next; let go when dropped, so that a failed step doesn't leave it held.
struct HeldBatch {
    std::filesystem::path photos, out;
    std::shared_ptr<Turnstile> gate = std::make_shared<Turnstile>();
    ~HeldBatch() { gate->allow(1000); }
};

// Starts the window over `names` (those in `broken` made unreadable) and the batch of them, and
// waits until the worker is held after the first `through` photos.
void start_held_batch(tests::EditorWindow& window, HeldBatch& held, const std::vector<std::string>& names,
                      std::initializer_list<const char*> broken, std::size_t through,
                      editor::batch_export::WorkerServices services = {}) {
    held.photos = window.start_on_library(SAMPLE_PHOTO_TOOL, names);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    for (const char* name : broken) std::ofstream(held.photos / name, std::ios::trunc) << "not a photo";
    held.out = window.folder.path() / "out";
    std::filesystem::create_directories(held.out);
    held.gate->allow(through);
    services.before_photo = [gate = held.gate](std::size_t i) { gate->before(i); };
    std::vector<std::filesystem::path> batch;
    for (const auto& name : names) batch.push_back(held.photos / name);
    editor::batch_export::start(window.cell, batch, held.out, services);
    ASSERT_TRUE(test_support::spin_until([&] { return held.gate->waits_at(through + 1); }, std::chrono::seconds(120)));
}

// The export goes on while its question is up: the figures follow it photo by photo, and once
// its last photo is written the close it was asked for goes on: nothing is cut short by it now.
TEST(XvfbQuitQuestion, TheExportQuestionFollowsTheExportAndTheCloseGoesOnWhenItEnds) {
    tests::EditorWindow window;
    HeldBatch held;
    ASSERT_NO_FATAL_FAILURE(start_held_batch(window, held, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {}, 1));
    auto& dialogs = window.globals().get<DialogsState>();
    const auto& gate = held.gate;
    const auto& out = held.out;
    const auto message = [&] { return text_of(*window.window, "quit_prompt_host", "message"); };

    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    EXPECT_EQ(message(), "1 of 4 exported. The photo being exported now is finished first; 2 more aren't exported.");
    gate->allow(2);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->waits_at(3); }));
    EXPECT_TRUE(test_support::spin_until([&] {
        return message() == "2 of 4 exported. The photo being exported now is finished first; 1 more isn't exported.";
    })) << message();
    save_shot(*window.window, "quit_question_export_moved_on.png");
    gate->allow(3);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->waits_at(4); }));
    EXPECT_TRUE(test_support::spin_until([&] {
        return message() == "3 of 4 exported. The photo being exported now is finished first.";
    })) << message();
    save_shot(*window.window, "quit_question_export_last_photo.png");
    gate->allow(4);
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }, std::chrono::seconds(60)))
        << "the close was dropped: " << text_of(*window.window, "quit_prompt_host", "heading");
    EXPECT_FALSE(dialogs.quit_prompt_visible());
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));
    EXPECT_EQ(files_in(out), (std::set<std::string>{"a", "b", "c", "d"}));
    // Every photo was written: the next start has nothing to say.
    window.window->show();
    dialogs.set_notice_visible(false);
    editor::batch_export::tell_stopped_export(*window.window);
    EXPECT_FALSE(dialogs.notice_visible()) << dialogs.notice_title().toStdString();
    window.stop();
}

// Two of six photos fail, and the question stands unanswered while the last is written: the
// close goes on once it is, and the next start says what the batch couldn't export, headed by
// it, not as a stop.
TEST(XvfbQuitQuestion, AQuestionLeftUnansweredUntilTheBatchEndsClosesAndTheNextStartSaysTheFailures) {
    tests::EditorWindow window;
    HeldBatch held;
    ASSERT_NO_FATAL_FAILURE(
        start_held_batch(window, held, {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}, {"b.jpg", "c.jpg"}, 5));
    auto& dialogs = window.globals().get<DialogsState>();
    const auto& gate = held.gate;
    const auto& out = held.out;
    const auto message = [&] { return text_of(*window.window, "quit_prompt_host", "message"); };

    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    EXPECT_EQ(text_of(*window.window, "quit_prompt_host", "heading"), "Stop the export of 6 photos and quit?");
    EXPECT_TRUE(test_support::spin_until([&] {
        return message() == "3 of 6 exported, 2 couldn't be (b.jpg, c.jpg). The photo being exported now is finished first.";
    })) << message();
    save_shot(*window.window, "quit_question_export_last_of_six.png");

    gate->allow(6);
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }, std::chrono::seconds(60)))
        << "the close was dropped: " << dialogs.notice_title().toStdString();
    EXPECT_FALSE(dialogs.quit_prompt_visible());
    EXPECT_EQ(files_in(out), (std::set<std::string>{"a", "d", "e", "f"}));
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));

    ASSERT_NO_FATAL_FAILURE(show_as_the_next_start(window));
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "2 photos couldn't be exported");
    const auto said = dialogs.notice_text().toStdString();
    EXPECT_NE(said.find(": 4 exported, 2 couldn't be.\n2 photos couldn't be exported:\nb.jpg: "), std::string::npos)
        << said;
    EXPECT_NE(said.find("\nc.jpg: "), std::string::npos) << said;
    EXPECT_EQ(said.find("not reached"), std::string::npos) << said;
    save_shot(*window.window, "notice_export_ended_as_the_window_closed.png");
    window.stop();
}

// The last photo is handled (here it fails, which changes no count) while the worker still
// winds down: a question already up goes and the close goes on at once, and the quit waits for
// the batch and keeps what failed for the next start.
TEST(XvfbQuitQuestion, TheCloseGoesOnOnceTheLastPhotoIsHandledThoughTheBatchHasntEnded) {
    tests::EditorWindow window;
    auto tail = std::make_shared<Gate>();
    const std::unique_ptr<Gate, void (*)(Gate*)> let_tail_go(tail.get(), [](Gate* g) { g->let_go(); });
    editor::batch_export::WorkerServices services;
    services.after_photo = [tail](std::size_t i) {
        if (i == 4) tail->before(2);
    };
    HeldBatch held;
    ASSERT_NO_FATAL_FAILURE(start_held_batch(window, held, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {"d.jpg"}, 3, services));
    auto& dialogs = window.globals().get<DialogsState>();
    const auto& gate = held.gate;

    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    gate->allow(4);
    ASSERT_TRUE(test_support::spin_until([&] { return tail->at(); }, std::chrono::seconds(60)));
    // The worker is held after its last photo: the batch runs on, and the window goes.
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }, std::chrono::seconds(30)))
        << "the close waited on the batch's end";
    EXPECT_TRUE(dialogs.export_running());
    std::thread release([tail] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tail->let_go();
    });
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));
    release.join();

    ASSERT_NO_FATAL_FAILURE(show_as_the_next_start(window));
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "1 photo couldn't be exported");
    EXPECT_NE(dialogs.notice_text().toStdString().find(": 3 exported, 1 couldn't be.\n1 photo couldn't be exported:\nd.jpg: "),
              std::string::npos)
        << dialogs.notice_text().toStdString();
    save_shot(*window.window, "notice_export_last_photo_failed.png");
    window.stop();
}

// An export of 30 full-size photos runs on while its question is up: the worker goes through
// eight photos unheld and the figures follow. "Stop and quit" stops the batch there, though the
// window is still open: the photo in hand is the last one written, and what the next start says
// was left out is what isn't on the disk.
TEST(XvfbQuitQuestion, TheQuestionCountsWhatAnExportOfManyPhotosWritesAndItsAnswerStopsItThere) {
    tests::EditorWindow window;
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i) names.push_back(fmt::format("IMG_{:04}.JPG", i));
    const auto photos = window.start_on_library(SAMPLE_PHOTO_TOOL, names, QSize(1600, 1067));
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    auto& dialogs = window.globals().get<DialogsState>();
    const auto out = window.folder.path() / "out";
    std::filesystem::create_directories(out);
    auto gate = std::make_shared<Turnstile>();
    gate->allow(3);
    // A failed step doesn't leave the worker held.
    const std::unique_ptr<Turnstile, void (*)(Turnstile*)> let_go(gate.get(), [](Turnstile* t) { t->allow(1000); });
    editor::batch_export::WorkerServices services;
    services.before_photo = [gate](std::size_t i) { gate->before(i); };
    std::vector<std::filesystem::path> batch;
    for (const auto& name : names) batch.push_back(photos / name);
    editor::batch_export::start(window.cell, batch, out, services);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->waits_at(4); }, std::chrono::seconds(120)));
    const auto message = [&] { return text_of(*window.window, "quit_prompt_host", "message"); };

    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    EXPECT_EQ(message(), "3 of 30 exported. The photo being exported now is finished first; 26 more aren't exported.");
    save_shot(*window.window, "quit_question_export_of_many_opened.png");

    gate->allow(11);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->waits_at(12); }, std::chrono::seconds(120)));
    EXPECT_EQ(files_in(out).size(), 11u);
    EXPECT_TRUE(test_support::spin_until([&] {
        return message() == "11 of 30 exported. The photo being exported now is finished first; 18 more aren't exported.";
    })) << message();
    ASSERT_TRUE(dialogs.quit_prompt_visible());
    save_shot(*window.window, "quit_question_export_of_many_moved_on.png");

    // The answer; the worker is then let go through every photo left.
    tests::click(*window.window, tests::item_below(tests::item_named(*window.window, "quit_prompt_host"), "confirm_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.quit_prompt_visible(); }));
    gate->allow(30);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }, std::chrono::seconds(120)));
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }));
    const auto written = files_in(out);
    EXPECT_EQ(written.size(), 12u);
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));

    // The next start's notice: the count and the names of what isn't on the disk.
    std::vector<std::string> missing;
    for (const auto& name : names)
        if (!written.contains(std::filesystem::path(name).stem().string())) missing.push_back(name);
    ASSERT_NO_FATAL_FAILURE(show_as_the_next_start(window));
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Export stopped by quitting");
    const auto said = dialogs.notice_text().toStdString();
    EXPECT_NE(said.find(fmt::format("{} of 30 photos weren't exported ({}, ", missing.size(),
                                    missing.empty() ? std::string("none") : missing.front())),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(": 18 of 30 photos weren't exported (IMG_0013.JPG, IMG_0014.JPG, IMG_0015.JPG, IMG_0016.JPG, "
                        "IMG_0017.JPG, IMG_0018.JPG, IMG_0019.JPG, IMG_0020.JPG, IMG_0021.JPG, IMG_0022.JPG, … and 8 "
                        "more)."),
              std::string::npos)
        << said;
    save_shot(*window.window, "notice_export_of_many_stopped.png");
    window.stop();
}

// Photos that fail aren't counted as exported: the question counts and names them apart while
// the export runs, and the next start's notice counts what was written, what failed and what
// wasn't reached, and lists the failed ones as a finished batch's notice does.
TEST(XvfbQuitQuestion, FailedPhotosAreCountedApartFromThoseExported) {
    tests::EditorWindow window;
    HeldBatch held;
    ASSERT_NO_FATAL_FAILURE(
        start_held_batch(window, held, {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}, {"b.jpg", "c.jpg"}, 4));
    auto& dialogs = window.globals().get<DialogsState>();
    const auto& gate = held.gate;
    const auto& out = held.out;
    const auto message = [&] { return text_of(*window.window, "quit_prompt_host", "message"); };

    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    EXPECT_TRUE(test_support::spin_until([&] {
        return message() == "2 of 6 exported, 2 couldn't be (b.jpg, c.jpg). The photo being exported now is finished "
                            "first; 1 more isn't exported.";
    })) << message();
    save_shot(*window.window, "quit_question_export_failures.png");

    tests::click(*window.window, tests::item_below(tests::item_named(*window.window, "quit_prompt_host"), "confirm_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.quit_prompt_visible(); }));
    gate->allow(6);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }, std::chrono::seconds(120)));
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }));
    EXPECT_EQ(files_in(out), (std::set<std::string>{"a", "d", "e"}));
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));

    ASSERT_NO_FATAL_FAILURE(show_as_the_next_start(window));
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Export stopped by quitting");
    const auto said = dialogs.notice_text().toStdString();
    EXPECT_NE(said.find(": 3 exported, 2 couldn't be, 1 not reached.\n2 photos couldn't be exported:\nb.jpg: "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("\nc.jpg: "), std::string::npos) << said;
    EXPECT_TRUE(said.ends_with("\nNot reached: 1 of 6 photos wasn't exported (f.jpg).")) << said;
    save_shot(*window.window, "notice_export_failures_stopped.png");
    window.stop();
}

// Photos from two folders of a card, one name in each: the question and the next start's notice
// tell them apart by their folders, say one photo left out as one, and head the notice as the
// stop it was. Where that notice's text should be stands a FIFO: said, and left as it is.
TEST(XvfbQuitQuestion, TheNoticesOfAStoppedExportTellPhotosApartAndSayWhatCantBeRead) {
    tests::EditorWindow window;
    const auto photos = window.start_on_library(SAMPLE_PHOTO_TOOL, {"a.jpg"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const auto dcim = window.folder.path() / "media" / "CARD" / "DCIM";
    std::vector<std::filesystem::path> batch;
    for (const char* name : {"100CARD/0P001.JPG", "100CARD/0P002.JPG", "101CARD/0P001.JPG", "101CARD/0P002.JPG"}) {
        batch.push_back(dcim / name);
        std::filesystem::create_directories(batch.back().parent_path());
        const std::string command = std::string(SAMPLE_PHOTO_TOOL) + " '" + batch.back().string() + "' 600 400 >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::ofstream(batch[1], std::ios::trunc) << "not a photo";
    auto& dialogs = window.globals().get<DialogsState>();
    const auto out = window.folder.path() / "out";
    std::filesystem::create_directories(out);
    auto gate = std::make_shared<Turnstile>();
    gate->allow(2);
    const std::unique_ptr<Turnstile, void (*)(Turnstile*)> let_go(gate.get(), [](Turnstile* t) { t->allow(1000); });
    editor::batch_export::WorkerServices services;
    services.before_photo = [gate](std::size_t i) { gate->before(i); };
    editor::batch_export::start(window.cell, batch, out, services);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->waits_at(3); }, std::chrono::seconds(120)));

    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    const auto message = [&] { return text_of(*window.window, "quit_prompt_host", "message"); };
    EXPECT_TRUE(test_support::spin_until([&] {
        return message() == "1 of 4 exported, 1 couldn't be (100CARD/0P002.JPG). The photo being exported now is "
                            "finished first; 1 more isn't exported.";
    })) << message();
    save_shot(*window.window, "quit_question_names_apart.png");
    tests::click(*window.window, tests::item_below(tests::item_named(*window.window, "quit_prompt_host"), "confirm_button"));
    gate->allow(4);
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }, std::chrono::seconds(60)));
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));

    ASSERT_NO_FATAL_FAILURE(show_as_the_next_start(window));
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Export stopped by quitting");
    const auto said = dialogs.notice_text().toStdString();
    EXPECT_NE(said.find(": 2 exported, 1 couldn't be, 1 not reached.\n1 photo couldn't be exported:\n100CARD/0P002.JPG: "),
              std::string::npos)
        << said;
    EXPECT_TRUE(said.ends_with("\nNot reached: 1 of 4 photos wasn't exported (101CARD/0P002.JPG).")) << said;
    save_shot(*window.window, "notice_export_names_apart.png");

    // A FIFO where the text is kept: the start says so, and waits on nothing.
    dialogs.set_notice_visible(false);
    const auto kept = window.folder.path() / "config" / "vantrel" / std::string(editor::batch_export::kStoppedExportName);
    ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0) << std::strerror(errno);
    editor::batch_export::tell_stopped_export(*window.window);
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Kept export report can't be read");
    EXPECT_EQ(dialogs.notice_text().toStdString(),
              "What VANTReL kept in " + kept.string() +
                  " about an export at an earlier quit can't be read (not a regular file), so the photos it left out "
                  "can't be shown. It is left as it is.");
    EXPECT_TRUE(std::filesystem::is_fifo(kept));
    save_shot(*window.window, "notice_kept_export_fifo.png");
    window.stop();
}

// A batch of 1,100 photos counts as the quit question does: in the status line, the export's
// card and its question, every count grouped.
TEST(XvfbQuitQuestion, AnExportOfThousandsCountsItsPhotosGrouped) {
    tests::EditorWindow window;
    const auto photos = window.start_on_library(SAMPLE_PHOTO_TOOL, {"IMG_0001.JPG", "IMG_0002.JPG"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    auto& dialogs = window.globals().get<DialogsState>();
    std::vector<std::filesystem::path> batch;
    for (int i = 1; i <= 1100; ++i) batch.push_back(photos / fmt::format("IMG_{:04}.JPG", i));
    const auto out = window.folder.path() / "out";
    std::filesystem::create_directories(out);
    auto gate = std::make_shared<Gate>();
    const std::unique_ptr<Gate, void (*)(Gate*)> let_go(gate.get(), [](Gate* g) { g->let_go(); });
    editor::batch_export::WorkerServices services;
    services.before_photo = [gate](std::size_t i) { gate->before(i); };
    editor::batch_export::start(window.cell, batch, out, services);
    ASSERT_TRUE(test_support::spin_until([&] { return gate->at(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(test_support::spin_until([&] { return dialogs.export_progress_text() == "2 of 1,100 · IMG_0002"; }))
        << dialogs.export_progress_text().toStdString();
    EXPECT_EQ(window.window->status_text().toStdString(), "Exporting 2 of 1,100 (IMG_0002)…");
    save_shot(*window.window, "export_of_thousands_counted.png");

    ASSERT_NO_FATAL_FAILURE(close_and_wait_for_the_question(window));
    EXPECT_EQ(text_of(*window.window, "quit_prompt_host", "heading"), "Stop the export of 1,100 photos and quit?");
    EXPECT_EQ(text_of(*window.window, "quit_prompt_host", "message"),
              "1 of 1,100 exported. The photo being exported now is finished first; 1,098 more aren't exported.");
    save_shot(*window.window, "quit_question_thousands.png");
    tests::click(*window.window, tests::item_below(tests::item_named(*window.window, "quit_prompt_host"), "confirm_button"));
    gate->let_go();
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }, std::chrono::seconds(60)));
    editor::batch_export::stop_at_quit(*window.cell->borrow_mut(), std::chrono::seconds(60));
    window.window->show();
    dialogs.set_notice_visible(false);
    editor::batch_export::tell_stopped_export(*window.window);
    EXPECT_NE(dialogs.notice_text().toStdString().find(": 1,098 of 1,100 photos weren't exported (IMG_0003.JPG, "),
              std::string::npos)
        << dialogs.notice_text().toStdString();
    window.stop();
}

// A close that waits for a long save says it is saving, with what is left, for as long as it
// waits: past the 4 seconds a status text lasts, until the store answers and the window goes.
TEST(XvfbQuitQuestion, TheClosesWaitSaysItIsSavingForAsLongAsItLasts) {
    tests::EditorWindow window;
    const test_support::EnvVar data_home("XDG_DATA_HOME", (window.folder.path() / "data").string());
    const auto photos = window.start_on_library(SAMPLE_PHOTO_TOOL, {"a.jpg", "b.jpg", "c.jpg"});
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // The store thread is held, as by a long paste: what is sent meanwhile waits.
    auto gate = std::make_shared<Gate>();
    {
        const auto& store = *window.cell->borrow()->store;
        ASSERT_TRUE(vantrel_store::load_edit_then(store, photos / "a.jpg", [gate](auto) { gate->before(2); }));
        ASSERT_TRUE(test_support::spin_until([&] { return gate->at(); }));
        std::vector<std::string> rated;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) rated.push_back((photos / name).string());
        vantrel_store::catalog::Marks marks;
        marks.rating = 3;
        ASSERT_TRUE(vantrel_store::save_marks(store, rated, marks));
    }
    const std::unique_ptr<Gate, void (*)(Gate*)> let_go(gate.get(), [](Gate* g) { g->let_go(); });
    auto& state = window.globals().get<ui::globals::EditorState>();
    const std::string saying = "Saving the ratings or flags of 3 photos…";

    window.window->close();
    ASSERT_TRUE(test_support::spin_until([&] { return state.status_text().toStdString() == saying; }))
        << state.status_text().toStdString();
    save_shot(*window.window, "close_waits_saving.png");
    // Past the time a status pill shows its news, the wait still says it, counting the seconds.
    QTest::qWait(5500);
    ASSERT_TRUE(window.window->isVisible());
    EXPECT_TRUE(state.status_text().startsWith(QString::fromStdString(saying + " ("))) << state.status_text().toStdString();
    EXPECT_EQ(window.window->status_text(), state.status_text());
    QStringList shown;
    for (QQuickItem* pill : tests::items_named(window.window->contentItem(), QStringLiteral("library_status_toast")))
        if (QQuickItem* text = tests::item_below(pill, QStringLiteral("toast_text"))) shown << text->property("text").toString();
    EXPECT_EQ(shown, QStringList{state.status_text()}) << "the pill over the library";
    save_shot(*window.window, "close_waits_saving_later.png");

    gate->let_go();
    ASSERT_TRUE(test_support::spin_until([&] { return !window.window->isVisible(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(state.status_text().isEmpty()) << state.status_text().toStdString();
    window.stop();
}

// A record whose text reads as an edit of the given rating.
vantrel_store::catalog::Record rated_record(std::string fingerprint, std::int64_t at, std::uint8_t rating) {
    vantrel_core::edit::Edit edit;
    edit.rating = rating;
    return {std::move(fingerprint), "p.jpg", "/p.jpg", at, edit.to_compact_json()};
}

// What the start says about the catalog it found, one window per case, each screen saved.
TEST(XvfbQuitQuestion, TheStartSaysWhatItFoundInTheCatalog) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& catalog)> prepare;
        const char* title;
        const char* says;
    };
    namespace catalog = vantrel_store::catalog;
    const Case cases[] = {
        {"notice_recovered_read_back.png",
         [](const std::filesystem::path& folder) {
             {
                 auto c = catalog::Catalog::open(folder).value();
                 for (int i = 0; i < 4; ++i) ASSERT_TRUE(c.put(rated_record(fmt::format("a{}", i), 10 + i, 3)));
             }
             { ASSERT_TRUE(catalog::Catalog::open(folder).value().put(rated_record("journalled", 20, 4))); }
             store_test::zero_index_page(folder / "VANTReL.vrlcatalog");
             for (const auto& backup : catalog::list_backups(folder)) test_support::write_bytes(backup, "not a catalog");
         },
         "Edits restored", "with 4 edits read back from the damaged file, plus the 1 edit saved since"},
        {"notice_catalog_damage.png",
         [](const std::filesystem::path& folder) {
             {
                 auto c = catalog::Catalog::open(folder).value();
                 for (int i = 0; i < 4; ++i) ASSERT_TRUE(c.put(rated_record(fmt::format("a{}", i), 10 + i, 3)));
             }
             store_test::spoil_index_key(folder / "VANTReL.vrlcatalog", "a3", '9');
         },
         "The catalog has damage", "It stays in use, so its edits show and new ones are saved"},
        {"notice_lost_log_and_journal.png",
         [](const std::filesystem::path& folder) {
             store_test::killed_session(folder, [](catalog::Catalog& c) { ASSERT_TRUE(c.put(rated_record("a", 1, 2))); });
             std::filesystem::remove(folder / "VANTReL.vrlcatalog-wal");
             std::filesystem::remove(folder / "edits.journal");
         },
         "Edits may be missing", "were both missing"},
    };
    // A catalog on a disk that turned read-only: it can only be read.
    std::unique_ptr<SmallDisk> read_only;
    const Case read_only_case{
        "notice_read_only.png",
        [&](const std::filesystem::path& folder) {
            read_only = std::make_unique<SmallDisk>(folder.parent_path().parent_path(), "size=2m");
            ASSERT_TRUE(read_only->ok);
            { ASSERT_TRUE(catalog::Catalog::open(folder).value().put(rated_record("a", 1, 2))); }
            ASSERT_EQ(::mount("none", read_only->path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
        },
        "Edits can't be saved", "Its saved edits show; new edits are kept in memory"};
    std::vector<const Case*> all;
    for (const Case& c : cases) all.push_back(&c);
    if (::geteuid() == 0) all.push_back(&read_only_case);
    for (const Case* each : all) {
        const Case& c = *each;
        tests::EditorWindow window;
        ::setenv("XDG_DATA_HOME", (window.folder.path() / "data").c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(c.prepare(window.folder.path() / "config" / "vantrel" / "Catalog"));
        const auto photos = window.start_on_library(SAMPLE_PHOTO_TOOL, {"a.jpg", "b.jpg"});
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        auto& dialogs = window.globals().get<DialogsState>();
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); })) << c.name;
        EXPECT_EQ(dialogs.notice_title().toStdString(), c.title) << c.name;
        EXPECT_NE(dialogs.notice_text().toStdString().find(c.says), std::string::npos) << dialogs.notice_text().toStdString();
        save_shot(*window.window, c.name);
        window.stop();
        read_only.reset();
    }
}

}  // namespace
}  // namespace vantrel
