// Under Xvfb: the library shows the marks the catalog holds. A photo stored with five stars and a
// pick, rejected while the start waits for a catalog another window holds, shows its five stars
// beside the reject once the catalog is let go. A photo whose stored edit this build can't read
// (six grey mask fills of a 45 MP photo) shows its stored marks; the keys 5 and 1 reach the
// catalog with every other byte of that edit kept, and a change made in Develop is never stored
// over it. The catalog is read on a copy of its files after each step, while the program runs.
#include "app/startup/vantrel_child.hpp"
#include "records/edit/edit.hpp"
#include "records/edit/masks/base64.hpp"
#include "records/edit/png_fixture.hpp"
#include "store/catalog/store.hpp"
#include "store/fingerprint.hpp"
#include "store/sqlite.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/catalog_copy.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pixel_counts.hpp"
#include "ui/xvfb/plain_photo.hpp"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace stored_marks_window {
namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;
using vantrel::tests::write_plain_photo;
using vantrel::tests::XDisplay;
using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;
using vantrel_store::catalog::Catalog;

vantrel::tests::Near pixels_near(const QImage& shot, QColor colour, int top = 50, int bottom = 860, int tolerance = 24,
                                 int step = 2) {
    return vantrel::tests::near_pixels(shot, colour, step, tolerance, top, bottom);
}

const QColor red(230, 40, 40), green(40, 220, 60), blue(40, 60, 230);
const QColor star_colour("#ffd76a");
// Star pixels in the grid's captions, every pixel counted: close enough to the stars' colour that
// the selection's amber frame counts none (five stars count about 60, one star about 14).
int grid_stars(const QImage& shot) { return pixels_near(shot, star_colour, 50, 860, 16, 1).count; }

using vantrel::tests::catalog_folder;
void save_shot(const QImage& shot, const char* name) { shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + name); }

void key(XDisplay& display, std::uint32_t symbol) {
    const auto code = display.key_code(symbol);
    ASSERT_TRUE(code) << symbol;
    display.press_key(*code);
    display.release_key(*code);
}
void click(XDisplay& display, QPoint at) {
    display.move_pointer(at.x(), at.y());
    std::this_thread::sleep_for(30ms);
    display.press_button(1);
    std::this_thread::sleep_for(30ms);
    display.release_button(1);
}
constexpr std::uint32_t right_symbol = 0xff53, return_symbol = 0xff0d, escape_symbol = 0xff1b;

// A private home with a folder of three photos: red, green and blue.
struct Shoot {
    Shoot() {
        std::filesystem::create_directories(photos);
        write_plain_photo(p00, red);
        write_plain_photo(p01, green);
        write_plain_photo(p02, blue);
    }
    test_support::TempFolder home;
    std::filesystem::path photos = home.path() / "Shoot";
    std::filesystem::path p00 = photos / "p00.jpg", p01 = photos / "p01.jpg", p02 = photos / "p02.jpg";
};

// An exclusive flock on the catalog's lock file, as another window holds it.
class HeldCatalog {
public:
    explicit HeldCatalog(const std::filesystem::path& folder)
        : fd_(::open((folder / "VANTReL.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldCatalog() { release(); }
    void release() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

// Five stars and a pick stored; the start waits for a held catalog; X on the photo in the wait.
TEST(StoredMarksInTheWindow, ARejectGivenWhileTheCatalogIsHeldKeepsTheStoredStars) {
    const Shoot shoot;
    const auto& home = shoot.home;
    const auto &photos = shoot.photos, &p01 = shoot.p01;
    const auto env = vantrel::tests::own_folder_environment(home.path());
    {
        vantrel_store::catalog::Store store(Catalog::open(catalog_folder(home.path())).value());
        Edit marked;
        marked.rating = 5;
        marked.flag = PhotoFlag::Pick;
        ASSERT_TRUE(Catalog::save_edit(store, p01, marked));
    }

    XDisplay display;
    ASSERT_TRUE(display.ok());
    QImage shot;
    {
        std::optional<HeldCatalog> held(std::in_place, catalog_folder(home.path()));
        vantrel_child::Child child({photos.string()}, env);
        const auto window = vantrel::tests::child_window(display, child);
        ASSERT_TRUE(window) << child.err_so_far();
        // The grid with the photos' placeholders, their thumbnails waiting for the catalog. The
        // first photo is the current one; the second is taken with the arrow key and rejected.
        const QColor placeholder(0x1a, 0x1a, 0x17);
        ASSERT_TRUE(eventually([&] {
            return pixels_near(shot = display.screenshot(), placeholder, 50, 860, 4).count > 5000;
        }, 30s)) << child.err_so_far();
        std::this_thread::sleep_for(500ms);
        key(display, right_symbol);
        std::this_thread::sleep_for(200ms);
        key(display, 'x');
        std::this_thread::sleep_for(1s);
        shot = display.screenshot();
        save_shot(shot, "stored_marks_rejected_in_the_wait.png");
        const int no_stars = grid_stars(shot);
        held->release();

        // Once the catalog is let go: the thumbnails, and five stars beside the reject, for as
        // long as it is watched.
        ASSERT_TRUE(eventually([&] {
            shot = display.screenshot();
            return pixels_near(shot, blue).count > 500 && grid_stars(shot) > no_stars + 40;
        }, 30s)) << grid_stars(shot) << " star pixels, " << no_stars << " without stars; " << child.err_so_far();
        std::this_thread::sleep_for(3s);
        shot = display.screenshot();
        save_shot(shot, "stored_marks_after_the_wait.png");
        EXPECT_GT(grid_stars(shot), no_stars + 40);
        display.request_close(*window);
        const auto ran = child.wait(30s);
        EXPECT_EQ(ran.status, 0) << ran.err;
    }
    vantrel_store::catalog::Store store(Catalog::open(catalog_folder(home.path())).value());
    const auto stored = Catalog::load_edit(store, p01).value().value();
    EXPECT_EQ(stored.rating, 5);
    EXPECT_EQ(stored.flag, PhotoFlag::Reject);
}

// The stored edit of the first photo: exposure 1.5, three stars, a pick and six grey fills of
// 8256 × 5504, 272 MB together, which this build refuses.
std::string unreadable_stored_edit() {
    Edit edit;
    edit.develop.exposure = 1.5f;
    edit.rating = 3;
    edit.flag = PhotoFlag::Pick;
    std::string text = edit.to_pretty_json().value();
    const std::string fill = R"({"op": "fill", "size": [8256, 5504], "png": ")" +
                             vantrel_core::edit::masks::base64_encode(png_fixture::flat(8256, 5504, 128, 5504)) + "\"}";
    std::string paint;
    for (int i = 0; i < 6; ++i) paint += (i == 0 ? "" : ", ") + fill;
    const std::string none = "\"masks\": []";
    text.replace(text.find(none), none.size(), "\"masks\": [{\"paint\": [" + paint + "]}]");
    return text;
}

std::string with_rating(std::string text, int rating) {
    const auto at = text.find("\"rating\": 3");
    text.replace(at, 11, "\"rating\": " + std::to_string(rating));
    return text;
}

TEST(StoredMarksInTheWindow, AnEditThisBuildCantReadIsNeverWrittenOver) {
    const Shoot shoot;
    const auto& home = shoot.home;
    const auto &photos = shoot.photos, &p00 = shoot.p00;
    const auto env = vantrel::tests::own_folder_environment(home.path());
    const auto text = unreadable_stored_edit();
    ASSERT_FALSE(Edit::from_json(text));
    const auto key_of_p00 = vantrel_store::fingerprint::fingerprint_file(p00).value();
    {
        vantrel_store::catalog::Store store(Catalog::open(catalog_folder(home.path())).value());
        ASSERT_TRUE(store.catalog.put({key_of_p00, "p00.jpg", p00.string(), 1000, text}));
    }
    const auto holds = [&](const std::string& expected) {
        return eventually([&] { return vantrel::tests::stored_edit_text(home.path(), key_of_p00) == expected; }, 10s);
    };

    XDisplay display;
    ASSERT_TRUE(display.ok());
    QImage shot;
    vantrel_child::Child child({photos.string()}, env);
    const auto window = vantrel::tests::child_window(display, child);
    ASSERT_TRUE(window) << child.err_so_far();
    // The first photo shows as it is, without its stored edit, with its three stars.
    std::optional<QPoint> at_p00;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        const auto r = pixels_near(shot, red);
        if (r.count < 500 || pixels_near(shot, blue).count < 500 || grid_stars(shot) < 25) return false;
        at_p00 = r.centre;
        return true;
    }, 60s)) << grid_stars(shot) << " star pixels; " << child.err_so_far();
    save_shot(shot, "unreadable_edit_library.png");
    const int three_stars = grid_stars(shot);

    click(display, *at_p00);
    std::this_thread::sleep_for(200ms);
    key(display, '5');
    EXPECT_TRUE(eventually([&] { return grid_stars(shot = display.screenshot()) > three_stars + 10; }, 10s));
    EXPECT_TRUE(holds(with_rating(text, 5))) << "five stars aren't stored in the kept text";
    key(display, '1');
    EXPECT_TRUE(eventually([&] { return grid_stars(shot = display.screenshot()) < three_stars - 10; }, 10s));
    EXPECT_TRUE(holds(with_rating(text, 1))) << "one star isn't stored in the kept text";
    save_shot(shot, "unreadable_edit_rated.png");

    // Develop: the Exposure slider dragged brightens the photo; leaving for the library commits.
    key(display, return_symbol);
    ASSERT_TRUE(eventually([&] { return display.find_window("p00.jpg \u2014 VANTReL").has_value(); }, 30s))
        << child.err_so_far();
    constexpr int exposure_x = 1197, exposure_y = 233, canvas_x = 520, canvas_y = 400;
    int opened = 0;
    ASSERT_TRUE(eventually([&] {
        shot = display.screenshot();
        const QColor centre(shot.pixel(canvas_x, canvas_y));
        opened = centre.green();
        return centre.red() > 150 && centre.green() < 90;
    }, 30s)) << child.err_so_far();
    display.move_pointer(exposure_x, exposure_y);
    display.press_button(1);
    for (int step = 1; step <= 8; ++step) {
        display.move_pointer(exposure_x + 10 * step, exposure_y);
        std::this_thread::sleep_for(40ms);
    }
    display.release_button(1);
    EXPECT_TRUE(eventually([&] {
        shot = display.screenshot();
        return QColor(shot.pixel(canvas_x, canvas_y)).green() > opened + 25;
    }, 10s)) << opened;
    save_shot(shot, "unreadable_edit_develop.png");
    key(display, escape_symbol);
    ASSERT_TRUE(eventually([&] { return pixels_near(display.screenshot(), blue).count > 500; }, 20s));
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(vantrel::tests::stored_edit_text(home.path(), key_of_p00), with_rating(text, 1)) << "the Develop change replaced it";

    display.request_close(*window);
    const auto ran = child.wait(30s);
    EXPECT_EQ(ran.status, 0) << ran.err;
    vantrel_store::catalog::Store store(Catalog::open(catalog_folder(home.path())).value());
    EXPECT_EQ(store.catalog.get(key_of_p00).value().value().edit, with_rating(text, 1));
}

}  // namespace
}  // namespace stored_marks_window
