// Under Xvfb, in process: vantrel's window with its places taken from a mount folder and table of
// our own, holding a memory card (CARD/DCIM/100CANON, 101_FUJI). The sidebar lists the card
// under "REMOVABLE MEDIA", opened down to its camera folders with their photo counts; a click on
// a chevron folds a row and another unfolds it; a click on the card's row opens it and the card
// panel shows its facts. Cards are shown folder by folder here, not as one collection.
#include <vulkan/vulkan.h>

#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/bus_first.hpp"
#include "ui/xvfb/exif_photo.hpp"
#include "ui/xvfb/mounted_places.hpp"
#include "ui/xvfb/portal_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <QFontMetricsF>

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tests::find_item;
using tests::keep_shot;

void set_mtime(const fs::path& path, std::int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The application and its device come up before the test's engine; a bus of our own keeps the
// desktop's services out.
const auto* const bus_first = testing::AddGlobalTestEnvironment(new tests::BusFirst);

class XvfbCardSidebar : public testing::Test {
protected:
    void SetUp() override {
        home = root.path() / "home";
        card = root.path() / "media" / "CARD";
        fs::create_directories(home / "Pictures");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
        const fs::path canon = card / "DCIM" / "100CANON";
        const fs::path fuji = card / "DCIM" / "101_FUJI";
        fs::create_directories(canon);
        fs::create_directories(fuji);
        fs::create_directories(card / "DCIM" / ".trash");
        tests::write_exif_photo(canon / "IMG_0001.JPG", 300, 200, {{271, "Canon"}, {272, "Canon EOS R5"}, {305, "Firmware Version 1.8.1"}});
        tests::write_exif_photo(canon / "IMG_0002.JPG", 300, 200, {{271, "Canon"}, {272, "Canon EOS R5"}, {305, "Firmware Version 1.8.1"}});
        test_support::write_bytes(canon / "IMG_0003.CR3", std::string(4000, 'r'));
        test_support::write_bytes(canon / "MVI_0004.MOV", std::string(1000, 'v'));
        tests::write_exif_photo(fuji / "DSCF0001.JPG", 300, 200, {{271, "FUJIFILM"}, {272, "X-T5"}, {305, "Digital Camera X-T5 Ver2.00"}});
        // 28 Feb 2024 09:00 to 3 Mar 2024 12:00 UTC; the Fuji's photo is the newest.
        set_mtime(canon / "IMG_0001.JPG", 1'709'110'800);
        set_mtime(canon / "IMG_0002.JPG", 1'709'200'000);
        set_mtime(canon / "IMG_0003.CR3", 1'709'150'000);
        set_mtime(canon / "MVI_0004.MOV", 1'709'300'000);
        set_mtime(fuji / "DSCF0001.JPG", 1'709'467'200);
        // The mount table names the card as a removable FAT volume.
        test_support::write_bytes(root.path() / "mounts", "/dev/sdz1 " + card.string() + " vfat rw 0 0\n");
    }
    void TearDown() override {
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    ui::globals::LibraryState& library_state() { return ui::globals::UiGlobals::of(engine).get<ui::globals::LibraryState>(); }

    // The sidebar as text: one line per row, indented by depth, with its count.
    std::vector<std::string> sidebar() {
        std::vector<std::string> out;
        auto* rows = library_state().locations();
        for (int i = 0; i < rows->count(); ++i) {
            const auto row = rows->at(i).toMap();
            std::string line = std::string(2 * row.value("depth").toInt(), ' ') + row.value("name").toString().toStdString();
            if (!row.value("count").toString().isEmpty()) line += " " + row.value("count").toString().toStdString();
            out.push_back(line);
        }
        return out;
    }
    int row_named(const std::string& name) {
        auto* rows = library_state().locations();
        for (int i = 0; i < rows->count(); ++i)
            if (rows->at(i).toMap().value("name").toString().toStdString() == name) return i;
        return -1;
    }
    // The sidebar's drawn row for a model row in view, and an item inside it.
    QQuickItem* drawn_row(int index) {
        QQuickItem* list = find_item(window->contentItem(), "list_area");
        if (!list || index < 0) return nullptr;
        QQuickItem* found = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found), Q_ARG(int, index));
        return found;
    }
    void click(QQuickItem* it) {
        ASSERT_TRUE(it);
        const QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    bool shows(const std::vector<std::string>& expected) {
        return test_support::spin_until([&] { return sidebar() == expected; }, 30s);
    }
    std::string fact(const char* name) {
        QQuickItem* item = find_item(window->contentItem(), name);
        return item ? item->property("value_text").toString().toStdString() : "<" + std::string(name) + " not shown>";
    }

    // vantrel's window, shown, with its places taken from our mount folder and table (the next
    // tick finds the card new).
    void open_window(bool cards_as_collections) {
        auto& s = shared();
        auto made = window::create_main_window(engine, false);
        ASSERT_TRUE(made) << made.error();
        window.reset(*made);
        settings::Settings settings;
        settings.cards_as_collections = cards_as_collections;
        auto gpu = std::make_shared<irisel::GpuContext>(s.gpu.adapter, s.gpu.device, s.gpu.queue);
        // Alive before the editor starts: its catalog thread may hand over its start report at once.
        editor::shared::set_event_loop_alive(true);
        editor::setup(*window, gpu, std::move(settings), editor::LaunchOptions::make(std::nullopt, false), false);
        cell = editor::current_editor();
        window->resize(1360, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_support::stretched_ms(5000)));
        tests::use_mounted_places(*cell, home, root.path() / "media", root.path() / "mounts");
    }

    test_support::TempFolder root;
    fs::path home, card;
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<editor::EditorCell> cell;
};

TEST_F(XvfbCardSidebar, TheCardOpensDownToItsCameraFoldersAndShowsItsFacts) {
    ASSERT_NO_FATAL_FAILURE(open_window(false));
    const std::string home_name = home.filename().string();
    const std::vector<std::string> opened{"LOCAL", "/", home_name, "REMOVABLE MEDIA", "CARD", "  DCIM", "    100CANON 3",
                                          "    101_FUJI 1"};
    ASSERT_TRUE(shows(opened)) << testing::PrintToString(sidebar());
    QTest::qWait(300);
    keep_shot(window->grabWindow(), "card_sidebar_opened.png");

    // DCIM's chevron folds its camera folders away, and brings them back.
    click(find_item(drawn_row(row_named("DCIM")), "chevron_touch"));
    ASSERT_TRUE(shows({"LOCAL", "/", home_name, "REMOVABLE MEDIA", "CARD", "  DCIM"})) << testing::PrintToString(sidebar());
    keep_shot(window->grabWindow(), "card_sidebar_folded.png");
    click(find_item(drawn_row(row_named("DCIM")), "chevron_touch"));
    ASSERT_TRUE(shows(opened)) << testing::PrintToString(sidebar());

    // The card's own row opens it: the panel shows its facts.
    click(drawn_row(row_named("CARD")));
    ASSERT_TRUE(test_support::spin_until([&] {
        return library_state().has_card_facts() && find_item(window->contentItem(), "card_panel");
    }, 60s)) << "the card's panel";
    const auto facts = library_state().card_facts()->at(0).toMap();
    EXPECT_EQ(facts.value("cameras").toString().toStdString(), "FUJIFILM X-T5 · Canon EOS R5");
    const std::string contents = facts.value("contents").toString().toStdString();
    EXPECT_TRUE(contents.starts_with("4 photos · 1 RAW · 3 JPEG and others · 1 video · ")) << contents;
    EXPECT_EQ(facts.value("taken").toString().toStdString(), "28 Feb 2024 – 3 Mar 2024");
    EXPECT_EQ(facts.value("firmware").toString().toStdString(), "2.00");
    EXPECT_EQ(fact("fact_contents"), contents);
    EXPECT_EQ(fact("fact_taken"), "28 Feb 2024 – 3 Mar 2024");
    EXPECT_EQ(fact("fact_firmware"), "2.00");
    // The panel's title names the cameras that filled the card.
    EXPECT_EQ(find_item(find_item(window->contentItem(), "card_panel"), "card_title")->property("text").toString().toStdString(),
              "FUJIFILM X-T5 · Canon EOS R5");
    // The card's row is the open one now.
    ASSERT_TRUE(test_support::spin_until([&] {
        return library_state().locations()->at(row_named("CARD")).toMap().value("is_open").toBool();
    }, 20s)) << testing::PrintToString(sidebar());
    QTest::qWait(500);
    keep_shot(window->grabWindow(), "card_sidebar_facts.png");
}

// A loopback port that counts who connects to it.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~Listener() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    int connections() {
        for (int client; (client = ::accept(fd_, nullptr, nullptr)) >= 0; ++count_) ::close(client);
        return count_;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    int count_ = 0;
};

// Every item named `name` at or below `item`.
void items_named(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& out) {
    if (!item) return;
    if (item->objectName() == name) out.push_back(item);
    for (QQuickItem* child : item->childItems()) items_named(child, name, out);
}

// Drawn as plain text: the item's natural width is that of its text written out in its font.
bool shows_as_written(QQuickItem* item) {
    const QString text = item->property("text").toString();
    const QFontMetricsF metrics(item->property("font").value<QFont>());
    return item->property("textFormat").toInt() == 0 &&
           std::abs(item->implicitWidth() - metrics.horizontalAdvance(text)) < 2.0;
}

// A card's Exif fields and file names come from whoever wrote the card: a camera model holding
// tags and an image on a loopback port, and a file named like markup, show as written in the card
// panel and the grid, and nothing connects to that port.
TEST_F(XvfbCardSidebar, OutsideTextsShowAsWrittenAndFetchNothing) {
    Listener listener;
    ASSERT_GT(listener.port(), 0);
    const std::string model = "<img src=\"http://127.0.0.1:" + std::to_string(listener.port()) + "/leak.png\"><b>X</b>";
    tests::write_exif_photo(card / "DCIM" / "100CANON" / "<u>under.jpg", 300, 200, {{271, "Evil"}, {272, model}});

    ASSERT_NO_FATAL_FAILURE(open_window(true));
    ASSERT_TRUE(test_support::spin_until([&] { return row_named("CARD") >= 0 && drawn_row(row_named("CARD")); }, 30s))
        << testing::PrintToString(sidebar());
    QTest::qWait(300);
    click(drawn_row(row_named("CARD")));

    QQuickItem* caption = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        std::vector<QQuickItem*> captions;
        items_named(window->contentItem(), "caption_name", captions);
        for (QQuickItem* c : captions)
            if (c->property("text").toString() == "<u>under.jpg") caption = c;
        return caption && library_state().has_card_facts() && find_item(window->contentItem(), "card_panel");
    }, 60s)) << "the card's panel and its photos";
    QQuickItem* title = find_item(find_item(window->contentItem(), "card_panel"), "card_title");
    ASSERT_TRUE(title);
    EXPECT_NE(title->property("text").toString().toStdString().find("Evil " + model), std::string::npos)
        << title->property("text").toString().toStdString();
    EXPECT_TRUE(shows_as_written(title)) << title->implicitWidth();
    EXPECT_TRUE(shows_as_written(caption)) << caption->implicitWidth();

    // A text read as markup asks for its image as soon as it is laid out.
    test_support::spin_for(std::chrono::milliseconds(test_support::stretched_ms(1000)));
    EXPECT_EQ(listener.connections(), 0);
    keep_shot(window->grabWindow(), "card_outside_texts.png");
}

// The export card stands over the foot of the sidebar for the whole export: the locations list
// ends above it, so that the list's last row, the card's with its eject button, scrolls into view
// clear of it. It lay under the card, its eject button out of sight.
TEST_F(XvfbCardSidebar, TheExportCardLeavesTheCardsRowAndItsEjectButtonInView) {
    const fs::path album = home / "Album 01";
    for (int i = 1; i <= 40; ++i) fs::create_directories(home / fmt::format("Album {:02}", i));
    std::vector<fs::path> photos;
    for (const char* name : {"A.jpg", "B.jpg", "C.jpg", "D.jpg"}) {
        tests::write_exif_photo(album / name, 600 + int(photos.size()), 400, {{271, "FUJIFILM"}, {272, "X-T5"}});
        photos.push_back(album / name);
    }
    ASSERT_NO_FATAL_FAILURE(open_window(true));
    editor::navigation::open_folder(cell, album, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] {
        return row_named("CARD") > row_named("Album 40") && row_named("Album 40") > 0 &&
               cell->borrow()->library->view.size() == photos.size();
    }, 60s)) << testing::PrintToString(sidebar());
    ASSERT_EQ(row_named("CARD"), library_state().locations()->count() - 1) << "the card's row is the list's last";

    QQuickItem* list = find_item(window->contentItem(), "list_area");
    ASSERT_TRUE(list);
    const auto scene = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    // As far down as the list goes, as the user scrolls it.
    const auto to_the_end = [&] {
        const auto end = [&] { return std::max(0.0, list->property("contentHeight").toDouble() - list->height()); };
        EXPECT_TRUE(test_support::spin_until([&] {
            if (list->property("contentY").toDouble() != end()) list->setProperty("contentY", end());
            QTest::qWait(100);
            return list->property("contentY").toDouble() == end();
        }, 5s));
    };
    const double list_bottom = scene(list).bottom();

    // A batch export, held at its stop question so that the card stays while the test looks.
    auto& dialogs = ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>();
    const fs::path out = root.path() / "out";
    fs::create_directories(out);
    editor::batch_export::start(cell, photos, out);
    dialogs.ask_stop_export();
    ASSERT_TRUE(test_support::spin_until([&] { return find_item(window->contentItem(), "export_card") != nullptr; }, 20s));
    QQuickItem* export_card = find_item(window->contentItem(), "export_card");
    ASSERT_TRUE(test_support::spin_until([&] { return scene(list).bottom() < scene(export_card).top(); }, 5s))
        << "the list runs under the export card to " << scene(list).bottom() << ", the card's top at "
        << scene(export_card).top();
    to_the_end();
    QQuickItem* eject = find_item(drawn_row(row_named("CARD")), "eject_button");
    ASSERT_TRUE(eject) << "the card's row shows no eject button";
    EXPECT_TRUE(scene(list).contains(scene(eject))) << "the eject button is out of the list's view: list "
        << scene(list).top() << "–" << scene(list).bottom() << ", button at " << scene(eject).top() << ", offset "
        << list->property("contentY").toDouble() << " of " << list->property("contentHeight").toDouble();
    EXPECT_FALSE(scene(eject).intersects(scene(export_card))) << "the export card covers the eject button";
    keep_shot(window->grabWindow(), "card_sidebar_beside_the_export_card.png");

    // The export stopped, its card gone: the list takes the room again.
    dialogs.stop_export(0);
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.export_running(); }, 60s));
    EXPECT_TRUE(test_support::spin_until([&] { return scene(list).bottom() == list_bottom; }, 5s));
}

}  // namespace
}  // namespace vantrel
