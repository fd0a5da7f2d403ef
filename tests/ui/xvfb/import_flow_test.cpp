// Under Xvfb, in process: vantrel's window with its editor on the shared device and a memory card
// made of temporary folders (a mount folder holding CARD/DCIM/100TEST). The card opens in the
// library, its panel's "Import…" opens the import dialog, "Change" picks the destination through
// a fake desktop portal on a bus of our own, and "Import" copies the real files into day folders;
// a second import finds them there, and the selected photos alone go when that scope is chosen.
#include <vulkan/vulkan.h>

#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/library/model/library.hpp"
#include "app/library/model/thumbnail_item.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "io/fixtures/containers.hpp"
#include "io/fixtures/tiff.hpp"
#include "support/special_files.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/mounted_places.hpp"
#include "ui/xvfb/own_disk.hpp"
#include "ui/xvfb/portal_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <fmt/format.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <tuple>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using tests::find_item;
using tests::keep_shot;

// A real photo (the sample landscape) with an Exif block naming the camera and the capture time.
void write_dated_photo(const fs::path& path, int width, const char* taken) {
    const fs::path plain = path.parent_path() / ("plain-" + path.filename().string());
    ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " " + plain.string() + " " + std::to_string(width) +
                           " 200 >/dev/null").c_str()), 0);
    const std::string jpeg = test_support::read_bytes(plain);
    fs::remove(plain);
    fixtures::Tiff tiff;
    const int ifd0 = tiff.add_ifd();
    tiff.ascii(ifd0, 0x010F, "FUJIFILM");
    tiff.ascii(ifd0, 0x0110, "X-T5");
    tiff.ascii(ifd0, 0x0132, taken);
    fixtures::Bytes app1;
    fixtures::jpeg_segment(app1, 0xE1, fixtures::exif_app1(tiff.build()));
    // Right after the start-of-image marker.
    test_support::write_bytes(path, jpeg.substr(0, 2) + std::string(app1.begin(), app1.end()) + jpeg.substr(2));
}

// Regular files under a folder, as paths relative to it.
std::set<std::string> files_under(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) out.insert(fs::relative(it->path(), folder).string());
    return out;
}

const auto* const bus_first = testing::AddGlobalTestEnvironment(new tests::BusFirst);

class XvfbImport : public testing::Test {
protected:
    void SetUp() override {
        portal = std::make_unique<test_support::FakePortal>();
        ASSERT_TRUE(portal->registered());
        home = root.path() / "home";
        card = root.path() / "media" / "CARD";
        fs::create_directories(home / "Pictures");
        fs::create_directories(card / "DCIM" / "100TEST");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
        const fs::path photos = card / "DCIM" / "100TEST";
        write_dated_photo(photos / "DSCF0001.JPG", 300, "2024:05:17 09:12:00");
        write_dated_photo(photos / "DSCF0002.JPG", 301, "2024:05:17 18:40:10");
        write_dated_photo(photos / "DSCF0003.JPG", 302, "2024:05:18 07:03:59");
        test_support::write_bytes(photos / "DSCF0004.MOV", "a small video");
        // The mount table names the card as a removable FAT volume.
        test_support::write_bytes(root.path() / "mounts", "/dev/sdz1 " + card.string() + " vfat rw 0 0\n");
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    QQuickItem* item(QQuickItem* scope, const char* name) {
        auto* found = find_item(scope, QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void click(QQuickItem* it) {
        ASSERT_TRUE(it);
        const QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Opens the card in the library and waits for its panel.
    void open_card() {
        editor::navigation::open_folder(cell, card, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] {
            return library_state().has_card_facts() && find_item(window->contentItem(), "card_panel");
        }, std::chrono::seconds(60))) << "the card's panel";
    }
    // The card panel's "Import…": the dialog opens.
    QQuickItem* open_dialog() {
        click(item(item(window->contentItem(), "card_panel"), "import_button"));
        EXPECT_TRUE(test_support::spin_until([&] { return dialogs().import_open(); }));
        QQuickItem* host = item(window->contentItem(), "import_host");
        EXPECT_TRUE(test_support::spin_until([&] { return find_item(host, "import_title") != nullptr; }));
        QTest::qWait(300);  // the colour fades
        return host;
    }
    // From the window's start: the card's dialog with "Group into days" on.
    void open_dialog_by_date(QQuickItem*& host) {
        ASSERT_NO_FATAL_FAILURE(start_window());
        open_card();
        host = open_dialog();
        ASSERT_TRUE(host);
        click(item(item(host, "day_option"), "option_title"));
        ASSERT_TRUE(dialogs().import_by_date());
    }
    // "Change": the portal is asked for a folder and answers with `folder`.
    // The card imported into day folders under `destination`, from the window's start: the newest
    // day's folder opens with its photo.
    void import_by_date_into(const fs::path& destination) {
        QQuickItem* host = nullptr;
        ASSERT_NO_FATAL_FAILURE(open_dialog_by_date(host));
        change_destination(host, destination);
        editor_state().set_status_text({});
        click(item(host, "import_button"));
        ASSERT_TRUE(test_support::spin_until([&] {
            return editor_state().status_text().startsWith("Imported ") && !library_state().importing();
        }, std::chrono::seconds(60))) << editor_state().status_text().toStdString();
        ASSERT_NO_FATAL_FAILURE(shows_photos_of("2024-05-18", 1));
    }
    void change_destination(QQuickItem* host, const fs::path& folder) {
        const std::size_t asked = portal->calls.size();
        click(item(host, "destination_row"));
        ASSERT_TRUE(test_support::spin_until([&] { return portal->calls.size() == asked + 1; }));
        EXPECT_EQ(portal->calls.back().title.toStdString(), "Import to folder");
        EXPECT_TRUE(portal->calls.back().options.value("directory").toBool());
        portal->respond(asked, 0, {QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(folder.string())).toEncoded())});
        // The window takes clicks again once the chooser has answered.
        ASSERT_TRUE(test_support::spin_until([&] {
            return dialogs().import_destination_path().toStdString() == folder.string() && !dialogs().chooser_open();
        }));
        EXPECT_EQ(dialogs().import_destination_name().toStdString(), folder.filename().string());
        EXPECT_TRUE(dialogs().import_open()) << "the dialog stays open meanwhile";
    }
    // "Import": the dialog goes and the copy runs to its end.
    void import_and_wait(QQuickItem* host) {
        editor_state().set_status_text({});
        click(item(host, "import_button"));
        EXPECT_FALSE(dialogs().import_open());
        // The end shows for a while on the status line.
        ASSERT_TRUE(test_support::spin_until([&] {
            return editor_state().status_text().startsWith("Imported ") && !library_state().importing();
        }, std::chrono::seconds(60))) << editor_state().status_text().toStdString() << " / "
                                      << window->status_text().toStdString() << " / "
                                      << dialogs().notice_title().toStdString();
        finished = editor_state().status_text().toStdString();
        // Said over the library, where the user is, not only on the status bar nobody sees.
        // A text longer than the pill's widest wraps: the pill's text, on one line or more.
        EXPECT_TRUE(test_support::spin_until([&] {
            QQuickItem* pill = find_item(window->contentItem(), QStringLiteral("library_status_toast"));
            return pill && pill->property("text").toString().toStdString() == finished &&
                   (find_item(pill, QStringLiteral("toast_text")) || find_item(pill, QStringLiteral("toast_wrapped_text")));
        })) << "the import's end isn't shown: " << finished;
        // Then the library shows imported photos: they span two days, and the year's folder
        // above them holds none, so the newer day's folder opens.
        ASSERT_NO_FATAL_FAILURE(shows_photos_of("2024-05-18", 1));
    }
    // The library shows the folder `name` with `count` photos in its grid.
    void shows_photos_of(const char* name, std::size_t count) {
        ASSERT_TRUE(test_support::spin_until([&] {
            return library_state().folder() == name && cell->borrow()->library->view.size() == count;
        }, std::chrono::seconds(20))) << library_state().folder().toStdString() << " with "
                                      << cell->borrow()->library->view.size() << " photos";
    }

    // The window with its editor, the import options without day folders, and the card among
    // the library's places.
    void start_window() {
        auto& s = shared();
        auto made = window::create_main_window(engine, false);
        ASSERT_TRUE(made) << made.error();
        window.reset(*made);
        settings::Settings settings;
        settings.import_options.by_date = false;
        auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
        // Alive before the editor starts: its catalog thread may hand over its start report at once.
        editor::shared::set_event_loop_alive(true);
        editor::setup(*window, gpu, std::move(settings), editor::LaunchOptions::make(std::nullopt, false), false);
        cell = editor::current_editor();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));

        // The library's places come from our mount folder and table: the card is one of them.
        tests::use_mounted_places(*cell, home, root.path() / "media", root.path() / "mounts");
        ASSERT_TRUE(test_support::spin_until([&] {
            auto e = cell->borrow();
            const auto& places = e->library->places.places;
            return std::any_of(places.begin(), places.end(),
                               [&](const library::Location& l) {
                                   std::error_code ec;
                                   return l.kind == library::kind_card && fs::equivalent(l.path, card, ec);
                               });
        }, std::chrono::seconds(20)));
    }

    ui::globals::DialogsState& dialogs() { return ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>(); }
    ui::globals::EditorState& editor_state() { return ui::globals::UiGlobals::of(engine).get<ui::globals::EditorState>(); }
    ui::globals::LibraryState& library_state() { return ui::globals::UiGlobals::of(engine).get<ui::globals::LibraryState>(); }

    test_support::TempFolder root;
    fs::path home, card;
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<editor::EditorCell> cell;
    std::unique_ptr<test_support::FakePortal> portal;
    std::string finished;  // the status text at the end of the last import
};

TEST_F(XvfbImport, ACardImportsThroughTheDialogIntoDayFolders) {
    auto& s = shared();
    ASSERT_NO_FATAL_FAILURE(start_window());

    open_card();
    QQuickItem* host = open_dialog();
    ASSERT_TRUE(host);
    // What the card holds and where it goes by default: the pictures folder.
    EXPECT_EQ(item(host, "import_title")->property("title").toString().toStdString(),
              "Import from " + dialogs().import_source_summary().toStdString());
    EXPECT_FALSE(dialogs().import_source_summary().isEmpty());
    EXPECT_EQ(dialogs().import_scope_choices()->rows(), QVariantList{"All 3 photos"});
    EXPECT_EQ(dialogs().import_videos_label().toStdString(), "Include the video");
    EXPECT_EQ(dialogs().import_destination_path().toStdString(), (home / "Pictures").string());
    EXPECT_EQ(dialogs().import_destination_name().toStdString(), "Pictures");
    EXPECT_FALSE(dialogs().import_by_date());
    keep_shot(window->grabWindow(), "import_dialog.png");

    // "Group into days" turned on and then Cancel: nothing is saved, and the dialog opened again
    // shows the saved options, not the cancelled choice.
    click(item(item(host, "day_option"), "option_title"));
    EXPECT_TRUE(dialogs().import_by_date());
    click(item(host, "cancel_button"));
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().import_open(); }));
    EXPECT_TRUE(cell->borrow()->settings.import_options.by_date == false);
    const fs::path settings_file = root.path() / "config" / "vantrel" / "settings.json";
    if (fs::exists(settings_file)) {
        EXPECT_EQ(test_support::read_bytes(settings_file).find("\"by_date\": true"), std::string::npos);
    }
    host = open_dialog();
    ASSERT_TRUE(host);
    EXPECT_FALSE(dialogs().import_by_date());
    EXPECT_FALSE(item(item(host, "day_option"), "option_switch")->property("checked").toBool());

    // "Group into days" on, another destination picked through the desktop's folder dialog.
    click(item(item(host, "day_option"), "option_title"));
    EXPECT_TRUE(dialogs().import_by_date());
    const fs::path destination = root.path() / "Imported photos";
    fs::create_directories(destination);
    change_destination(host, destination);
    QTest::qWait(300);
    keep_shot(window->grabWindow(), "import_dialog_changed.png");

    import_and_wait(host);
    EXPECT_EQ(finished.find("Imported 3 photos to " + destination.string() + " in "), 0u) << finished;
    const std::set<std::string> day_folders{"2024/2024-05-17/DSCF0001.JPG", "2024/2024-05-17/DSCF0002.JPG",
                                            "2024/2024-05-18/DSCF0003.JPG"};
    EXPECT_EQ(files_under(destination), day_folders);
    for (const char* name : {"DSCF0001.JPG", "DSCF0002.JPG"})
        EXPECT_EQ(test_support::read_bytes(destination / "2024/2024-05-17" / name), test_support::read_bytes(card / "DCIM/100TEST" / name)) << name;
    EXPECT_EQ(test_support::read_bytes(destination / "2024/2024-05-18/DSCF0003.JPG"), test_support::read_bytes(card / "DCIM/100TEST/DSCF0003.JPG"));
    // The options are written beside the copy, on a thread of their own.
    std::string saved;
    EXPECT_TRUE(test_support::spin_until([&] {
        saved = test_support::read_bytes(root.path() / "config" / "vantrel" / "settings.json");
        return saved.find("\"by_date\": true") != std::string::npos;
    })) << saved;
    EXPECT_NE(saved.find("Imported photos"), std::string::npos) << saved;
    keep_shot(window->grabWindow(), "import_done.png");

    // Again: the photos are there already and nothing new is written; the saved switch shows.
    open_card();
    host = open_dialog();
    ASSERT_TRUE(host);
    EXPECT_TRUE(dialogs().import_by_date());
    EXPECT_EQ(dialogs().import_destination_path().toStdString(), destination.string());
    import_and_wait(host);
    EXPECT_EQ(finished.find("Imported 0 photos to "), 0u) << finished;
    EXPECT_NE(finished.find("(3 already there)"), std::string::npos) << finished;
    EXPECT_EQ(files_under(destination), day_folders);

    // Two photos selected: "2 selected" imports exactly those.
    open_card();
    // Once the card's three photos are listed: the first and the third.
    ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == 3; }));
    QTest::qWait(500);
    {
        auto e = cell->borrow_mut();
        e->library->click(0, false, false);
        e->library->click(2, true, false);
        ASSERT_EQ(e->library->selected_count(), 2u);
    }
    host = open_dialog();
    ASSERT_TRUE(host);
    EXPECT_EQ(dialogs().import_scope_choices()->rows(), (QVariantList{"All 3 photos", "2 selected"}));
    click(item(item(host, "scope_choice"), "segment_1"));
    EXPECT_EQ(dialogs().import_scope(), 1);
    const fs::path second = root.path() / "Selected";
    fs::create_directories(second);
    change_destination(host, second);
    keep_shot(window->grabWindow(), "import_dialog_selected.png");
    import_and_wait(host);
    EXPECT_EQ(files_under(second),
              (std::set<std::string>{"2024/2024-05-17/DSCF0001.JPG", "2024/2024-05-18/DSCF0003.JPG"}));

    expect_no_validation_messages(s);
}

// A card whose camera folder holds, beside its photos, a link to a FIFO, a FIFO, a socket, a
// link to /dev/zero and a dangling link: the card shows its photos and each of the others as a
// photo that can't be opened, and the import copies the three photos into their days without
// waiting on any of the others.
TEST_F(XvfbImport, ACardsFifosSocketsAndBadLinksShowAsUnopenableAndAreNotWaitedOn) {
    int socket_fd = -1;
    const auto specials = test_support::make_special_files(card / "DCIM" / "100TEST", socket_fd, "DSCF9");
    ASSERT_NO_FATAL_FAILURE(start_window());
    open_card();
    const auto counted = [&](library::ThumbnailStatus status) {
        auto e = cell->borrow();
        const auto& l = *e->library;
        return static_cast<std::size_t>(std::count_if(l.thumbnail_slots.begin(), l.thumbnail_slots.end(),
                                                      [&](const auto& slot) { return library::status_of(slot) == status; }));
    };
    EXPECT_TRUE(test_support::spin_until([&] {
        return cell->borrow()->library->view.size() == 3 + specials.size() &&
               counted(library::ThumbnailStatus::Ready) == 3 && counted(library::ThumbnailStatus::Failed) == specials.size();
    }, std::chrono::seconds(30))) << cell->borrow()->library->view.size() << " photos, "
                                  << counted(library::ThumbnailStatus::Ready) << " ready, "
                                  << counted(library::ThumbnailStatus::Failed) << " failed";
    keep_shot(window->grabWindow(), "import_card_special_files.png");

    QQuickItem* host = open_dialog();
    ASSERT_TRUE(host);
    // The dialog counts the photos the grid shows; the import says which it leaves out.
    EXPECT_EQ(dialogs().import_scope_choices()->rows(), QVariantList{QString("All %1 photos").arg(3 + specials.size())});
    click(item(item(host, "day_option"), "option_title"));
    const fs::path destination = root.path() / "Imported photos";
    fs::create_directories(destination);
    change_destination(host, destination);
    import_and_wait(host);
    EXPECT_EQ(finished.find("Imported 3 photos to " + destination.string() + " in "), 0u) << finished;
    EXPECT_NE(finished.find(fmt::format("; {} left out: they can't be opened", specials.size())), std::string::npos) << finished;
    EXPECT_EQ(files_under(destination), (std::set<std::string>{"2024/2024-05-17/DSCF0001.JPG", "2024/2024-05-17/DSCF0002.JPG",
                                                               "2024/2024-05-18/DSCF0003.JPG"}));
    ::close(socket_fd);
}

// A card whose first camera folder holds, beside three photos and a video, an empty photo and ten
// special files (FIFOs, sockets, links to a FIFO, to a device and to nothing), and whose second
// folder holds a photo and five more: the panel, the sidebar's count, the grid and the import
// dialog count the same 20 photos; the import copies the four that can be copied (the empty one
// is no photo to copy) and names each of the 16 it left out with the reason.
TEST_F(XvfbImport, ThePanelTheGridAndTheImportCountTheSamePhotos) {
    const fs::path first = card / "DCIM" / "100TEST", second = card / "DCIM" / "101TEST";
    fs::create_directories(second);
    test_support::write_bytes(first / "DSCF0005.JPG", "");
    write_dated_photo(second / "DSCF0101.JPG", 304, "2024:05:17 20:00:00");
    std::vector<int> sockets(3, -1);
    std::vector<test_support::SpecialFile> specials;
    for (const auto& [folder, prefix, socket] :
         {std::tuple{first, "X", &sockets[0]}, std::tuple{first, "Y", &sockets[1]}, std::tuple{second, "Z", &sockets[2]}})
        for (auto& special : test_support::make_special_files(folder, *socket, prefix)) specials.push_back(std::move(special));
    ASSERT_EQ(specials.size(), 15u);
    const std::size_t photos = 4 + 1 + specials.size();
    std::uint64_t bytes = 0;
    for (const auto& name : {"100TEST/DSCF0001.JPG", "100TEST/DSCF0002.JPG", "100TEST/DSCF0003.JPG", "100TEST/DSCF0004.MOV",
                             "101TEST/DSCF0101.JPG"})
        bytes += fs::file_size(card / "DCIM" / name);

    ASSERT_NO_FATAL_FAILURE(start_window());
    open_card();
    EXPECT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == photos; },
                                         std::chrono::seconds(30))) << cell->borrow()->library->view.size();
    const auto contents = library_state().card_facts()->at(0).toMap().value("contents").toString().toStdString();
    EXPECT_EQ(contents, fmt::format("{} photos · 1 video · {:.1f} KB", photos, static_cast<double>(bytes) / 1000.0));
    EXPECT_EQ(item(window->contentItem(), "fact_contents")->property("value_text").toString().toStdString(), contents);
    // The card's row in the sidebar counts them too.
    EXPECT_TRUE(test_support::spin_until([&] {
        auto* rows = library_state().locations();
        for (int i = 0; i < rows->count(); ++i)
            if (rows->at(i).toMap().value("name").toString() == "CARD")
                return rows->at(i).toMap().value("count").toString() == QString::number(photos);
        return false;
    }, std::chrono::seconds(20)));
    QTest::qWait(500);
    keep_shot(window->grabWindow(), "import_card_counts.png");

    QQuickItem* host = open_dialog();
    ASSERT_TRUE(host);
    EXPECT_EQ(dialogs().import_scope_choices()->rows(), QVariantList{QString("All %1 photos").arg(photos)});
    click(item(item(host, "day_option"), "option_title"));
    const fs::path destination = root.path() / "Imported photos";
    fs::create_directories(destination);
    change_destination(host, destination);
    import_and_wait(host);
    EXPECT_EQ(finished.find("Imported 4 photos to " + destination.string() + " in "), 0u) << finished;
    EXPECT_NE(finished.find("; 16 left out: they can't be opened"), std::string::npos) << finished;
    EXPECT_EQ(files_under(destination), (std::set<std::string>{"2024/2024-05-17/DSCF0001.JPG", "2024/2024-05-17/DSCF0002.JPG",
                                                               "2024/2024-05-18/DSCF0003.JPG", "2024/2024-05-17/DSCF0101.JPG"}));
    // Each left out is named by its camera folder, with the reason; the notice lists the first
    // ten and counts the rest.
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().notice_visible(); }, std::chrono::seconds(10)));
    EXPECT_EQ(dialogs().notice_title().toStdString(), "16 photos left out");
    const std::string listed = dialogs().notice_text().toStdString();
    EXPECT_EQ(listed.find("100TEST/DSCF0005.JPG: the file is empty\n100TEST/Xdangling.jpg: not a regular file\n"), 0u)
        << listed;
    EXPECT_NE(listed.find("100TEST/Xfifo.jpg: not a regular file"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\nand 6 more"), std::string::npos) << listed;
    QTest::qWait(300);
    keep_shot(window->grabWindow(), "import_card_left_out.png");
    for (int fd : sockets) ::close(fd);
}

// Photos of two years, the oldest copied last: the import opens the newest day's folder, and the
// sidebar shows every day folder of the import opened, each with its photos' count.
TEST_F(XvfbImport, AnImportAcrossYearsShowsItsDayFoldersInTheSidebar) {
    write_dated_photo(card / "DCIM" / "100TEST" / "DSCF0005.JPG", 303, "2023:12:31 23:10:00");
    ASSERT_NO_FATAL_FAILURE(import_by_date_into(home / "Pictures"));
    const auto count_of = [&](const char* name) -> std::optional<std::string> {
        auto* rows = library_state().locations();
        for (int i = 0; i < rows->count(); ++i) {
            const QVariantMap row = rows->at(i).toMap();
            if (row.value("name").toString() == QString::fromUtf8(name)) return row.value("count").toString().toStdString();
        }
        return std::nullopt;
    };
    EXPECT_TRUE(test_support::spin_until([&] {
        return count_of("2023-12-31") == "1" && count_of("2024-05-17") == "2" && count_of("2024-05-18") == "1";
    }, std::chrono::seconds(20))) << "2023-12-31: " << count_of("2023-12-31").value_or("(no row)")
                                  << ", 2024-05-17: " << count_of("2024-05-17").value_or("(no row)");
    QTest::qWait(300);
    keep_shot(window->grabWindow(), "import_across_years.png");
}

// A home of many folders listed above the destination: the import opens its newest day folder,
// selected in the sidebar, and the list scrolls to show that row whole. It stayed where it was,
// the open folder below its foot.
TEST_F(XvfbImport, TheSidebarScrollsToTheDayFolderTheImportOpens) {
    for (int i = 1; i <= 40; ++i) fs::create_directories(home / fmt::format("Album {:02}", i));
    ASSERT_NO_FATAL_FAILURE(import_by_date_into(home / "Pictures"));

    auto* list = qobject_cast<QQuickItem*>(find_item(window->contentItem(), "list_area"));
    ASSERT_TRUE(list);
    // The list's item for a row, when it has one: it makes items only for the rows in view.
    const auto row_of = [&](const char* name) -> QQuickItem* {
        auto* content = list->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* row : content ? content->childItems() : QList<QQuickItem*>{})
            if (row->isVisible() && row->property("item").toMap().value("name").toString() == QString::fromUtf8(name))
                return row;
        return nullptr;
    };
    const auto shown_whole = [&](QQuickItem* row) {
        const QRectF r = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        return view.contains(r);
    };
    EXPECT_TRUE(test_support::spin_until([&] {
        QQuickItem* row = row_of("2024-05-18");
        return row && row->property("item").toMap().value("is_open").toBool() && shown_whole(row);
    }, std::chrono::seconds(20))) << "the open day folder's row is out of view, the list at "
                                  << list->property("contentY").toDouble();
    // The forty folders above it really push it past the list's foot.
    EXPECT_GT(list->property("contentY").toDouble(), 0);
    EXPECT_TRUE(!row_of("Album 01") || !shown_whole(row_of("Album 01")));
    QTest::qWait(300);
    keep_shot(window->grabWindow(), "import_sidebar_scrolled.png");
}

// "Import" with the settings' disk stuck (frozen): the options are written on a thread of their
// own, so the click returns and the card is copied at once; once the disk thaws, the options are
// in the settings file.
TEST_F(XvfbImport, AnImportStartsAtOnceWhileTheSettingsDiskIsStuck) {
    if (::geteuid() != 0) GTEST_SKIP() << "a disk of its own needs root";
    const fs::path config = root.path() / "config" / "vantrel";
    tests::OwnDisk disk(root.path() / "config.img", config);
    if (!disk.mounted()) GTEST_SKIP() << "no loop device to mount";
    QQuickItem* host = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_dialog_by_date(host));
    QTest::qWait(500);  // the window's own writes of the settings so far have landed

    ASSERT_TRUE(disk.freeze());
    // Should the click wait for the disk, it is let go after a while, and that is the failure.
    std::atomic<bool> clicked{false}, thawed_waiting{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !clicked.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!clicked.load()) {
            thawed_waiting = true;
            disk.thaw();
        }
    });
    editor_state().set_status_text({});
    click(item(host, "import_button"));
    clicked = true;
    watchdog.join();
    EXPECT_FALSE(thawed_waiting.load()) << "the import's click waited for the settings' disk";
    EXPECT_TRUE(test_support::spin_until([&] {
        return editor_state().status_text().startsWith("Imported ") && !library_state().importing();
    }, std::chrono::seconds(60))) << editor_state().status_text().toStdString();
    EXPECT_EQ(files_under(home / "Pictures").size(), 3u);

    disk.thaw();
    EXPECT_TRUE(test_support::spin_until([&] { return settings::Settings::load_from(config).import_options.by_date; }))
        << test_support::read_bytes(config / "settings.json");
}

}  // namespace
}  // namespace vantrel
