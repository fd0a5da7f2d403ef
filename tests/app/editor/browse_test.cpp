// Browsing in a real (offscreen) main window with a real library: showing photos from the grid
// and the editor, the memory-card question, folders already open, ejecting through a stand-in
// for the desktop's eject command, the end of an import, and drops onto the window.
#include "app/editor/batch_export/batch_control.hpp"
#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/eject/eject.hpp"
#include "app/editor/importing/importing.hpp"
#include "app/editor/library_actions/library_actions.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/editor/window_events/window_events.hpp"
#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/model/library.hpp"
#include "app/library/read/read_folder.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/thumbnails.hpp"
#pragma pop_macro("slots")
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/keymap_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "io/file_types.hpp"
#include "support/special_files.hpp"
#include "support/temp_folder.hpp"
#include "window_fixture.hpp"

#include <sys/stat.h>

#include <QFocusEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QThread>
#include <QWheelEvent>

#include <cstdlib>
#include <fstream>

namespace editor_test {
namespace {

namespace fs = std::filesystem;
namespace editor = vantrel::editor;
namespace library = vantrel::library;
using test_support::TempFolder;
using vantrel::ui::globals::DialogsState;
using vantrel::ui::globals::EditorState;
using vantrel::ui::globals::LibraryState;

// A main window with a library over a temporary tree: a home folder with three photos in Trip, a
// card with two and an empty USB disk. Folder reads and ejects run on threads as in the program
// and answer through the event loop, so tests wait for them with wait_for. Work that is already
// under way is often imitated by setting the editor's fields.
class Browse : public WindowFixture {
protected:
    Browse() {
        fs::create_directories(card / "DCIM/100TEST");
        fs::create_directories(usb);
        fs::create_directories(home / "Trip");
        // One byte each: enough for a photo by its name and not an empty file, though nothing that
        // could be decoded.
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) touch(home / "Trip" / name);
        for (const char* name : {"A.JPG", "B.JPG"}) touch(card / "DCIM/100TEST" / name);
        touch(home / "notes.txt");
        // The card stands at index 1; the test of an idle card's eject removes it by that place.
        places = {{home, library::kind_home}, {card, library::kind_card}, {usb, library::kind_removable}};

        // A stand-in for the desktop's eject command: first on PATH, logs its arguments, fails
        // with a message on stderr while the "fail" file exists.
        fs::create_directories(bin);
        // The log is appended to, so a second call would show as a second line. The "fail" file is
        // looked for at each run, which lets a test switch to failing after the fixture is built.
        std::ofstream(bin / "gio") << "#!/bin/sh\necho \"$@\" >> '" << (bin / "log").native() << "'\n"
                                   << "if [ -f '" << (bin / "fail").native() << "' ]; then echo 'device is busy' >&2; exit 2; fi\n";
        // A PATH search passes over files that can't be executed.
        fs::permissions(bin / "gio", fs::perms::owner_all);
        // Copied into a string at once, because the setenv below may invalidate the pointer. The
        // destructor puts this value back.
        old_path = std::getenv("PATH");
        ::setenv("PATH", (bin.native() + ":" + old_path).c_str(), 1);

        library::LibraryServices services;
        services.start_job = [](std::function<void()> body) { editor::threads::start_job(std::move(body)); };
        // The library's results come from other threads and are handed to the UI thread, where
        // they run as editor jobs. One that arrives when the editor has no library is dropped.
        services.sink = [](library::LibraryJob job) {
            editor::shared::hand_to_ui(editor::shared::Job([job = std::move(job)](editor::Editor& e, vantrel::ui::MainWindowRoot&) {
                if (e.library) job(*e.library);
            }));
        };
        services.is_image_file = [](const fs::path& p) { return vantrel_io::is_image_file(p); };
        // Reads the vector when asked, so a test can change places and have the next refresh see
        // another list of volumes.
        services.places = [this] { return places; };
        auto thumbs = std::make_shared<library::thumbnails::Thumbnails>(library::thumbnails::RenderConfig{},
                                                                        library::thumbnails::Deliver{}, nullptr);
        // The borrow lasts to the end of the constructor; the tests take theirs afterwards.
        auto e = cell->borrow_mut();
        e->library = std::make_shared<library::Library>(
            thumbs, library::LibraryUi{&global<LibraryState>(), &global<DialogsState>(), window.get()}, std::move(services));
        // Filled in directly, because no refresh has run at this point that would take the list
        // from the service.
        e->library->places.places = places;
    }
    // The environment belongs to the whole process, so without this later tests would look for
    // commands in a deleted folder.
    ~Browse() override { ::setenv("PATH", old_path.c_str(), 1); }

    static void touch(const fs::path& path) { std::ofstream(path) << "x"; }

    // Shows a folder's listing in the library as its read would.
    void show_folder(const fs::path& folder) {
        // Read on the test's own thread and applied at once, so there is nothing to wait for
        // afterwards. The flag is true for the card alone, whose photos lie in camera folders
        // further down.
        auto listing = library::read_folder(folder, folder == card, vantrel_io::is_image_file);
        ASSERT_TRUE(listing);
        lib().apply_folder(folder, std::move(*listing), std::nullopt);
    }
    // The reference stays good after the borrow ends, as long as the cell keeps its library.
    library::Library& lib() { return *cell->borrow()->library; }
    // Lets a test set fields without keeping a mutable borrow open across calls into the code
    // under test, which borrow the same cell themselves.
    editor::Editor& ed() { return const_cast<editor::Editor&>(*cell->borrow()); }

    // Runs the event loop until the condition holds (the eject and read threads answer through it).
    template <class Pred>
    bool wait_for(Pred pred) {
        // The condition is tried again each round, so it must be free of side effects. With the
        // pauses of 2 ms alone, 4000 rounds last at least 8 seconds before a wait gives up; events
        // are handled on this thread meanwhile, without which no answer would arrive.
        for (int i = 0; i < 4000 && !pred(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        return pred();
    }
    // A log that doesn't exist gives an empty text, which the tests take to mean that the command
    // wasn't run.
    std::string gio_log() const {
        std::ifstream in(bin / "log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string status() const { return window->status_text().toStdString(); }

    // Declared before the paths, which are built from it.
    TempFolder root;
    fs::path home = root / "home", card = root / "media/CARD", usb = root / "media/USB", bin = root / "bin";
    std::vector<library::Location> places;
    std::string old_path;
};

TEST_F(Browse, ShowingPhotosFromTheGridAndFromTheEditor) {
    show_folder(home / "Trip");
    ASSERT_EQ(lib().view.size(), 3u);
    // The index counts in the library's view, where b.jpg is the second of three. The load
    // generation goes up with a decode that is started, so the checks below use it to tell a new
    // load from none.
    editor::navigation::show_photo_at(cell, 1);
    EXPECT_TRUE(window->editor_showing());
    EXPECT_EQ(ed().file, home / "Trip/b.jpg");
    EXPECT_EQ(ed().load_generation, 1u);
    EXPECT_TRUE(ed().return_to_library);

    // The open photo from the editor at the same place: nothing at all.
    window->set_photo_state(3);
    ed().view_changed = false;
    editor::navigation::show_photo_at(cell, 1);
    EXPECT_EQ(ed().load_generation, 1u);
    EXPECT_FALSE(ed().view_changed);

    // The open photo from the grid: the editor shows it again without decoding.
    window->set_editor_showing(false);
    editor::navigation::show_photo_at(cell, 1);
    EXPECT_TRUE(window->editor_showing());
    // Still 1: the same file was shown again without another load, and view_changed alone asks for
    // a redraw.
    EXPECT_EQ(ed().load_generation, 1u);
    EXPECT_TRUE(ed().view_changed);

    // Stepping past the start clamps; a photo whose thumbnail failed waits for its decode.
    window->set_editor_showing(false);
    // Without a thumbnail there is nothing to show in the editor yet. The switch is put off:
    // enter_editor is set and the library stays in front until the decode is done.
    lib().thumbnail_slots[0].failed = true;
    // Five before the start is held at index 0, which is a.jpg.
    editor::navigation::show_photo_at(cell, -5);
    EXPECT_FALSE(window->editor_showing());
    EXPECT_EQ(ed().file, home / "Trip/a.jpg");
    EXPECT_TRUE(ed().enter_editor);
    EXPECT_TRUE(ed().return_to_library);

    editor::navigation::back_to_library(cell);
    EXPECT_FALSE(window->editor_showing());
}

TEST_F(Browse, TheOpenFolderIsNotReadAgainButAHiddenPhotoRereadsIt) {
    show_folder(home / "Trip");
    window->set_editor_showing(true);
    // The trailing separator makes this path unequal to the one the library holds, though both
    // name one folder; it must still count as open already. Nothing is being read afterwards, so
    // the listing in hand was used.
    editor::navigation::open_folder(cell, home / "Trip/", home / "Trip/c.jpg");
    EXPECT_FALSE(window->editor_showing());
    EXPECT_FALSE(global<LibraryState>().reading_folder());

    // Hidden by the search: its folder is read again with the photo to select.
    lib().options.search = "zzz";
    // Three photos stay loaded while the view is empty, so b.jpg has no index to be shown by.
    lib().rebuild_view(std::nullopt);
    ASSERT_TRUE(lib().view.empty());
    // The photo opens at once by its path, and the read goes on behind it on a thread.
    editor::navigation::go_to_photo(cell, home / "Trip/b.jpg");
    EXPECT_TRUE(global<LibraryState>().reading_folder());
    EXPECT_TRUE(window->editor_showing());
    EXPECT_EQ(ed().file, home / "Trip/b.jpg");
    // Its result arrives through the event loop; the selection checked next is made when it is
    // applied.
    ASSERT_TRUE(wait_for([&] { return !global<LibraryState>().reading_folder(); }));
    EXPECT_EQ(lib().current_path(), home / "Trip/b.jpg");
}

// A FIFO, a file, a socket, a link to a device or to nothing, or a path that isn't there, picked
// as the folder of photos or reached another way (a sidebar row, a path handed over), is said
// once, as what it is: the library keeps the folder it shows, and no later look at the path calls
// it gone.
TEST_F(Browse, ANonFolderPickedAsTheFolderIsSaidOnceAndTheLibraryStays) {
    show_folder(home / "Trip");
    // Opening this to look at it could block for good, as no one writes to it.
    ASSERT_EQ(::mkfifo((home / "fifo.jpg").c_str(), 0600), 0);
    int socket_fd = -1;
    // The prefix keeps the new names apart from the fifo.jpg just made in the same folder.
    const auto specials = test_support::make_special_files(home, socket_fd, "picked-");
    std::vector<std::pair<fs::path, std::string>> cases{{home / "fifo.jpg", " isn't a folder"}, {home / "notes.txt", " isn't a folder"}};
    // A link to nothing is among these and is still called no folder, since the link itself is
    // there. The system's own error text is kept for the path at which nothing exists.
    for (const auto& special : specials) cases.emplace_back(special.path, " isn't a folder");
    cases.emplace_back(home / "gone", ": No such file or directory (os error 2)");
    // What must hold after each attempt: no read under way, and the same folder with its three
    // photos, still marked as present.
    const auto stays = [&](const std::string& what) {
        EXPECT_FALSE(global<LibraryState>().reading_folder()) << what;
        EXPECT_EQ(lib().folder, home / "Trip") << what;
        EXPECT_EQ(lib().view.size(), 3u) << what;
        EXPECT_TRUE(global<LibraryState>().folder_present()) << what;
    };
    using Open = void (*)(const std::shared_ptr<editor::EditorCell>&, const fs::path&);
    // Lambdas without captures turn into plain function pointers, so both ways fit one table
    // although their functions take different arguments.
    const std::pair<const char*, Open> ways[] = {
        {"picked", [](const auto& c, const fs::path& p) { editor::navigation::open_picked_folder(c, p); }},
        {"a sidebar row", [](const auto& c, const fs::path& p) { editor::navigation::open_folder(c, p, std::nullopt); }},
    };
    for (const auto& [way, open] : ways)
        for (const auto& [picked, said] : cases) {
            const std::string what = std::string(way) + ": " + picked.filename().string();
            // Emptied before each attempt; the words left by the one before would otherwise pass
            // the checks even if nothing was said.
            global<DialogsState>().set_notice_title({});
            global<DialogsState>().set_notice_text({});
            open(cell, picked);
            // Checked without a turn of the event loop, so the refusal has to come within the call
            // itself.
            EXPECT_EQ(global<DialogsState>().notice_title().toStdString(), "Couldn't open the folder") << what;
            EXPECT_EQ(global<DialogsState>().notice_text().toStdString(), picked.string() + said) << what;
            stays(what);
            // Later looks at the open folder find it there.
            lib().start_watch();
            // The watch looks at the open folder on a thread. It must find Trip, not the refused
            // path, and so must not mark the folder as gone.
            EXPECT_TRUE(wait_for([&] { return !lib().watch_under_way; })) << what;
            stays(what + ", looked at again");
        }
    // Handed over by a later start or dropped: said on the status line, the library as it was.
    for (const auto& [picked, said] : cases) {
        // Links are followed here, so those to a device, a FIFO or nothing stay in; notes.txt is
        // the one skipped.
        if (fs::is_regular_file(picked)) continue;  // a photo to open
        window->set_status_text({});
        editor::navigation::open_handed_path(picked);
        // Just the beginning is compared, because the reason after it differs from path to path.
        EXPECT_TRUE(global<EditorState>().status_text().startsWith(
            QString::fromStdString("Can't open " + picked.filename().string() + ": ")))
            << global<EditorState>().status_text().toStdString();
        stays("handed: " + picked.filename().string());
    }
    ::close(socket_fd);
    // A folder picked opens as before.
    editor::navigation::open_picked_folder(cell, card);
    // A real folder is accepted and read on a thread, so this one needs a wait where the refusals
    // didn't.
    ASSERT_TRUE(wait_for([&] { return !global<LibraryState>().reading_folder(); }));
    EXPECT_EQ(lib().folder, card);
}

TEST_F(Browse, APhotoOnACardAsksOnceOpenAnywayAllowsTheCard) {
    show_folder(card);
    ASSERT_EQ(lib().view.size(), 2u);
    // The question holds the opening back: the photo and its card wait in card_edit_request, and
    // the editor has no file yet.
    editor::navigation::show_photo_at(cell, 0);
    EXPECT_TRUE(global<DialogsState>().card_edit_prompt_visible());
    EXPECT_FALSE(ed().file);
    ASSERT_TRUE(ed().card_edit_request);
    EXPECT_EQ(ed().card_edit_request->card, card);

    // Yes allows the whole card, not the one photo, and then goes on with the photo that waited.
    editor::navigation::answer_card_edit(cell, true);
    EXPECT_FALSE(global<DialogsState>().card_edit_prompt_visible());
    EXPECT_EQ(ed().file, card / "DCIM/100TEST/A.JPG");
    EXPECT_TRUE(window->editor_showing());

    // Later photos of that card open without asking.
    window->set_editor_showing(false);
    editor::navigation::show_photo_at(cell, 1);
    EXPECT_FALSE(global<DialogsState>().card_edit_prompt_visible());
    EXPECT_EQ(ed().file, card / "DCIM/100TEST/B.JPG");

    // Declining keeps everything as it was.
    ed().cards_allowed.clear();
    window->set_editor_showing(false);
    // The allowed cards were cleared just above, so this asks again.
    editor::navigation::show_photo_at(cell, 0);
    // No drops the request: the file from before stays open in the editor and the library stays in
    // front.
    editor::navigation::answer_card_edit(cell, false);
    EXPECT_EQ(ed().file, card / "DCIM/100TEST/B.JPG");
    EXPECT_FALSE(window->editor_showing());
    EXPECT_FALSE(ed().card_edit_request);
}

TEST_F(Browse, EjectingAnIdleCardNeedsNoPromptAndEmptiesItsFolder) {
    show_folder(card);
    // The fixture leaves this service unset. Here the eject has to rebuild the sidebar's rows, so
    // it gets the real refresh.
    lib().services().refresh_locations = [](library::Library& l) { library::locations::refresh_locations(l); };
    // Builds the rows a first time, as there are none before it.
    library::locations::refresh_locations(lib());
    // Looks the row up afresh on each call, since a refresh may replace the rows or move the card
    // to another place.
    const auto card_row = [&]() -> std::optional<QVariantMap> {
        const auto* rows = global<LibraryState>().locations();
        for (int i = 0; i < rows->count(); ++i)
            if (rows->at(i).toMap().value("name").toString() == "CARD") return rows->at(i).toMap();
        return std::nullopt;
    };
    ASSERT_TRUE(card_row());
    EXPECT_FALSE(card_row()->value("ejecting").toBool());
    // A card that nothing uses is ejected without a question, unlike the USB disk of the next
    // test.
    editor::eject::request_eject(cell, card);
    // The card's row turns to a spinner; once the volume has gone from the system's list, the row goes.
    ASSERT_TRUE(card_row());
    EXPECT_TRUE(card_row()->value("ejecting").toBool());
    // In time although the command may be done already: its result is applied through the event
    // loop, which doesn't turn before wait_for.
    places.erase(places.begin() + 1);
    EXPECT_FALSE(global<DialogsState>().eject_prompt_visible());
    EXPECT_EQ(status(), "Ejecting CARD…");
    // The state is 1 while the volume is being ejected, 2 once it can be removed, and back to 0
    // when the eject fails.
    EXPECT_EQ(global<LibraryState>().eject_state(), 1);
    EXPECT_EQ(global<LibraryState>().eject_name(), "CARD");
    ASSERT_TRUE(wait_for([&] { return status() == "CARD can be removed"; })) << status();
    // Also as the message that shows in either view, not only on the status line.
    EXPECT_EQ(global<EditorState>().status_text().toStdString(), "CARD can be removed");
    // The whole log is compared, so this also shows that the command ran once and got the path as
    // one argument.
    EXPECT_EQ(gio_log(), "mount --eject " + card.native() + "\n");
    EXPECT_EQ(global<LibraryState>().eject_state(), 2);
    // The folder lay on the volume, so it is marked as gone and its photos are taken out of the
    // library.
    EXPECT_FALSE(global<LibraryState>().folder_present());
    EXPECT_TRUE(lib().photos.empty());
    EXPECT_FALSE(lib().ejecting_volume);
    EXPECT_FALSE(card_row());
    // The folder of a gone volume is not read again.
    lib().start_watch();
    EXPECT_FALSE(lib().watch_under_way);
}

TEST_F(Browse, AUsbDiskAsksAndNoChangesNothing) {
    // Unlike a card, a removable disk is asked about even when nothing in the program uses it.
    editor::eject::request_eject(cell, usb);
    EXPECT_TRUE(global<DialogsState>().eject_prompt_visible());
    EXPECT_EQ(global<DialogsState>().eject_title(), "Eject USB?");
    EXPECT_TRUE(global<DialogsState>().eject_message().startsWith("Make sure nothing else is using USB:"));
    editor::eject::answer_eject(cell, false);
    EXPECT_FALSE(global<DialogsState>().eject_prompt_visible());
    EXPECT_FALSE(ed().eject_pending);
    // Gives an eject that was wrongly started some turns to show itself before the log is looked
    // at.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(gio_log(), "");
}

TEST_F(Browse, EjectDuringAnImportStopsItAndEjectsWhenItHasEnded) {
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // The flag and the source are all the eject looks at, so no import has to run. The test keeps
    // the other end of the flag to see it raised.
    ed().import_job = stop;
    ed().import_source = card;
    editor::eject::request_eject(cell, card);
    ASSERT_TRUE(global<DialogsState>().eject_prompt_visible());
    EXPECT_EQ(global<DialogsState>().eject_message(),
              "CARD is in use:\n· photos are being imported from it\n\nEjecting it ends that first.");
    // Yes raises the import's stop flag and leaves the card in eject_after_stop. The command isn't
    // started while a copy may still be writing.
    editor::eject::answer_eject(cell, true);
    EXPECT_TRUE(stop->load());
    EXPECT_EQ(status(), "Stopping what uses CARD before ejecting it…");
    EXPECT_EQ(ed().eject_after_stop, card);

    // The import hands back: stopped, nothing opened, then the eject that waited.
    editor::importing::ImportOutcome outcome{home, editor::importing::Imported{{home / "A.JPG"}, 1, 0, {}, true}, {}};
    // Ending the import is what starts the eject that waited, and it clears both fields. Although
    // the outcome names a copied file, a stopped import opens no folder, so no read is under way
    // at the end.
    editor::importing::finish(ed(), *window, outcome);
    EXPECT_FALSE(ed().import_job);
    EXPECT_FALSE(ed().eject_after_stop);
    ASSERT_TRUE(wait_for([&] { return status() == "CARD can be removed"; })) << status();
    EXPECT_FALSE(global<LibraryState>().reading_folder());
}

// The question waits for its answer while what it names goes on: an export or an import that
// ends meanwhile leaves its reasons, and the answer then ejects at once.
TEST_F(Browse, TheEjectQuestionFollowsTheWorkThatUsesTheCard) {
    const std::string exporting = "photos are being exported from or to it";
    const std::string importing = "photos are being imported from it";
    // Builds the text the prompt should show, in the same form the rules test checks by its
    // letters.
    const auto in_use = [](const std::vector<std::string>& reasons) {
        std::string lines;
        for (const auto& r : reasons) lines += "\n· " + r;
        return "CARD is in use:" + lines + "\n\nEjecting it ends that first.";
    };
    const std::string idle = "Make sure nothing else is using CARD: other apps, or copies still being written. "
                             "Ejecting it while it's in use can lose data.";
    const auto message = [&] { return global<DialogsState>().eject_message().toStdString(); };
    // Ends the batch the way its thread would: with an outcome handed to finish, which also brings
    // an open question up to date.
    const auto end_export = [&] {
        editor::batch_export::BatchOutcome outcome;
        outcome.kind = editor::batch_export::BatchOutcome::Kind::Completed;
        outcome.destination = card;
        editor::batch_export::finish(ed(), *window, outcome);
    };
    // A stopped import that copied nothing, so it has no folder to open and the question is all
    // that changes.
    const auto end_import = [&] {
        editor::importing::finish(ed(), *window, {home, editor::importing::Imported{{}, 0, 0, {}, true}, {}});
    };
    struct Case {
        const char* name;
        bool exports, imports;
        std::vector<std::string> first_ends;  // the reasons left once the first of them has ended
    };
    // The third case is the one where a reason is left after the first work has ended; in the
    // others the list is empty and the general warning takes its place.
    for (const Case& c : {Case{"an export to the card", true, false, {}}, Case{"an import from the card", false, true, {}},
                          Case{"both, the export ending first", true, true, {importing}}}) {
        SCOPED_TRACE(c.name);
        if (c.exports) {
            // One photo from home and one path on the card: the second is what makes the export a
            // use of the card.
            ed().batch_export = std::make_shared<editor::batch_export::BatchControl>();
            ed().batch_photos = {home / "Trip/a.jpg", card / "DCIM"};
        }
        if (c.imports) {
            ed().import_job = std::make_shared<std::atomic<bool>>(false);
            ed().import_source = card;
        }
        editor::eject::request_eject(cell, card);
        ASSERT_TRUE(global<DialogsState>().eject_prompt_visible());
        std::vector<std::string> all;
        // The import goes first because the prompt lists it before the export.
        if (c.imports) all.push_back(importing);
        if (c.exports) all.push_back(exporting);
        EXPECT_EQ(message(), in_use(all));

        // With both under way the export ends first, as the case's name says.
        c.exports ? end_export() : end_import();
        EXPECT_TRUE(global<DialogsState>().eject_prompt_visible());
        // The question stays open although a card in this state would no longer be asked about; it
        // is still the user's to answer.
        EXPECT_EQ(message(), c.first_ends.empty() ? idle : in_use(c.first_ends));
        if (c.exports && c.imports) {
            end_import();
            EXPECT_EQ(message(), idle);
        }
        // Nothing left to stop: the answer ejects at once.
        editor::eject::answer_eject(cell, true);
        EXPECT_FALSE(ed().eject_after_stop);
        ASSERT_TRUE(wait_for([&] { return status() == "CARD can be removed"; })) << status();
        // Emptied for the next round, whose wait would otherwise be met at once by this message.
        window->set_status_text({});
    }
}

TEST_F(Browse, AFailedEjectSaysWhyAndKeepsTheFolder) {
    touch(bin / "fail");
    show_folder(card);
    editor::eject::request_eject(cell, card);
    // The title is empty until the failure arrives, so its first text ends the wait.
    ASSERT_TRUE(wait_for([&] { return !global<DialogsState>().notice_title().isEmpty(); }));
    EXPECT_EQ(global<DialogsState>().notice_title(), "Couldn't eject CARD");
    EXPECT_EQ(global<DialogsState>().notice_text(), "Another program is still using CARD: close it, then eject CARD again.");
    // The eject is over: the state is back to 0, the "Ejecting" text is gone and the card's two
    // photos are still listed, so it can be tried again.
    EXPECT_EQ(global<LibraryState>().eject_state(), 0);
    EXPECT_EQ(lib().photos.size(), 2u);
    EXPECT_EQ(status(), "");
}

// Photos of two days open the newer day's folder: the year's above them holds none of them.
TEST_F(Browse, FinishedImportOpensTheNewestDayFolderUnlessEditing) {
    // The folders have to exist, as the library reads the one it opens; the photos named in the
    // outcome don't.
    fs::create_directories(home / "Pictures/2024/2024-05-01");
    fs::create_directories(home / "Pictures/2024/2024-05-02");
    // In order: the files, one copied, one there already, one failure, not stopped, and the newest
    // day. The newer photo comes first, so its place in the list isn't what decides.
    editor::importing::Imported done{{home / "Pictures/2024/2024-05-02/B.JPG", home / "Pictures/2024/2024-05-01/A.JPG"},
                                     1,
                                     1,
                                     {"C.JPG: gone"},
                                     false,
                                     home / "Pictures/2024/2024-05-02"};
    // As the import thread leaves them for the end.
    done.shown_folder = editor::importing::folder_to_show(done);
    // Both files lie under 2024, so there is a common folder; with an empty list there would be
    // none to dereference.
    done.opened_folders = editor::importing::folders_down_to(done.files, *editor::importing::common_folder(done.files));
    // The finish takes the two folder fields as they were set above, then reports: the counts on
    // the status line, the failure in a notice.
    editor::importing::finish(ed(), *window, {home / "Pictures", done, std::chrono::seconds(2)});
    EXPECT_EQ(status(), "Imported 1 photo to " + (home / "Pictures").native() + " in 2 s (1 already there)");
    EXPECT_EQ(global<DialogsState>().notice_title(), "1 photo couldn't be imported");
    EXPECT_EQ(global<DialogsState>().notice_text(), "C.JPG: gone");
    ASSERT_TRUE(wait_for([&] { return lib().folder.has_value(); }));
    EXPECT_EQ(lib().folder, home / "Pictures/2024/2024-05-02");

    // With the editor in front, an import that ends must not pull the user back to the library or
    // open another folder.
    window->set_editor_showing(true);
    editor::importing::finish(ed(), *window, {home / "x", done, {}});
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(lib().folder, home / "Pictures/2024/2024-05-02");
}

TEST_F(Browse, DropsOpenFoldersAndReportOtherFiles) {
    editor::window_events::install(*window);
    // Qt sends a drop after an enter event that was accepted, so both are sent in that order. The
    // events don't own the mime data, which has to live until the second has been handled and is
    // then deleted here.
    const auto drop = [&](std::vector<fs::path> paths) {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const auto& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p.native())));
        mime->setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &dropped);
        delete mime;
    };
    drop({home / "notes.txt"});
    // The drop is answered after the event returns, so the text needs a wait.
    ASSERT_TRUE(wait_for([&] { return !global<EditorState>().status_text().isEmpty(); }));
    EXPECT_EQ(global<EditorState>().status_text(), "Can't open notes.txt: not a photo");
    EXPECT_FALSE(lib().folder);

    // One drop with many files: the first is opened.
    drop({home / "Trip", home / "notes.txt", usb});
    ASSERT_TRUE(wait_for([&] { return lib().folder.has_value(); }));
    EXPECT_EQ(lib().folder, home / "Trip");

    // A distance in pixels (0, 12) with no angle is what a touchpad sends; a wheel with notches
    // reports an angle. This is how precise scrolling is told apart.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(0, 12), QPoint(0, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &wheel);
    EXPECT_TRUE(global<EditorState>().precise_scrolling());
    EXPECT_FALSE(global<EditorState>().prefer_pan()) << "a touchpad's turn changes no preference";
}

TEST_F(Browse, TheWindowsStateReachesTheFrameAndTheTitleBar) {
    editor::window_events::install(*window);
    auto& keymap = global<vantrel::ui::globals::KeymapState>();
    EXPECT_EQ(keymap.window_radius(), 10);
    // The state is set first because the handler reads it when the resize arrives. The event is
    // sent directly, without waiting for the offscreen platform to send one, and keeps the size so
    // that the state is all that changes.
    const auto resized_as = [&](Qt::WindowStates states) {
        window->setWindowStates(states);
        QResizeEvent resized(QSize(800, 600), QSize(800, 600));
        QCoreApplication::sendEvent(window.get(), &resized);
    };
    resized_as(Qt::WindowMaximized);
    // A window that fills the screen has no rounded corners; restored, it gets its 10 back.
    EXPECT_EQ(keymap.window_radius(), 0);
    EXPECT_TRUE(window->window_maximized());
    resized_as(Qt::WindowFullScreen);
    EXPECT_EQ(keymap.window_radius(), 0);
    EXPECT_TRUE(window->window_full_screen());
    EXPECT_FALSE(window->window_maximized());
    // Restored: the margin comes back with the resize that follows.
    resized_as(Qt::WindowNoState);
    EXPECT_EQ(keymap.window_radius(), 10);
    EXPECT_FALSE(window->window_full_screen());

    // Losing and gaining the focus is sent straight to the window, whose active state follows at
    // once.
    QFocusEvent lost(QEvent::FocusOut);
    QCoreApplication::sendEvent(window.get(), &lost);
    EXPECT_FALSE(window->window_active());
    QFocusEvent gained(QEvent::FocusIn);
    QCoreApplication::sendEvent(window.get(), &gained);
    EXPECT_TRUE(window->window_active());
}

TEST_F(Browse, TheLibraryScreensHandlers) {
    namespace actions = editor::library_actions;
    const editor::callbacks::Wiring wiring{vantrel::ui::globals::UiGlobals::of(*window), *window, cell};
    // Just the five handlers this test uses are installed, through the same wiring as in the
    // program.
    for (auto install : {actions::install_show_editor, actions::install_step_photo, actions::install_toggle_location,
                         actions::install_open_location, actions::install_eject_location})
        install(wiring);
    auto& state = global<LibraryState>();

    // An empty view: the editor button does nothing.
    window->show_editor(true);
    EXPECT_FALSE(window->editor_showing());

    show_folder(home / "Trip");
    // The folder's listing may have selected a photo; the next two steps need none.
    lib().current.reset();
    state.step_in_editor(1);  // no current photo: nothing
    EXPECT_FALSE(ed().file);
    window->show_editor(true);  // no current photo: the first
    EXPECT_EQ(ed().file, home / "Trip/a.jpg");
    // One before the first stays at index 0.
    state.step_in_editor(-1);  // clamped to the first
    EXPECT_EQ(lib().current, 0u);
    // From index 0 two on, which is the last of the three photos.
    state.step_in_editor(2);
    EXPECT_EQ(ed().file, home / "Trip/c.jpg");
    window->show_editor(false);
    EXPECT_FALSE(window->editor_showing());

    // Rows of the sidebar: a header without a path, then the card.
    lib().location_paths = {std::nullopt, card, usb};
    // Kept to compare with after the second toggle, which must undo the first exactly.
    const auto expanded = lib().places.expanded_paths;
    state.toggle_location(1);
    EXPECT_TRUE(lib().places.expanded_paths.contains(card));
    // Expanding or collapsing counts the folder again.
    EXPECT_TRUE(lib().places.rescan_paths.contains(card));
    // Emptied so that the next check shows what collapsing adds and not what expanding left.
    lib().places.rescan_paths.clear();
    state.toggle_location(1);
    EXPECT_EQ(lib().places.expanded_paths, expanded);
    EXPECT_TRUE(lib().places.rescan_paths.contains(card));
    // Row 0 is a header without a path and row 7 lies past the three rows; both are ignored.
    state.toggle_location(0);
    state.toggle_location(7);
    EXPECT_EQ(lib().places.expanded_paths, expanded);

    state.eject_card(2);  // a removable disk: asked first
    EXPECT_TRUE(global<DialogsState>().eject_prompt_visible());
    EXPECT_EQ(ed().eject_pending, usb);
    state.eject_card(-3);  // counts as row 0, which has no path
    EXPECT_EQ(ed().eject_pending, usb);

    // Checked without a turn of the event loop, so the folder must be set within the call.
    state.open_folder(1);
    EXPECT_EQ(lib().folder, card);
}

TEST_F(Browse, AnImportFromTheOpenCardCopiesAndOpensTheFolder) {
    // The pointer may not survive the setenv below, so the value is copied; the pointer is used
    // later just to tell unset from set.
    const char* config_before = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = config_before ? config_before : "";
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);  // the settings are saved at the start
    show_folder(card);
    // The import takes its source from here; with this empty, start does nothing, as the next test
    // shows.
    lib().card = std::pair{card, library::CardInfo{}};
    ed().settings.import_options.folder = home / "Pictures";
    // The dialog's switch, not the stored option, is what counts at the start: it is copied into
    // the settings, checked below as by_date.
    global<DialogsState>().set_import_by_date(false);
    global<DialogsState>().set_import_open(true);
    editor::importing::start(ed(), *window);
    // True as soon as start returns, with the dialog closed and the copying left to a thread.
    EXPECT_TRUE(global<LibraryState>().importing());
    EXPECT_FALSE(global<DialogsState>().import_open());
    EXPECT_EQ(ed().import_source, card);
    EXPECT_FALSE(ed().settings.import_options.by_date);
    // The flag falls when the outcome has been taken over on this thread, so the files are in
    // place by then.
    ASSERT_TRUE(wait_for([&] { return !global<LibraryState>().importing(); })) << status();
    // The status line moves on to the opened folder; the timed status keeps the message.
    const auto said = global<EditorState>().status_text().toStdString();
    EXPECT_TRUE(said.starts_with("Imported 2 photos to " + (home / "Pictures").native() + " in ")) << said;
    EXPECT_TRUE(fs::exists(home / "Pictures/A.JPG"));
    EXPECT_TRUE(fs::exists(home / "Pictures/B.JPG"));
    EXPECT_FALSE(ed().import_job);
    EXPECT_TRUE(wait_for([&] { return lib().folder == home / "Pictures"; }));
    // An empty variable isn't the same as none, so one that was unset before is unset again.
    if (config_before) ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Browse, AnImportWithNowhereToGoOrNoCardStartsNothing) {
    const char* config_before = std::getenv("XDG_CONFIG_HOME");
    const char* home_before = std::getenv("HOME");
    const std::string kept_config = config_before ? config_before : "", kept_home = home_before ? home_before : "";
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::unsetenv("HOME");  // no pictures folder either
    show_folder(card);
    lib().card = std::pair{card, library::CardInfo{}};
    // No chosen folder, and without HOME no default one, so there is nowhere to go.
    ed().settings.import_options.folder.reset();
    // Differs from the stored option, so the check on by_date further down can tell whether a
    // refused start saved the switches.
    global<DialogsState>().set_import_by_date(false);
    editor::importing::start(ed(), *window);
    EXPECT_TRUE(global<DialogsState>().notice_visible());
    EXPECT_EQ(global<DialogsState>().notice_title().toStdString(), "Nowhere to import to");
    EXPECT_EQ(global<DialogsState>().notice_text().toStdString(), "Choose a folder for the photos.");
    EXPECT_FALSE(global<LibraryState>().importing());
    EXPECT_FALSE(ed().import_job);
    EXPECT_TRUE(ed().settings.import_options.by_date) << "the switches are saved only when an import starts";
    // Nothing was written to disk either.
    EXPECT_FALSE(fs::exists(root / "config/vantrel/settings.json"));

    // The card closed meanwhile: nothing at all, even with a folder to go to.
    global<DialogsState>().set_notice_visible(false);
    lib().card.reset();
    ed().settings.import_options.folder = home / "Pictures";
    // Without a card there is no source, and start returns without a word: no notice, no import
    // and no new folder.
    editor::importing::start(ed(), *window);
    EXPECT_FALSE(global<DialogsState>().notice_visible());
    EXPECT_FALSE(global<LibraryState>().importing());
    EXPECT_FALSE(fs::exists(home / "Pictures"));

    if (config_before) ::setenv("XDG_CONFIG_HOME", kept_config.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    // If there was no HOME before, nothing is left to do: the test has unset it already.
    if (home_before) ::setenv("HOME", kept_home.c_str(), 1);
}

TEST_F(Browse, TheImportDestinationNamesItsFolder) {
    const char* home_before = std::getenv("HOME");
    const std::string kept_home = home_before ? home_before : "";
    struct Case {
        std::optional<fs::path> folder;
        const char* home;  // nullptr: unset
        std::string name, path;
    };
    // A chosen folder comes first, then Pictures under HOME, and with neither both texts are
    // empty. The root has no last component and is named by its path. The last path holds the
    // single byte e9, which isn't valid UTF-8, so name and path both show U+FFFD in its place.
    const Case cases[] = {
        {fs::path("/"), nullptr, "/", "/"},
        {root / "Photos/2024", nullptr, "2024", (root / "Photos/2024").native()},
        {std::nullopt, "/home/ana", "Pictures", "/home/ana/Pictures"},
        {std::nullopt, nullptr, "", ""},
        {fs::path("/media/caf\xe9"), nullptr, "caf\uFFFD", "/media/caf\uFFFD"},
    };
    for (const Case& c : cases) {
        // Set or unset for each case, because the variable keeps what the case before left.
        if (c.home) ::setenv("HOME", c.home, 1);
        else ::unsetenv("HOME");
        ed().settings.import_options.folder = c.folder;
        editor::importing::push_import_destination(ed(), *window);
        EXPECT_EQ(global<DialogsState>().import_destination_name().toStdString(), c.name) << c.path;
        EXPECT_EQ(global<DialogsState>().import_destination_path().toStdString(), c.path) << c.path;
    }
    if (home_before) ::setenv("HOME", kept_home.c_str(), 1);
}

}  // namespace
}  // namespace editor_test
