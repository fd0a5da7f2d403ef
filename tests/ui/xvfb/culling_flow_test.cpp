// Under Xvfb: vantrel over a folder of three photos. A library selection is rated with a key and
// the stars show under the thumbnails; the open photo is rated and flagged in the editor; its
// settings are copied with the copy dialog and pasted onto two photos selected in the library,
// whose thumbnails follow. The catalog holds all of it after the program quits, and a second
// start shows the marks again.
#include "app/startup/vantrel_child.hpp"
#include "records/edit/edit.hpp"
#include "store/catalog/store.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"
#include "ui/xvfb/child_keys.hpp"
#include "ui/xvfb/child_window.hpp"
#include "ui/xvfb/pixel_counts.hpp"
#include "ui/xvfb/plain_photo.hpp"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace culling_flow {
namespace {

using namespace std::chrono_literals;
using vantrel::tests::eventually;
using vantrel::tests::write_plain_photo;
using vantrel::tests::XDisplay;
using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;
using vantrel_store::catalog::Catalog;

// Pixels near the colour below the title bar (every second one in both directions).
vantrel::tests::Near pixels_near(const QImage& shot, QColor colour, int top = 50, int bottom = 100000,
                                 int tolerance = 24, int step = 2) {
    return vantrel::tests::near_pixels(shot, colour, step, tolerance, top, bottom);
}

const QColor red(230, 40, 40), green(40, 220, 60), blue(40, 60, 230);
// The stars under the thumbnails and in the title bar; the pick and reject marks of the captions.
const QColor star_colour("#ffd76a"), pick_colour("#8be08b");
// Star pixels in the grid's captions, every pixel counted.
int grid_stars(const QImage& shot) { return pixels_near(shot, star_colour, 50, 860, 30, 1).count; }

class Keys {
public:
    explicit Keys(XDisplay& display) : display_(display) {}
    void chord(std::initializer_list<std::uint32_t> symbols) { vantrel::tests::ChildKeys(display_).chord(symbols); }
    void click(QPoint at, bool with_shift = false) {
        const auto shift = display_.key_code(shift_symbol);
        if (with_shift && shift) display_.press_key(*shift);
        display_.move_pointer(at.x(), at.y());
        display_.press_button(1);
        display_.release_button(1);
        if (with_shift && shift) display_.release_key(*shift);
    }
    static constexpr std::uint32_t control_symbol = 0xffe3, shift_symbol = 0xffe1, return_symbol = 0xff0d,
                                   escape_symbol = 0xff1b;

private:
    XDisplay& display_;
};

std::filesystem::path catalog_folder(const std::filesystem::path& home) { return home / "config" / "vantrel" / "Catalog"; }

void save_shot(const QImage& shot, const char* name) { shot.save(QStringLiteral(VANTREL_SCREENSHOT_DIR "/") + name); }

TEST(CullingInVantrel, RateFlagCopyAndPasteInTheWindow) {
    test_support::TempFolder home;
    const auto photos = home.path() / "Shoot";
    std::filesystem::create_directories(photos);
    const auto a = photos / "a.jpg", b = photos / "b.jpg", c = photos / "c.jpg";
    write_plain_photo(a, red);
    write_plain_photo(b, green);
    write_plain_photo(c, blue);
    const auto env = vantrel::tests::own_folder_environment(home.path());

    // The first photo's stored edit takes its colour away; the second keeps settings of its own
    // that no paste may carry.
    {
        auto opened = Catalog::open(catalog_folder(home.path()));
        ASSERT_TRUE(opened) << opened.error().full();
        vantrel_store::catalog::Store store(std::move(*opened));
        Edit grey;
        grey.develop.saturation = 0.0f;
        grey.develop.white_reference = 170.0f;
        ASSERT_TRUE(Catalog::save_edit(store, a, grey));
        Edit own;
        own.develop.white_reference = 140.0f;
        own.develop.vignette_rotation = 1.0f;
        own.crop.quarter = 2;
        ASSERT_TRUE(Catalog::save_edit(store, b, own));
    }

    XDisplay display;
    ASSERT_TRUE(display.ok());
    Keys keys(display);
    QImage shot;
    std::optional<QPoint> at_b, at_c;
    {
        vantrel_child::Child child({photos.string()}, env);
        const auto window = vantrel::tests::child_window(display, child);
        ASSERT_TRUE(window) << child.err_so_far();

        // The green and blue thumbnails in one row; the grey one of the first photo left of them.
        ASSERT_TRUE(eventually([&] {
            shot = display.screenshot();
            const auto g = pixels_near(shot, green), bl = pixels_near(shot, blue);
            if (g.count < 500 || bl.count < 500) return false;
            at_b = g.centre, at_c = bl.centre;
            return true;
        }, 90s)) << child.err_so_far();
        EXPECT_EQ(pixels_near(shot, red).count, 0) << "the stored edit of a.jpg shows in its thumbnail";
        const QPoint at_a(2 * at_b->x() - at_c->x(), at_b->y());
        const int stars_before = grid_stars(shot);

        // Select all and rate: three captions get their stars.
        keys.click(*at_b);
        keys.chord({Keys::control_symbol, 'a'});
        std::this_thread::sleep_for(200ms);
        keys.chord({'4'});
        EXPECT_TRUE(eventually([&] {
            shot = display.screenshot();
            return grid_stars(shot) > stars_before + 90;
        }, 10s)) << grid_stars(shot) << " star pixels, " << stars_before << " before";
        save_shot(shot, "culling_library_rated.png");

        // The first photo alone: picked in the library, then opened, rated and rejected in the editor.
        keys.click(at_a);
        std::this_thread::sleep_for(200ms);
        keys.chord({'p'});
        EXPECT_TRUE(eventually([&] {
            shot = display.screenshot();
            return pixels_near(shot, pick_colour, 50, 860, 40).count > 2;
        }, 10s)) << child.err_so_far();
        keys.chord({Keys::return_symbol});
        ASSERT_TRUE(eventually([&] { return display.find_window("a.jpg \u2014 VANTReL").has_value(); }, 30s))
            << child.err_so_far();
        // Wait for the photo (grey, from the stored edit) to fill the canvas.
        ASSERT_TRUE(eventually([&] {
            shot = display.screenshot();
            const QColor centre(shot.pixel(520, 400));
            return centre.value() > 40 && centre.hsvSaturation() < 30;
        }, 30s)) << child.err_so_far();
        const int title_stars_before = pixels_near(shot, star_colour, 0, 48, 30).count;
        keys.chord({'5'});
        keys.chord({'x'});
        EXPECT_TRUE(eventually([&] {
            shot = display.screenshot();
            return pixels_near(shot, star_colour, 0, 48, 30).count > title_stars_before;
        }, 10s)) << child.err_so_far();
        save_shot(shot, "culling_editor_marked.png");

        // Copy its settings: the dialog dims the window, Return confirms.
        const auto corner = [&] {
            shot = display.screenshot();
            return QColor(shot.pixel(8, 30)).name();
        };
        const QString undimmed = corner();
        keys.chord({Keys::control_symbol, Keys::shift_symbol, 'c'});
        ASSERT_TRUE(eventually([&] { return corner() != undimmed; }, 10s)) << child.err_so_far();
        save_shot(shot, "culling_copy_dialog.png");
        keys.chord({Keys::return_symbol});
        ASSERT_TRUE(eventually([&] { return corner() == undimmed; }, 10s)) << child.err_so_far();

        // Back in the library, the second and third photos selected take the settings: their
        // thumbnails lose their colour.
        keys.chord({Keys::escape_symbol});
        ASSERT_TRUE(eventually([&] {
            shot = display.screenshot();
            return pixels_near(shot, green).count > 500;
        }, 20s)) << child.err_so_far();
        keys.click(*at_b);
        keys.click(*at_c, true);
        std::this_thread::sleep_for(200ms);
        keys.chord({Keys::control_symbol, Keys::shift_symbol, 'v'});
        EXPECT_TRUE(eventually([&] {
            shot = display.screenshot();
            return pixels_near(shot, green).count < 50 && pixels_near(shot, blue).count < 50;
        }, 30s)) << child.err_so_far();
        save_shot(shot, "culling_library_pasted.png");

        display.request_close(*window);
        const auto ran = child.wait(30s);
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.err.find("qrc:/"), std::string::npos) << ran.err;  // no QML warning
    }

    // What the catalog keeps: the marks of each photo, the pasted colour, and what stays each
    // photo's own.
    {
        auto opened = Catalog::open(catalog_folder(home.path()));
        ASSERT_TRUE(opened) << opened.error().full();
        vantrel_store::catalog::Store store(std::move(*opened));
        const auto edit_of = [&](const std::filesystem::path& photo) {
            auto loaded = Catalog::load_edit(store, photo);
            EXPECT_TRUE(loaded && *loaded) << photo;
            return loaded && *loaded ? **loaded : Edit{};
        };
        const Edit first = edit_of(a), second = edit_of(b), third = edit_of(c);
        EXPECT_EQ(first.rating, 5);
        EXPECT_EQ(first.flag, PhotoFlag::Reject);
        EXPECT_EQ(first.develop.saturation, 0.0f);
        for (const Edit* pasted : {&second, &third}) {
            EXPECT_EQ(pasted->rating, 4);
            EXPECT_EQ(pasted->flag, PhotoFlag::None);
            EXPECT_EQ(pasted->develop.saturation, 0.0f);
        }
        EXPECT_EQ(second.develop.white_reference, 140.0f);
        EXPECT_EQ(second.develop.vignette_rotation, 1.0f);
        EXPECT_EQ(second.crop.quarter, 2);
        EXPECT_EQ(third.develop.white_reference, vantrel_core::edit::default_white_reference);
    }

    // A second start shows the stored marks under the thumbnails.
    {
        vantrel_child::Child child({photos.string()}, env);
        const auto window = vantrel::tests::child_window(display, child);
        ASSERT_TRUE(window) << child.err_so_far();
        EXPECT_TRUE(eventually([&] {
            shot = display.screenshot();
            return grid_stars(shot) > 120 && pixels_near(shot, green).count == 0;
        }, 60s)) << grid_stars(shot) << " star pixels";
        save_shot(shot, "culling_library_restarted.png");
        display.request_close(*window);
        const auto ran = child.wait(30s);
        EXPECT_EQ(ran.status, 0) << ran.err;
    }
}

}  // namespace
}  // namespace culling_flow
