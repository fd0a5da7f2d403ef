// The thumbnail pipeline as the program wires it to the editor (photo_fixture.hpp: the program's
// set-up on the real parts): the editor's decode of a RAW serves its thumbnail too, the decoders
// stand aside while a photo opens, a late large thumbnail stands in for the loading photo, and
// thumbnails see the editor's film looks.
#include "photo_fixture.hpp"

#include "app/editor/frame/present.hpp"
#include "app/library/model/library.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/library/wiring/library_wiring.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "base/log.hpp"
#include "core/look/film.hpp"
#include "core/look/stage_parameters.hpp"
#include "fixtures/dng_builder.hpp"
#include "store/thread/run.hpp"

#include <algorithm>

namespace vantrel::editor {
namespace {

using namespace std::chrono_literals;
using library::thumbnails::Thumbnails;
namespace fs = std::filesystem;

const bool brisco_named = ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 1) == 0;

class ThumbnailWiring : public test_fixture::PhotoFixture {
protected:
    // The whole window: the canvas shows the placeholder.
    ThumbnailWiring() { main_window = true; }
    void SetUp() override {
        ASSERT_TRUE(brisco_named);
        PhotoFixture::SetUp();
        photos = folder.path() / "photos";
        fs::create_directories(photos);
    }

    // A 600 × 400 DNG (no preview of its own, so that every thumbnail of it is a decode).
    fs::path write_dng(const char* name, const std::string& make = "Vantrel") const {
        fixtures::DngSpec spec;
        spec.width = 600;
        spec.height = 400;
        spec.preview = false;
        spec.thumbnail_ifd0 = false;
        spec.make = make;
        const auto bytes = fixtures::build_dng(spec);
        const auto path = photos / name;
        test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return path;
    }
    std::shared_ptr<Thumbnails> thumbnails() { return cell->borrow()->library->thumbnails(); }
    // Opens the folder in the library and waits until every photo has its thumbnail.
    bool open_library(std::size_t count) {
        library::wiring::open_folder(*cell->borrow_mut(), photos);
        return spin_until([&] {
            auto editor = cell->borrow();
            const auto& library = *editor->library;
            if (library.photos.size() != count || library.thumbnail_slots.size() != count) return false;
            return std::all_of(library.thumbnail_slots.begin(), library.thumbnail_slots.end(),
                               [](const auto& slot) { return slot.image.has_value(); });
        }, 60s);
    }
    std::size_t index_of(const fs::path& path) {
        auto editor = cell->borrow();
        const auto& photos_of = editor->library->photos;
        for (std::size_t i = 0; i < photos_of.size(); ++i)
            if (photos_of[i].path == path) return i;
        return photos_of.size();
    }
    std::size_t lines_with(std::string_view start, const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : capture.lines())
            if (line.message.rfind(start, 0) == 0 && line.message.find(text) != std::string::npos) ++n;
        return n;
    }

    base::log::Capture capture;
    fs::path photos;
};

TEST_F(ThumbnailWiring, ARawOpenedInTheEditorIsDecodedOnce) {
    write_photo("photos/a.jpg", Qt::darkCyan);
    const auto raw = write_dng("b.dng");
    ASSERT_TRUE(open_library(2));
    capture.clear();

    // In the editor the open photo's large preview is wanted: it comes from the editor's decode.
    ASSERT_TRUE(open(raw)) << window->open_error().toStdString();
    ASSERT_TRUE(spin_until([&] { return thumbnails()->has_recent_large(raw); }, 30s));
    spin_for(300ms);
    EXPECT_EQ(lines_with("Decoded RAW", ""), 1u);
    EXPECT_EQ(lines_with("Decoded thumbnail source", raw.string()), 0u);
    EXPECT_EQ(lines_with("Thumbnail of", raw.string() + " from the editor's decode"), 1u);
}

TEST_F(ThumbnailWiring, TheDecodersStandAsideWhileAPhotoOpens) {
    write_photo("photos/a.jpg", Qt::darkCyan);
    const auto b = write_photo("photos/b.jpg", Qt::darkYellow);
    ASSERT_TRUE(open_library(2));
    navigation::go_to_photo(cell, b);
    // Until the event loop shows the photo, the decode workers take nothing new.
    EXPECT_TRUE(thumbnails()->loading_photo.load());
    ASSERT_TRUE(open(b));
    EXPECT_FALSE(thumbnails()->loading_photo.load());

    // A photo that fails to open lets them go as well.
    const auto broken = photos / "broken.jpg";
    std::ofstream(broken) << "not a photo";
    ASSERT_TRUE(open(broken));
    EXPECT_FALSE(window->open_error().isEmpty());
    EXPECT_FALSE(thumbnails()->loading_photo.load());
}

TEST_F(ThumbnailWiring, ALateLargeThumbnailStandsInForTheLoadingPhoto) {
    write_photo("photos/a.jpg", Qt::darkCyan);
    const auto b = write_photo("photos/b.jpg", Qt::darkYellow);
    ASSERT_TRUE(open_library(2));
    const std::size_t index = index_of(b);
    std::uint64_t generation = 0;
    {
        auto editor = cell->borrow_mut();
        auto& library = *editor->library;
        ASSERT_TRUE(library.positions[index]);
        library.select_single(static_cast<int>(*library.positions[index]));
        generation = library.generation;
    }
    // The photo is still loading, without a placeholder.
    window->set_photo_state(1);
    QImage large(160, 120, QImage::Format_RGBA8888);
    large.fill(Qt::red);
    thumbnails()->store_large(b, large);
    library::thumbnails::ThumbnailMessage message;
    message.image = large.scaled(80, 60);
    message.generation = generation;
    message.index = index;
    message.large = true;
    // Through the delivery the pipeline was started with: handed to the UI thread.
    thumbnails()->deliver(std::move(message));
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 2; }, 10s));
    const auto shown = frame::image_size(*window, "placeholder_image");
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (std::pair<std::uint32_t, std::uint32_t>{160, 120}));
    EXPECT_GT(global<ui::globals::EditorState>().placeholder_width(), 0.0);
}

TEST_F(ThumbnailWiring, ThumbnailsUseTheEditorsFilmLooks) {
    // A LUT folder whose Classic Chrome turns everything red, read into the editor's set.
    const auto luts = folder.path() / "luts";
    fs::create_directories(luts);
    test_support::write_bytes(luts / "FLog2_to_CLASSIC-CHROME_33grid_V.1.00.cube",
                              "LUT_3D_SIZE 2\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n");
    vantrel_core::look::film::reload(*cell->borrow()->looks->luts, luts);

    const auto raw = write_dng("x.dng", "FUJIFILM");
    auto edit = vantrel_core::edit::Edit::defaults();
    edit.preset = "Classic Chrome";
    vantrel_store::save_edit(real_store(), raw, edit);
    ASSERT_TRUE(vantrel_store::flush(real_store(), 10));

    ASSERT_TRUE(open_library(1));
    QImage image = *cell->borrow()->library->thumbnail_slots[0].image;
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_GT(centre.red(), 150) << centre.name().toStdString();
    EXPECT_LT(centre.green(), 60) << centre.name().toStdString();
    EXPECT_LT(centre.blue(), 60) << centre.name().toStdString();
}

}  // namespace
}  // namespace vantrel::editor
