// The file dialogs against a fake desktop portal on a private session bus, and against a fake
// zenity where no portal owns the name.
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/platform/desktop/dialogs/show.hpp"
#include "base/log.hpp"
#include "fakes.hpp"
#include "support/fake_portal.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

namespace {

namespace fs = std::filesystem;
using vantrel::platform::desktop::dialogs::dialog_open;
using platform_test::FakeTools;
using platform_test::ScopedEnv;
using test_support::TempFolder;

const vantrel::platform::Platform& desktop() { return vantrel::platform::desktop::platform(); }

// The private bus for the whole run, with the application the dialogs answer through.
class PrivateBus : public testing::Environment {
public:
    // The bus is started before the application object, so a session bus connection made from then
    // on can find it. A failed ASSERT returns from here and leaves no application behind.
    void SetUp() override {
        bus_ = std::make_unique<test_support::PrivateBus>();
        ASSERT_TRUE(bus_->ok());
        // QCoreApplication keeps a reference to argc and the pointers in args for its whole life,
        // so they are static and don't end with this function.
        static int argc = 1;
        static char name[] = "platform_dialog_tests";
        static char* args[] = {name, nullptr};
        app_ = new QCoreApplication(argc, args);
        // Set by hand because the tests mostly pump events themselves and don't run the loop with
        // exec.
        vantrel::editor::shared::set_event_loop_alive(true);
    }
    void TearDown() override { bus_.reset(); }

private:
    std::unique_ptr<test_support::PrivateBus> bus_;
    QCoreApplication* app_ = nullptr;
};

// Runs while static variables are set up, so the environment is registered before the tests start.
// googletest takes ownership of it; the variable exists only to have the call made.
const auto* const bus_environment = testing::AddGlobalTestEnvironment(new PrivateBus);

// Waits by handling events, because the answers arrive through this thread's event loop and a
// plain sleep would keep them from coming. The condition is tested before the clock, so one that
// already holds returns true at once without handling an event. False means that the time ran out.
template <class F>
bool spin_until(F done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The condition never holds, so the full time passes. It gives an unwanted call or callback the
// chance to show up before a test states that there was none.
void spin_for(int ms) {
    spin_until([] { return false; }, ms);
}

using Call = test_support::PortalCall;
using test_support::FakePortal;

// The filters option, a(sa(us)), as (name, patterns).
std::vector<std::pair<QString, QStringList>> filters(const QVariantMap& options) {
    std::vector<std::pair<QString, QStringList>> out;
    // Nested D-Bus types arrive undecoded and are read step by step. The begin and end calls must
    // follow the signature exactly: an array of structures, each with a name and an inner array of
    // (kind, pattern).
    const QDBusArgument arg = options.value("filters").value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString name;
        QStringList patterns;
        arg.beginStructure();
        arg >> name;
        arg.beginArray();
        while (!arg.atEnd()) {
            uint kind = 0;
            QString pattern;
            arg.beginStructure();
            arg >> kind >> pattern;
            arg.endStructure();
            // Kind 0 is a glob and 1 a MIME type, so a PNG glob reads "0:*.png".
            patterns << QString::number(kind) + ":" + pattern;
        }
        arg.endArray();
        arg.endStructure();
        out.emplace_back(name, patterns);
    }
    arg.endArray();
    return out;
}

QString uri(const std::string& path) { return QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded()); }

TEST(PortalDialogs, OneChooserAtATime) {
    FakePortal portal;
    std::vector<fs::path> first, second;
    desktop().pick_photos([&](fs::path p) { first.push_back(p); });
    // Asked while the first chooser is still open: it is dropped, not queued, and its callback
    // never runs.
    desktop().pick_photos([&](fs::path p) { second.push_back(p); });
    ASSERT_TRUE(spin_until([&] { return portal.calls.size() == 1; }));
    // Time for a second call to reach the portal, if one had been sent.
    spin_for(100);
    ASSERT_EQ(portal.calls.size(), 1u);
    const Call& call = portal.calls[0];
    EXPECT_EQ(call.method, "OpenFile");
    EXPECT_EQ(call.parent, "");
    EXPECT_EQ(call.title, "");
    EXPECT_FALSE(call.options.contains("directory"));
    const auto offered = filters(call.options);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].first, "Images and RAW");
    EXPECT_EQ(offered[0].second.size(), 16);
    EXPECT_EQ(offered[0].second.front(), "0:*.png");
    EXPECT_EQ(offered[1].second, (QStringList{"0:*.raf", "0:*.dng", "0:*.nef", "0:*.arw", "0:*.cr2", "0:*.cr3",
                                              "0:*.orf", "0:*.rw2", "0:*.pef"}));
    EXPECT_TRUE(dialog_open());

    // The numbers are the index of the call and the portal's response code: 0 for an answer, 1 for
    // a cancel, 2 for any other end. %20 decodes to a space and %FF to a byte that isn't valid
    // UTF-8, so the path has to be carried as bytes; a detour through QString would lose it.
    portal.respond(0, 0, {"file:///photos/a%20b/%FF.raf"});
    ASSERT_TRUE(spin_until([&] { return !first.empty(); }));
    EXPECT_EQ(first, (std::vector<fs::path>{"/photos/a b/\xff.raf"}));
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(dialog_open());

    desktop().pick_photos([](fs::path) {});
    EXPECT_TRUE(spin_until([&] { return portal.calls.size() == 2; }));
    // The open flag is shared by the whole process, so a dialog left open here would make the next
    // test's dialog be refused. The cancel closes it.
    portal.respond(1, 1);
    EXPECT_TRUE(spin_until([] { return !dialog_open(); }));
}

TEST(PortalDialogs, CancelCallsNothing) {
    FakePortal portal;
    bool called = false;
    desktop().pick_preset_file([&](fs::path) { called = true; });
    ASSERT_TRUE(spin_until([&] { return portal.calls.size() == 1; }));
    EXPECT_EQ(portal.calls[0].title, "Import preset");
    portal.respond(0, 1);
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }));
    // The flag is already clear, but a callback could still be on its way.
    spin_for(50);
    EXPECT_FALSE(called);
}

TEST(PortalDialogs, CallbackMayOpenTheNextDialog) {
    FakePortal portal;
    fs::path exported;
    // The second dialog is opened from inside the first one's callback. The flag must therefore be
    // cleared before the callback is called, or the save dialog would be refused as a second
    // chooser.
    desktop().pick_export_folder(std::nullopt, [&](fs::path folder) {
        desktop().pick_export_file("DSC0001", "png", std::nullopt, [&](fs::path file) { exported = file; });
        (void)folder;
    });
    ASSERT_TRUE(spin_until([&] { return portal.calls.size() == 1; }));
    EXPECT_EQ(portal.calls[0].title, "Export to folder");
    EXPECT_TRUE(portal.calls[0].options.value("directory").toBool());
    portal.respond(0, 0, {uri("/exports")});
    ASSERT_TRUE(spin_until([&] { return portal.calls.size() == 2; }));
    const Call& save = portal.calls[1];
    EXPECT_EQ(save.method, "SaveFile");
    EXPECT_EQ(save.title, "Export image");
    // The name and the extension are passed apart and joined with a dot.
    EXPECT_EQ(save.options.value("current_name").toString(), "DSC0001.png");
    const auto offered = filters(save.options);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].first, "PNG (16-bit)");
    EXPECT_EQ(offered[1].first, "JPEG (8-bit)");
    EXPECT_EQ(offered[2].first, "TIFF (16-bit)");
    portal.respond(1, 0, {uri("/exports/DSC0001.png")});
    ASSERT_TRUE(spin_until([&] { return !exported.empty(); }));
    EXPECT_EQ(exported, fs::path("/exports/DSC0001.png"));
}

TEST(PortalDialogs, StartingFolderGoesAsRawBytes) {
    FakePortal portal;
    desktop().pick_catalog("Import edits", fs::path("/cat\xff"), [](fs::path) {});
    ASSERT_TRUE(spin_until([&] { return portal.calls.size() == 1; }));
    EXPECT_EQ(portal.calls[0].title, "Import edits");
    // The folder travels as a byte array that ends in NUL: "/cat" is 4 bytes, 0xff the fifth, the
    // NUL the sixth. The length is given because the text would otherwise be taken to end before
    // the NUL.
    EXPECT_EQ(portal.calls[0].options.value("current_folder").toByteArray(), QByteArray("/cat\xff\0", 6));
    portal.respond(0, 2);
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }));
}

TEST(PortalDialogs, FailingPortalClearsTheFlag) {
    FakePortal portal;
    portal.mode = FakePortal::Mode::fail;
    bool called = false;
    desktop().pick_watermark_graphic([&](fs::path) { called = true; });
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }));
    // The portal was asked once, and its error ends the dialog without a second try.
    EXPECT_EQ(portal.calls.size(), 1u);
    EXPECT_FALSE(called);
}

TEST(PortalDialogs, PortalThatLeavesWithoutAnsweringClearsTheFlag) {
    FakePortal portal;
    bool called = false;
    desktop().pick_import_folder([&](fs::path) { called = true; });
    ASSERT_TRUE(spin_until([&] { return portal.calls.size() == 1; }));
    // Silence alone doesn't end the dialog; only the portal's going does, which the check on the
    // flag before leave() tells apart.
    spin_for(100);
    EXPECT_TRUE(dialog_open());
    portal.leave();
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }));
    EXPECT_FALSE(called);
}

// A portal that runs without a file chooser backend answers that the method is unknown: that is
// no chooser either, and zenity asks instead.
TEST(PortalDialogs, PortalWithoutFileChooserHandsOverToZenity) {
    FakePortal portal;
    portal.mode = FakePortal::Mode::no_file_chooser;
    TempFolder temp;
    FakeTools tools(temp.path());
    // The shell's printf turns \n into a line end after the path, as zenity prints it. The line
    // end must not become part of the path.
    tools.add("zenity", "printf '/photos/DSC_0001.JPG\\n'");
    fs::path chosen;
    desktop().pick_photos([&](fs::path p) { chosen = p; });
    ASSERT_TRUE(spin_until([&] { return !chosen.empty(); }));
    // The portal was asked first, and the one refused call led to zenity.
    EXPECT_EQ(portal.calls.size(), 1u);
    EXPECT_EQ(chosen, fs::path("/photos/DSC_0001.JPG"));
    EXPECT_FALSE(dialog_open());
}

// The request object goes away without a Response (its portal broke off): the dialog ends
// unanswered instead of refusing every later dialog of the run.
TEST(PortalDialogs, RequestThatVanishesClearsTheFlag) {
    FakePortal portal;
    bool called = false;
    desktop().pick_photo_folder([&](fs::path) { called = true; });
    ASSERT_TRUE(spin_until([&] { return portal.calls.size() == 1; }));
    // A user may browse for a long time, so a request that still exists must outlast this wait.
    spin_for(2500);
    EXPECT_TRUE(dialog_open()) << "an open request is left alone";
    portal.vanish(0);
    // 8 s in place of the usual 5, because no Response arrives and the loss has to be noticed by
    // looking at the request.
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }, 8000));
    EXPECT_FALSE(called);
    // A clear flag isn't enough: this shows that a new request really reaches the portal again.
    desktop().pick_photo_folder([](fs::path) {});
    EXPECT_TRUE(spin_until([&] { return portal.calls.size() == 2; }));
    portal.respond(1, 1);
    EXPECT_TRUE(spin_until([] { return !dialog_open(); }));
}

// Gone before the first look at it: still noticed, and the next dialog may open.
TEST(PortalDialogs, RequestThatVanishesAtOnceClearsTheFlag) {
    FakePortal portal;
    bool called = false;
    desktop().pick_photo_folder([&](fs::path) { called = true; });
    ASSERT_TRUE(spin_until([&] { return portal.calls.size() == 1; }));
    // No events are handled between the portal's record of the call and this, unlike in the test
    // above, where the request lives on for a while.
    portal.vanish(0);
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }, 8000));
    EXPECT_FALSE(called);
    desktop().pick_photo_folder([](fs::path) {});
    EXPECT_TRUE(spin_until([&] { return portal.calls.size() == 2; }));
    portal.respond(1, 1);
    EXPECT_TRUE(spin_until([] { return !dialog_open(); }));
}

TEST(ZenityDialogs, WithoutPortalZenityAsks) {
    TempFolder temp;
    FakeTools tools(temp.path());
    // No FakePortal is made in this test, so nobody owns the portal's name on the private bus.
    tools.add("zenity", "printf '/home/ann/edits 2025-03-05.vrlcatalog\\n'");
    fs::path chosen;
    desktop().save_catalog_copy("VANTReL edits 2025-03-05.vrlcatalog", [&](fs::path p) { chosen = p; });
    // Checked before any event is handled: the flag is set by the time the call returns, so a
    // second request right after it would already be refused.
    EXPECT_TRUE(dialog_open());
    ASSERT_TRUE(spin_until([&] { return !chosen.empty(); }));
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(chosen, fs::path("/home/ann/edits 2025-03-05.vrlcatalog"));
    // Compared whole, order included. The script records each argument with a NUL after it, so
    // spaces inside the title and the file name don't split them.
    EXPECT_EQ(tools.args("zenity"),
              (std::vector<std::string>{"--file-selection", "--title=Back up edits", "--save", "--confirm-overwrite",
                                        "--filename=VANTReL edits 2025-03-05.vrlcatalog",
                                        "--file-filter=VANTReL catalog | *.vrlcatalog"}));
}

// zenity that can't show a chooser (here: no display) is no answer: the program's own dialog is
// asked, and without a window for it the dialog ends with the reason in the log.
TEST(ZenityDialogs, ZenityWithoutADisplayHandsOverToQtsDialog) {
    TempFolder temp;
    FakeTools tools(temp.path());
    tools.add("zenity", "echo 'cannot open display' >&2; exit 255");
    base::log::Capture log;
    bool called = false;
    desktop().pick_photos([&](fs::path) { called = true; });
    // There is no window in this program, so the last resort fails as well, and the flag must
    // still be cleared.
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }));
    EXPECT_TRUE(tools.ran("zenity"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains("vantrel::platform::desktop::dialogs", "zenity couldn't show a dialog: exit status: 255"));
    EXPECT_TRUE(log.contains("vantrel::platform::desktop::dialogs", "Couldn't show a dialog: there is no window to show it in"));
}

// The real zenity against a display it can't open ends with the status of a cancel; it is no
// answer, and the program's own dialog is asked.
TEST(ZenityDialogs, RealZenityWithoutADisplayHandsOverToQtsDialog) {
    // A failure and not a skip, because this test is about how the real program behaves and a fake
    // can't stand in for it.
    ASSERT_EQ(std::system("command -v zenity >/dev/null"), 0) << "zenity is installed by scripts/setup";
    ScopedEnv display("DISPLAY", ":4093");
    // Wayland is taken away too, otherwise zenity could open its chooser there. GDK_BACKEND is
    // unset so that a setting from outside doesn't pick the display system.
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv backend("GDK_BACKEND", std::nullopt);
    base::log::Capture log;
    bool called = false;
    desktop().pick_photos([&](fs::path) { called = true; });
    // A real program has to start and give up first, so it gets 20 s.
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }, 20000));
    EXPECT_FALSE(called);
    // The open bracket at the end shows that more follows the status; the next check looks for
    // zenity's own words, which tell this apart from a cancel with the same status.
    EXPECT_TRUE(log.contains("vantrel::platform::desktop::dialogs", "zenity couldn't show a dialog: exit status: 1 ("));
    EXPECT_TRUE(log.contains("vantrel::platform::desktop::dialogs", "cannot open display"));
    EXPECT_TRUE(log.contains("vantrel::platform::desktop::dialogs", "Couldn't show a dialog: there is no window to show it in"));
}

// A chooser still open when the program quits goes with it.
TEST(ZenityDialogs, AnOpenZenityEndsWithTheProgram) {
    TempFolder temp;
    FakeTools tools(temp.path());
    const auto pid_file = temp / "zenity.pid";
    // $$ is the shell's process id, and exec puts sleep in the shell's place under the same id.
    // Without exec, sleep would be a child with another id and the test would watch the wrong
    // process.
    tools.add("zenity", "echo $$ > '" + pid_file.string() + "'; exec sleep 60");
    desktop().pick_photos([](fs::path) {});
    // The redirection creates the file before echo writes to it, so an existing file may still be
    // empty and stoi would throw on it.
    ASSERT_TRUE(spin_until([&] { return fs::exists(pid_file) && fs::file_size(pid_file) > 0; }));
    const pid_t pid = std::stoi(test_support::read_bytes(pid_file));
    // Signal 0 sends nothing and only tells whether the process exists.
    ASSERT_EQ(::kill(pid, 0), 0);
    // The program quits: its event loop ends.
    QTimer::singleShot(100, QCoreApplication::instance(), &QCoreApplication::quit);
    // quit acts only on a running loop, so here the loop is really run; the timer ends it after
    // 100 ms.
    QCoreApplication::exec();
    // An ended process still counts as existing until its parent has collected it. Events go on
    // being handled meanwhile, and the limit of 5 s is far below the 60 s of sleep, so the process
    // can't simply have run out.
    EXPECT_TRUE(spin_until([&] { return ::kill(pid, 0) != 0; }));
    EXPECT_TRUE(spin_until([] { return !dialog_open(); }));
}

TEST(ZenityDialogs, ZenityEndingWithoutAnswerClearsTheFlag) {
    TempFolder temp;
    FakeTools tools(temp.path());
    // Status 1 with nothing printed is how zenity reports a cancel.
    tools.add("zenity", "exit 1");
    bool called = false;
    desktop().pick_photo_folder([&](fs::path) { called = true; });
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }));
    EXPECT_TRUE(tools.ran("zenity"));
    EXPECT_FALSE(called);
    // Nor does a missing zenity keep the flag set.
    ScopedEnv path("PATH", temp.path().string() + "/nowhere");
    // PATH now holds only a folder that doesn't exist, so zenity can't be started at all. That
    // failure has to clear the flag as well, without a process whose end could be waited for.
    desktop().pick_photo_folder([&](fs::path) { called = true; });
    ASSERT_TRUE(spin_until([] { return !dialog_open(); }));
    EXPECT_FALSE(called);
}

}  // namespace

