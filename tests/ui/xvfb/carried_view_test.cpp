// Under Xvfb, in process: the real window and editor over a folder of photos of several sizes,
// zoomed with the pointer and stepped through with → as a photographer does. The view carried to
// each next photo keeps its zoom and fills the view with the photo wherever the photo can: the
// black share of the view is what the photo's size leaves, step after step, and the navigator's
// rectangle shows the same view.
#include <vulkan/vulkan.h>

#include "app/editor/load/open_photo_record.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/real_input.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Photo {
    const char* name;
    int width, height;
};

// Sizes about the view's own, a larger one, a portrait, a small one; each its own width so that
// no two share an edit.
const std::vector<Photo> kPhotos = {{"01.jpg", 1200, 800}, {"02.jpg", 1201, 800}, {"03.jpg", 1202, 800},
                                    {"04.jpg", 1203, 800}, {"05.jpg", 2400, 1600}, {"06.jpg", 800, 1200},
                                    {"07.jpg", 500, 340},  {"08.jpg", 1204, 800}};

// The canvas behind the photo.
bool is_black(QRgb pixel) { return qRed(pixel) <= 16 && qGreen(pixel) <= 16 && qBlue(pixel) <= 16; }

class XvfbCarriedView : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        const fs::path photos = folder.path() / "photos";
        fs::create_directories(photos);
        for (const Photo& p : kPhotos) {
            const std::string command = std::string(SAMPLE_PHOTO_TOOL) + " '" + (photos / p.name).string() + "' " +
                                        std::to_string(p.width) + " " + std::to_string(p.height) + " >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        ASSERT_NO_FATAL_FAILURE(start());
        window->set_editor_showing(false);
        editor::navigation::open_folder(cell, photos, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == kPhotos.size(); }, 60s));
        input = std::make_unique<tests::RealInput>(*window);
        ASSERT_NO_FATAL_FAILURE(input->take_keyboard());
    }
    void TearDown() override { stop(); }

    ui::globals::LibraryState& library() { return globals().get<ui::globals::LibraryState>(); }
    ui::globals::EditorState& view() { return globals().get<ui::globals::EditorState>(); }
    QQuickItem* named(const char* name) {
        QQuickItem* item = tests::item_named(*window, name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    // Waits until photo `index` is shown, drawn and faded in.
    void shown(std::size_t index) {
        const std::string name = kPhotos.at(index).name;
        ASSERT_TRUE(test_support::spin_until(
            [&] {
                auto e = cell->borrow();
                return window->photo_state() == 3 && e->open && e->file && e->file->filename() == name &&
                       e->open->width() == static_cast<std::uint32_t>(kPhotos[index].width);
            },
            60s))
            << name;
        QQuickItem* layer = named("viewport_layer");
        ASSERT_TRUE(test_support::spin_until([&] { return layer->opacity() == 1; }, 10s));
    }

    // The part of the canvas the panel and the filmstrip leave, in the window's pixels.
    QRect visible_view() {
        QQuickItem* canvas = named("editor_view");
        const QRectF all = tests::scene_rect(canvas);
        const double right = canvas->property("right_inset").toDouble(), bottom = canvas->property("bottom_inset").toDouble();
        return QRectF(all.left(), all.top(), all.width() - right, all.height() - bottom).toAlignedRect();
    }

    struct Shares {
        double black = 1;    // of the counted pixels, those showing the canvas's black
        double outside = 1;  // of the same pixels, those outside the photo's place by the view
    };
    // The visible view's pixels (every other one), once the photo is drawn and the picture settled,
    // against `photo`, where the view puts the photo in the window.
    Shares shares(const QRectF& photo, const char* shot_name) {
        const QRect area = visible_view();
        // The overlays over the view (navigator, zoom bar, histogram, status pills) count neither way.
        std::vector<QRectF> over;
        for (const char* name : {"navigator", "zoom_bar", "histogram_frame", "status_toast", "line_toast"})
            for (QQuickItem* item : tests::items_named(window->contentItem(), QString::fromUtf8(name)))
                if (item->opacity() > 0) over.push_back(tests::scene_rect(item).adjusted(-2, -2, 2, 2));
        // Two pixels along the photo's edges count neither way either: they may be blended.
        const QRectF inner = photo.adjusted(2, 2, -2, -2), outer = photo.adjusted(-2, -2, 2, 2);
        const auto measure = [&](const QImage& shot) {
            long black = 0, outside = 0, all = 0;
            for (int y = area.top(); y <= area.bottom(); y += 2)
                for (int x = area.left(); x <= area.right(); x += 2) {
                    const QPointF at(x + 0.5, y + 0.5);
                    if (std::any_of(over.begin(), over.end(), [&](const QRectF& r) { return r.contains(at); })) continue;
                    if (outer.contains(at) && !inner.contains(at)) continue;
                    ++all;
                    black += is_black(shot.pixel(x, y));
                    outside += !inner.contains(at);
                }
            const double n = static_cast<double>(std::max(all, 1L));
            return Shares{black / n, outside / n};
        };
        // Drawn (some photo shows: a view of the canvas alone is never kept) and settled: three
        // pictures in a row agree.
        QImage shot;
        std::vector<Shares> seen;
        const auto settled = [&] {
            const std::size_t n = seen.size();
            return n >= 3 && seen[n - 1].black < 0.995 && std::abs(seen[n - 1].black - seen[n - 2].black) < 0.002 &&
                   std::abs(seen[n - 2].black - seen[n - 3].black) < 0.002;
        };
        for (int waited = 0; waited < test_support::stretched_ms(20000) && !settled(); waited += 100) {
            QTest::qWait(100);
            shot = window->grabWindow();
            seen.push_back(measure(shot));
        }
        EXPECT_TRUE(settled()) << "the view never settled";
        shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(shot_name));
        return seen.empty() ? Shares{} : seen.back();
    }

    // Photo `index` at the editor's zoom: its view fills the visible view wherever the photo can,
    // the window shows it there (its black is what the view leaves), and the navigator's
    // rectangle shows the same view.
    void expect_filled(std::size_t index, const std::string& walk) {
        const Photo& p = kPhotos.at(index);
        SCOPED_TRACE(walk + " at " + p.name);
        float zoom = 0, pan_x = 0, pan_y = 0;
        {
            auto e = cell->borrow();
            zoom = e->zoom;
            pan_x = e->pan[0];
            pan_y = e->pan[1];
        }
        const QRect area = visible_view();
        const double on_w = p.width / zoom, on_h = p.height / zoom;
        const QRectF photo(area.left() - pan_x / zoom, area.top() - pan_y / zoom, on_w, on_h);
        const QRectF shown = photo.intersected(QRectF(area));
        const double can = std::min(1.0, on_w / area.width()) * std::min(1.0, on_h / area.height());
        EXPECT_NEAR(shown.width() * shown.height() / (area.width() * area.height()), can, 0.002)
            << "the photo leaves black where it could fill the view";

        const std::string shot = "carried_view_" + walk + "_" + p.name + ".png";
        const Shares seen = shares(photo, shot.c_str());
        EXPECT_NEAR(seen.black, seen.outside, 0.01) << "the window shows another view than the editor's";

        // The navigator shows the view inside the photo along each axis the photo fills.
        const double k = view().navigator_width() / p.width;
        ASSERT_GT(k, 0);
        if (on_w >= area.width()) {
            EXPECT_NEAR(view().navigator_view_x(), pan_x * k, 1);
            EXPECT_GT(view().navigator_view_width(), 0);
        }
        if (on_h >= area.height()) {
            EXPECT_NEAR(view().navigator_view_y(), pan_y * k, 1);
            EXPECT_GT(view().navigator_view_height(), 0);
        }
        EXPECT_LE(view().navigator_view_x() + view().navigator_view_width(), view().navigator_width() + 0.5);
        EXPECT_LE(view().navigator_view_y() + view().navigator_view_height(), view().navigator_height() + 0.5);
    }

    // Opens the first photo fitted, zooms it with `zoom` (to `want`, or where the zoom settles),
    // then walks → through the rest.
    void walk(const std::string& name, const std::function<void()>& zoom, std::optional<float> want) {
        library().open_in_editor(0);
        ASSERT_NO_FATAL_FAILURE(shown(0));
        view().zoom_fit();
        ASSERT_TRUE(test_support::spin_until([&] { return view().fit() && !cell->borrow()->view_changed; }, 10s));
        ASSERT_NO_FATAL_FAILURE(zoom());
        if (want) {
            ASSERT_TRUE(test_support::spin_until([&] { return std::abs(cell->borrow()->zoom - *want) < 1e-3f; }, 10s))
                << name << ": zoom " << cell->borrow()->zoom;
        }
        ASSERT_NO_FATAL_FAILURE(shown(0));
        const float kept = cell->borrow()->zoom;
        ASSERT_FALSE(cell->borrow()->fit) << name;
        for (std::size_t i = 1; i < kPhotos.size(); ++i) {
            input->key(tests::keysym::right);
            ASSERT_NO_FATAL_FAILURE(shown(i));
            EXPECT_FLOAT_EQ(cell->borrow()->zoom, kept) << kPhotos[i].name;
            expect_filled(i, name);
        }
    }

    // A real double click at a point of the visible view (fractions of it).
    void double_click_at(double fx, double fy) {
        const QRect area = visible_view();
        const QPoint at = window->mapToGlobal(QPoint(area.left() + static_cast<int>(fx * area.width()),
                                                     area.top() + static_cast<int>(fy * area.height())));
        input->x.move_pointer(at.x(), at.y());
        QTest::qWait(60);
        for (int i = 0; i < 2; ++i) {
            input->x.press_button(1);
            input->x.release_button(1);
        }
        QTest::qWait(100);
    }

    std::unique_ptr<tests::RealInput> input;
};

TEST_F(XvfbCarriedView, DoubleClickedAtTheCentre) {
    walk("centre", [&] { double_click_at(0.5, 0.5); }, 1);
}

// Near the photo's corner the double click leaves black above and left of it; the next photos
// fill the view.
TEST_F(XvfbCarriedView, DoubleClickedNearACorner) {
    walk("corner", [&] { double_click_at(0.08, 0.1); }, 1);
}

TEST_F(XvfbCarriedView, TheOneToOneButton) {
    walk("button", [&] { input->click(named("actual_size_button")); }, 1);
}

// Turns of the wheel towards the photo's right edge: past 100 %, wherever the turns end.
TEST_F(XvfbCarriedView, WheeledInAtTheRightEdge) {
    walk(
        "wheel",
        [&] {
            const QRect area = visible_view();
            const QPoint at = window->mapToGlobal(QPoint(area.left() + area.width() * 9 / 10, area.top() + area.height() / 3));
            input->x.move_pointer(at.x(), at.y());
            QTest::qWait(60);
            for (int i = 0; i < 8; ++i) {
                input->x.press_button(4);
                input->x.release_button(4);
                QTest::qWait(40);
            }
            ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->zoom < 0.9f; }, 10s))
                << "zoom " << cell->borrow()->zoom;
        },
        std::nullopt);
}

}  // namespace
}  // namespace vantrel
