// Under Xvfb, in process, with real clicks: the texts the window shows read as a person's. The
// import dialog names a destination written with a separator at its end by its last component.
#include "ui/xvfb/exif_photo.hpp"
#include "ui/xvfb/mounted_places.hpp"
#include "ui/xvfb/walk_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class XvfbTexts : public tests::WalkWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(walk_in({"A.jpg"})); }
};

TEST_F(XvfbTexts, TheImportDestinationEndingInASeparatorShowsItsName) {
    // A memory card among the places, and a destination written with a separator at its end.
    const fs::path card = folder.path() / "media" / "CARD";
    fs::create_directories(card / "DCIM" / "100TEST");
    tests::write_exif_photo(card / "DCIM" / "100TEST" / "DSCF0001.JPG", 600, 400,
                            {{0x010F, "FUJIFILM"}, {0x0110, "X-T5"}, {0x0132, "2024:05:17 09:12:00"}});
    std::ofstream(folder.path() / "mounts") << "/dev/sdz1 " << card.string() << " vfat rw 0 0\n";
    const fs::path destination = folder.path() / "photos" / "";
    cell->borrow_mut()->settings.import_options.folder = destination;
    tests::use_mounted_places(*cell, folder.path(), folder.path() / "media", folder.path() / "mounts");
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        const auto& places = e->library->places.places;
        return std::any_of(places.begin(), places.end(), [&](const library::Location& l) {
            std::error_code ec;
            return l.kind == library::kind_card && fs::equivalent(l.path, card, ec);
        });
    }, 20s));
    editor::navigation::open_folder(cell, card, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] { return shown("card_panel") != nullptr && library().has_card_facts(); }, 60s));

    input->click(tests::item_below(shown("card_panel"), QStringLiteral("import_button")));
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().import_open(); }, 10s));
    QTest::qWait(300);
    keep_shot("texts_import_destination.png");
    EXPECT_EQ(dialogs().import_destination_name().toStdString(), "photos");
    EXPECT_NE(text_shown(QStringLiteral("photos"), shown("destination_row")), nullptr) << "the destination row names it";
    input->key(tests::keysym::escape);
    EXPECT_FALSE(dialogs().import_open());
}

}  // namespace
}  // namespace vantrel
