// Under Xvfb, in process, with real clicks: the sidebar's "Open…" asks the desktop's folder
// chooser (the portal, faked on a private bus) for the folder of photos, and the user picks what
// isn't one: a link that leads nowhere, a FIFO, a socket, a link to a device, a file. Each is
// said once, in a notice, and the library keeps the folder and the photos it shows; a folder
// picked then opens.
#include "ui/xvfb/walk_window.hpp"

#include "support/special_files.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class XvfbPickedFolder : public tests::WalkWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(walk_in({"IMG_7000.jpg", "IMG_7001.jpg", "IMG_7002.jpg"})); }
};

TEST_F(XvfbPickedFolder, WhatIsntAFolderIsSaidOnceAndTheLibraryKeepsItsFolder) {
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(elsewhere);
    int socket_fd = -1;
    std::vector<test_support::SpecialFile> picks = test_support::make_special_files(elsewhere, socket_fd);
    test_support::write_bytes(elsewhere / "notes.txt", "x");
    picks.push_back({"file", elsewhere / "notes.txt", ""});
    // The link that leads nowhere first: the one the library used to lose its folder to.
    std::stable_partition(picks.begin(), picks.end(), [](const auto& p) { return p.kind == "dangling link"; });
    QTest::qWait(500);

    std::size_t call = 0;
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.kind);
        dialogs().set_notice_visible(false);
        input->click(shown("open_button"));
        answer_call(call++, pick.path, "Folder with photos");
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().notice_visible(); }, 10s)) << "nothing said";
        EXPECT_EQ(dialogs().notice_title().toStdString(), "Couldn't open the folder");
        EXPECT_EQ(dialogs().notice_text().toStdString(), pick.path.string() + " isn't a folder");
        // Some ticks of the folder's watch later, the library still shows its folder.
        test_support::spin_for(2500ms);
        EXPECT_EQ(library().folder().toStdString(), "photos");
        EXPECT_TRUE(library().folder_present());
        EXPECT_FALSE(library().reading_folder());
        EXPECT_EQ(cell->borrow()->library->view.size(), 3u);
        EXPECT_EQ(cell->borrow()->library->folder, photos);
        if (call == 1) keep_shot("picked_dangling_link.png");
    }
    ::close(socket_fd);

    // A folder picked opens.
    dialogs().set_notice_visible(false);
    test_support::write_bytes(elsewhere / "a.jpg", "x");
    input->click(shown("open_button"));
    answer_call(call++, elsewhere, "Folder with photos");
    EXPECT_TRUE(test_support::spin_until([&] { return library().folder().toStdString() == "elsewhere"; }, 20s))
        << library().folder().toStdString();
}

}  // namespace
}  // namespace vantrel
