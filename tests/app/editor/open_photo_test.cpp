// Opening photos on the real parts (photo_fixture.hpp).
#include "photo_fixture.hpp"
#include "app/editor/close_photo.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/file_info/file_info_rows.hpp"
#include "app/editor/file_info/show_file_info.hpp"
#include "app/editor/file_watch/file_watch.hpp"
#include "app/editor/frame/present.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/on_photo_loaded.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/load/restore.hpp"
#include "app/editor/timers.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/navigation/rules.hpp"
#include "app/editor/settings/apply_setting.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/library/model/library.hpp"
#include "app/loader/image_loader.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/photo/source.hpp"
#include "support/temp_folder.hpp"
#include "app/ui/common/engine_image.hpp"
#include "app/window/create_main_window.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <variant>

namespace vantrel::editor {
namespace {

using namespace std::chrono_literals;
using vantrel_store::StoreRequest;

using OpenPhoto = test_fixture::PhotoFixture;

// The RAW engine is looked for once, at the editor's set-up: name it before any test runs.
const bool brisco_named = ::setenv("VANTREL_BRISCO_LIB", BRISCO_LIB, 1) == 0;

TEST_F(OpenPhoto, NeverEditedPhotoOpensWithoutWritingAndCommitsOneChangeOnce) {
    ASSERT_TRUE(open(photo_a));
    EXPECT_TRUE(window->editor_showing());
    EXPECT_EQ(window->photo_name().toStdString(), "a.jpg");
    EXPECT_EQ(window->photo_stem().toStdString(), "a");
    EXPECT_TRUE(global<ui::globals::EditorState>().status_text().startsWith("Opened a.jpg · decoded in "));
    {
        auto editor = cell->borrow();
        ASSERT_TRUE(editor->history);
        ASSERT_EQ(editor->history->steps().size(), 1u);
        EXPECT_EQ(editor->history->steps()[0].label, "Opened");
        EXPECT_EQ(editor->saved_edit, editor->edit);
        EXPECT_TRUE(editor->file_stamp);
    }
    auto& spy = spy_on_store();

    // Leaving a photo that was only looked at stores nothing.
    ASSERT_TRUE(open(photo_b));
    spin_for(200ms);
    EXPECT_EQ(spy.saves(), 0);

    // One change, then a quiet second: exactly one save; frames without changes add none.
    cell->borrow_mut()->edit.develop.exposure = 1.0f;
    frame::request_frame(cell);
    int saves = 0;
    ASSERT_TRUE(spin_until([&] { return (saves += spy.saves()) >= 1; }, 5s));
    EXPECT_EQ(saves, 1);
    frame::request_frame(cell);
    spin_for(1500ms);
    EXPECT_EQ(spy.saves(), 0);
    EXPECT_EQ(cell->borrow()->history->steps().size(), 2u);
}

TEST_F(OpenPhoto, RapidSwitchingCommitsTheOpenEditOnceAndShowsOnlyTheLastPhoto) {
    const auto photo_c = write_photo("c.jpg", Qt::darkMagenta);
    ASSERT_TRUE(open(photo_a));
    auto& spy = spy_on_store();
    cell->borrow_mut()->edit.develop.exposure = 0.75f;
    navigation::go_to_photo(cell, photo_b);  // commits a's edit
    ASSERT_TRUE(open(photo_c));              // b never finished loading: nothing of it is stored
    EXPECT_EQ(spy.saves(), 1);
    spin_for(300ms);
    EXPECT_EQ(window->photo_name().toStdString(), "c.jpg");
    EXPECT_TRUE(global<ui::globals::EditorState>().status_text().startsWith("Opened c.jpg"));
}

TEST_F(OpenPhoto, StoredEditAndMarksAreRestored) {
    auto stored = vantrel_core::edit::Edit::defaults();
    stored.develop.exposure = 1.5f;
    stored.rating = 3;
    vantrel_store::save_edit(real_store(), photo_a, stored);
    ASSERT_TRUE(vantrel_store::flush(real_store(), 10));

    ASSERT_TRUE(open(photo_a));
    EXPECT_FLOAT_EQ(global<ui::globals::DevelopState>().exposure(), 1.5f);
    EXPECT_EQ(global<ui::globals::LibraryState>().photo_rating(), 3);
    EXPECT_EQ(global<ui::globals::MasksState>().photo_long_side(), 96.0f);
    auto editor = cell->borrow();
    EXPECT_FLOAT_EQ(editor->edit.develop.exposure, 1.5f);
    EXPECT_EQ(editor->history->steps()[0].label, "Saved edit");
    // The crop is the whole of this decode.
    EXPECT_EQ(editor->edit.crop.image[0], 96.0f);
}

TEST_F(OpenPhoto, AStoredEditOpenedAndClosedIsNotSavedAgain) {
    // Values the panel's scalings don't give back bit for bit, and detail groups stored at this
    // photo's defaults: the panel normalises them, and that is no change of the user's.
    auto stored = vantrel_core::edit::Edit::defaults();
    stored.develop.brightness = 0.1f;
    stored.develop.contrast = 1.3f;
    stored.develop.saturation = 1.1f;
    stored.develop.hue_center = 100.0f;
    stored.noise = vantrel_core::edit::NoiseParameters{0.0f, 0.5f, 0.0f, 0.5f};
    stored.sharpening = vantrel_core::edit::SharpenParameters{0.0f, 1.0f, 0.25f, 0.0f};
    vantrel_store::save_edit(real_store(), photo_a, stored);
    ASSERT_TRUE(vantrel_store::flush(real_store(), 10));

    ASSERT_TRUE(open(photo_a));
    EXPECT_FALSE(cell->borrow()->edit.noise);
    auto& spy = spy_on_store();
    frame::request_frame(cell);
    spin_for(1500ms);  // past the delayed commit
    clear_photo(*cell->borrow_mut(), *window);
    EXPECT_EQ(spy.saves(), 0);
    EXPECT_FALSE(cell->borrow()->saved_edit);
}

// The File Info rows tell a RAW decode's defective pixels; a JPEG has no sensor section.
TEST_F(OpenPhoto, FileInfoShowsTheSensorOfARawPhotoOnly) {
    const auto raw = folder.path() / "scene.dng";
    ASSERT_EQ(std::system((std::string(SAMPLE_DNG_TOOL) + " " + raw.string() + " 96 64 >/dev/null").c_str()), 0);
    const auto has_sensor = [&] {
        auto inputs = file_info_inputs(*cell->borrow());
        if (!inputs) return false;
        for (const auto& row : file_info_rows(*inputs))
            if (row.heading && row.label == "SENSOR") return true;
        return false;
    };
    ASSERT_TRUE(open(photo_a));
    EXPECT_FALSE(has_sensor());
    ASSERT_TRUE(open(raw)) << window->open_error().toStdString();
    ASSERT_TRUE(spin_until([&] { return cell->borrow()->open && !cell->borrow()->open->preview; }))
        << window->photo_state() << " " << window->open_error().toStdString() << " " << cell->borrow()->file->string();
    EXPECT_TRUE(has_sensor());
}

TEST_F(OpenPhoto, FailedLoadShowsTheErrorAndNeverOverwritesTheStoredEdit) {
    const auto broken = folder.path() / "broken.jpg";
    std::ofstream(broken) << "not a photo";
    ASSERT_TRUE(open(broken));
    EXPECT_TRUE(window->open_error().startsWith("Couldn't open broken.jpg: ")) << window->open_error().toStdString();
    EXPECT_EQ(window->photo_state(), 0);
    EXPECT_FALSE(cell->borrow()->saved_edit);

    auto& spy = spy_on_store();
    ASSERT_TRUE(open(photo_a));
    spin_for(200ms);
    EXPECT_EQ(spy.saves(), 0);
}

TEST_F(OpenPhoto, StaleAndLatePreviewResultsAreDropped) {
    ASSERT_TRUE(open(photo_a));
    const QString status = global<ui::globals::EditorState>().status_text();
    const auto generation = cell->borrow()->load_generation;

    auto stale = std::make_shared<load::LoadedPhoto>();
    stale->decoded = std::unexpected(base::Error("gone"));
    stale->file_name = "old.jpg";
    stale->generation = generation - 1;
    load::on_photo_loaded(cell, stale);

    auto preview = std::make_shared<load::LoadedPhoto>();
    preview->decoded = std::unexpected(base::Error("late"));
    preview->file_name = "a.jpg";
    preview->generation = generation;
    preview->kind = load::LoadKind::Preview;
    load::on_photo_loaded(cell, preview);

    EXPECT_TRUE(window->open_error().isEmpty());
    EXPECT_EQ(window->photo_state(), 3);
    EXPECT_EQ(global<ui::globals::EditorState>().status_text(), status);
}

// An embedded preview as the preview thread hands it over: here another photo's decode.
std::shared_ptr<load::LoadedPhoto> preview_of(const std::filesystem::path& source, std::string name,
                                               std::uint64_t generation) {
    auto preview = std::make_shared<load::LoadedPhoto>();
    auto decoded = vantrel_core::photo::Source::load(source, {});
    EXPECT_TRUE(decoded);
    preview->decoded = std::move(decoded);
    preview->file_name = std::move(name);
    preview->generation = generation;
    preview->kind = load::LoadKind::Preview;
    return preview;
}

TEST_F(OpenPhoto, PreviewShowsUntilTheFullDecodeReplacesIt) {
    navigation::go_to_photo(cell, photo_a);
    const auto generation = cell->borrow()->load_generation;
    load::on_photo_loaded(cell, preview_of(photo_b, "a.jpg", generation));
    EXPECT_EQ(window->photo_state(), 3);
    EXPECT_TRUE(global<ui::globals::EditorState>().status_text().startsWith("a.jpg · showing embedded preview ("));
    EXPECT_TRUE(global<ui::globals::EditorState>().status_text().endsWith(" ms) · developing RAW on the GPU…"));
    EXPECT_TRUE(cell->borrow()->showing_preview);
    EXPECT_FALSE(cell->borrow()->history);  // a preview restores nothing
    ASSERT_TRUE(spin_until([&] { return global<ui::globals::EditorState>().status_text().startsWith("Opened a.jpg"); }));
    EXPECT_FALSE(cell->borrow()->showing_preview);
    EXPECT_TRUE(cell->borrow()->history);
}

TEST_F(OpenPhoto, FailedFullDecodeKeepsThePreviewWithANotice) {
    const auto broken = folder.path() / "broken.dng";
    std::ofstream(broken) << "not a photo";
    navigation::go_to_photo(cell, broken);
    const auto generation = cell->borrow()->load_generation;
    load::on_photo_loaded(cell, preview_of(photo_b, "broken.dng", generation));
    auto& dialogs = global<ui::globals::DialogsState>();
    ASSERT_TRUE(spin_until([&] { return dialogs.notice_visible(); }));
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Couldn't develop the RAW file");
    EXPECT_TRUE(dialogs.notice_text().contains("Showing the camera's embedded preview of broken.dng instead."));
    EXPECT_EQ(global<ui::globals::EditorState>().status_text().toStdString(), "broken.dng · showing the embedded preview");
    EXPECT_EQ(window->photo_state(), 3);
    EXPECT_TRUE(window->open_error().isEmpty());
    // Nothing develops any more (no spinner, the thumbnails go on), and the preview takes no
    // edits: there is no stored edit to keep them in.
    EXPECT_EQ(window->activity_text().toStdString(), "Couldn't develop the RAW file");
    EXPECT_FALSE(window->activity_busy());
    EXPECT_FALSE(cell->borrow()->editor_loading->load());
    // The next photo develops as usual.
    ASSERT_TRUE(open(photo_a));
    EXPECT_TRUE(global<ui::globals::EditorState>().status_text().startsWith("Opened a.jpg"));
    EXPECT_TRUE(window->activity_text().isEmpty());
    EXPECT_TRUE(window->activity_busy());
}

TEST_F(OpenPhoto, AFinalDecodeKeepsTheZoomedPreviewsSizeOnScreen) {
    QImage small(48, 32, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    const auto half = folder.path() / "half.jpg";
    ASSERT_TRUE(small.save(QString::fromStdString(half.string()), "JPG"));
    navigation::go_to_photo(cell, photo_a);
    const auto generation = cell->borrow()->load_generation;
    load::on_photo_loaded(cell, preview_of(half, "a.jpg", generation));
    {
        auto editor = cell->borrow_mut();
        ASSERT_EQ(editor->open->width(), 48u);
        editor->fit = false;
        editor->zoom = 0.5f;
        editor->pan = {4, 2};
    }
    ASSERT_TRUE(spin_until([&] { return global<ui::globals::EditorState>().status_text().startsWith("Opened a.jpg"); }));
    auto editor = cell->borrow();
    EXPECT_EQ(editor->open->width(), 96u);
    EXPECT_FLOAT_EQ(editor->zoom, 1.0f);
    EXPECT_FLOAT_EQ(editor->pan[0], 8.0f);
    EXPECT_FLOAT_EQ(editor->pan[1], 4.0f);
}

// A photo whose file was cut off shows what it holds, and the editor says it is incomplete.
TEST_F(OpenPhoto, ACutOffPhotoShowsWithANoticeThatItIsIncomplete) {
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    const auto whole = folder.path() / "whole.jpg";
    ASSERT_TRUE(image.save(QString::fromStdString(whole.string()), "JPG", 95));
    const auto cut = folder.path() / "cut.jpg";
    std::string bytes = test_support::read_bytes(whole);
    bytes.resize(bytes.size() / 2);
    test_support::write_bytes(cut, bytes);
    ASSERT_TRUE(open(cut));
    EXPECT_EQ(window->photo_state(), 3);
    auto& dialogs = global<ui::globals::DialogsState>();
    ASSERT_TRUE(dialogs.notice_visible());
    EXPECT_EQ(dialogs.notice_title().toStdString(), "cut.jpg is incomplete");
    dialogs.set_notice_visible(false);
    ASSERT_TRUE(open(whole));
    EXPECT_FALSE(dialogs.notice_visible());
}

// "Opened …" is said, then goes by itself: it must not cover the top of the photo for good.
TEST_F(OpenPhoto, TheOpenedStatusGoesByItself) {
    ManualTimers timers;
    ScopedTimers scoped(timers);
    const auto status = [&] { return global<ui::globals::EditorState>().status_text(); };
    navigation::go_to_photo(cell, photo_a);
    ASSERT_TRUE(spin_until([&] { return status().startsWith("Opened a.jpg · decoded in "); }));
    timers.advance(Millis{3900});
    EXPECT_TRUE(status().startsWith("Opened a.jpg")) << "shown for a few seconds";
    timers.advance(Millis{200});
    EXPECT_EQ(status(), "");
}

// Big enough for the RAW development to take more than the first step.
TEST_F(OpenPhoto, SwitchingWhileARawDevelopsStopsItsStepsAtTheNextTick) {
    const auto raw = folder.path() / "wide.dng";
    ASSERT_EQ(std::system((std::string(SAMPLE_DNG_TOOL) + " " + raw.string() + " 1100 600 >/dev/null").c_str()), 0);
    ManualTimers timers;
    ScopedTimers scoped(timers);
    navigation::go_to_photo(cell, raw);
    ASSERT_TRUE(spin_until([&] { return cell->borrow()->develop_timer != nullptr; }));
    EXPECT_TRUE(cell->borrow()->develop_timer->active());
    EXPECT_EQ(window->activity_text().toStdString(), "Developing wide.dng…");

    load::open_photo(cell, photo_a, std::nullopt, std::nullopt);
    timers.advance(Millis{1});
    EXPECT_FALSE(cell->borrow()->develop_timer->active());
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 3; }));
    EXPECT_EQ(window->photo_name().toStdString(), "a.jpg");
    EXPECT_EQ(cell->borrow()->open->width(), 96u);
}

// The development's first GPU step (its pass schedule) runs on the decode thread: the UI thread
// receives a development under way, with no block developed yet, and only steps it to the end.
TEST_F(OpenPhoto, ARawArrivesWithItsDevelopmentStartedOnTheDecodeThread) {
    const auto raw = folder.path() / "wide.dng";
    ASSERT_EQ(std::system((std::string(SAMPLE_DNG_TOOL) + " " + raw.string() + " 1100 600 >/dev/null").c_str()), 0);
    auto decoded = vantrel_core::photo::Source::load(raw, {});
    ASSERT_TRUE(decoded) << decoded.error().full();
    ASSERT_TRUE(std::holds_alternative<irisel::raw::PreparedRaw>(decoded->pixels));
    const auto gpu = cell->borrow()->gpu;
    std::thread([&] { load::start_development(*decoded, *gpu); }).join();
    const auto* development = std::get_if<irisel::raw::RawDevelop>(&decoded->pixels);
    ASSERT_TRUE(development);
    EXPECT_TRUE(development->has_engine());
    EXPECT_EQ(development->next_block(), 0u);
    EXPECT_GT(development->block_count(), 4u);
    EXPECT_TRUE(decoded->develop_started);

    navigation::go_to_photo(cell, raw);
    auto photo = std::make_shared<load::LoadedPhoto>();
    photo->decoded = std::move(decoded);
    photo->file_name = "wide.dng";
    // The loader's own decode of the photo comes too late to count.
    photo->generation = ++cell->borrow_mut()->load_generation;
    load::on_photo_loaded(cell, photo);
    ASSERT_TRUE(cell->borrow()->develop_timer);
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 3; }));
    ASSERT_TRUE(cell->borrow()->open);
    EXPECT_EQ(cell->borrow()->open->width(), 1100u);
    EXPECT_TRUE(global<ui::globals::EditorState>().status_text().startsWith("Opened wide.dng"));
}

// What is restored is fitted to this decode: a crop made on a smaller decode grows with it, and
// a preset deleted since keeps working from the copy the edit holds.
TEST_F(OpenPhoto, AStoredCropAndAGonePresetAreFittedToThisDecode) {
    auto stored = vantrel_core::edit::Edit::defaults();
    stored.crop.image = {48, 32};
    stored.crop.rect = {8, 8, 40, 24};
    stored.develop.exposure = 0.25f;
    stored.preset = "Gone";
    vantrel_core::edit::DevelopParameters adjustments;
    adjustments.exposure = 0.5f;
    stored.preset_copy = vantrel_core::edit::PresetCopy{std::nullopt, adjustments};
    vantrel_store::save_edit(real_store(), photo_a, stored);
    ASSERT_TRUE(vantrel_store::flush(real_store(), 10));

    ASSERT_TRUE(open(photo_a));
    auto editor = cell->borrow();
    const auto& crop = editor->edit.crop;
    EXPECT_EQ(crop.image[0], 96.0f);
    EXPECT_EQ(crop.image[1], 64.0f);
    EXPECT_EQ(crop.rect.x0, 16.0f);
    EXPECT_EQ(crop.rect.y0, 16.0f);
    EXPECT_EQ(crop.rect.x1, 80.0f);
    EXPECT_EQ(crop.rect.y1, 48.0f);
    EXPECT_EQ(editor->edit.preset, "None");
    EXPECT_FLOAT_EQ(editor->edit.develop.exposure, 0.75f);
    EXPECT_FLOAT_EQ(global<ui::globals::DevelopState>().exposure(), 0.75f);
    EXPECT_TRUE(global<ui::globals::CropState>().crop_set());
    EXPECT_EQ(global<ui::globals::CropState>().size_label().toStdString(), "64 × 32 px");
}

// "Default preset" changed in the settings: a photo opened afterwards starts from the new look,
// without a restart.
TEST_F(OpenPhoto, ADefaultPresetChosenInTheSettingsOpensTheNextPhotos) {
    {
        auto editor = cell->borrow_mut();
        vantrel_core::edit::DevelopParameters warm;
        warm.temperature = 12.0f;
        ASSERT_TRUE(vantrel_core::look::presets::save_user_preset(
            editor->looks->presets, folder.path() / "config" / "vantrel" / "Presets",
            vantrel_core::look::Preset::make("Warm", std::nullopt, warm)));
    }
    ASSERT_TRUE(open(photo_a));
    EXPECT_NE(cell->borrow()->edit.preset, "Warm");
    // The row's third choice: a preset of the user's own, the first of them.
    settings_page::apply_setting(cell, "raw.default_look", std::int32_t{2});
    ASSERT_EQ(cell->borrow()->settings.default_look, vantrel_core::look::DefaultLook::named("Warm"));
    ASSERT_TRUE(open(photo_b));
    auto editor = cell->borrow();
    EXPECT_EQ(editor->edit.preset, "Warm");
}

// The library's photos: marks known from the catalog show at once while a photo loads, and once
// one is shown the next one in the direction of travel is decoded ahead.
TEST_F(OpenPhoto, KnownMarksShowWhileLoadingAndTheNextPhotoIsDecodedAhead) {
    const auto photo_c = write_photo("c.jpg", Qt::darkMagenta);
    auto stored = vantrel_core::edit::Edit::defaults();
    stored.rating = 4;
    vantrel_store::save_edit(real_store(), photo_c, stored);
    ASSERT_TRUE(vantrel_store::flush(real_store(), 10));

    ASSERT_TRUE(open(photo_a));
    // The folder is listed with a as the current photo before the move on to b.
    ASSERT_TRUE(spin_until([&] {
        auto editor = cell->borrow();
        return editor->library->photos.size() == 3 && editor->library->current_path() == photo_a;
    }));
    ASSERT_TRUE(open(photo_b));
    const auto held = [&](const std::filesystem::path& path) {
        auto& state = cell->borrow()->loader->state();
        std::scoped_lock lock(state.mutex);
        return (state.held && state.held->path == path) || (state.ahead_request && state.ahead_request->path == path);
    };
    EXPECT_TRUE(spin_until([&] { return held(photo_c); }));
    ASSERT_TRUE(spin_until([&] {
        auto editor = cell->borrow();
        for (const auto& photo : editor->library->photos)
            if (photo.path == photo_c) return photo.marks_known;
        return false;
    }));
    EXPECT_EQ(global<ui::globals::LibraryState>().photo_rating(), 0);
    load::open_photo(cell, photo_c, std::nullopt, std::nullopt);
    EXPECT_EQ(global<ui::globals::LibraryState>().photo_rating(), 4);
}

// A camera maker with film looks but none on disk: the download is offered once per run, or
// started at once when automatic downloads are on, never while one runs.
TEST_F(OpenPhoto, FilmLooksOfTheMakerAreOfferedOncePerRun) {
    ASSERT_TRUE(open(photo_a));
    auto& film = global<ui::globals::FilmState>();
    const auto offer = [&](bool automatic, std::uint32_t state) {
        auto editor = cell->borrow_mut();
        editor->open->photo.facts.make = "FUJIFILM";
        editor->settings.auto_download_luts = automatic;
        editor->film_download_state = state;
        return load::offer_film_looks(*editor, *window);
    };
    EXPECT_FALSE(offer(false, 1));
    EXPECT_FALSE(film.download_prompt_open());
    EXPECT_TRUE(offer(true, 0));
    EXPECT_FALSE(film.download_prompt_open());
    EXPECT_FALSE(offer(false, 0));
    EXPECT_TRUE(film.download_prompt_open());
    EXPECT_EQ(film.vendor_name().toStdString(), "Fujifilm");
    film.set_download_prompt_open(false);
    EXPECT_FALSE(offer(false, 0));
    EXPECT_FALSE(film.download_prompt_open());
    // Another maker has nothing to offer.
    cell->borrow_mut()->film_offer_shown = false;
    cell->borrow_mut()->open->photo.facts.make = "Canon";
    EXPECT_FALSE(load::offer_film_looks(*cell->borrow_mut(), *window));
    EXPECT_FALSE(film.download_prompt_open());
}

// A HEIF file that only another RAW engine could read: the note, and the notice unless hidden.
TEST_F(OpenPhoto, AHeifDecodedByAnotherEngineSaysSo) {
    using vantrel_core::edit::RawEngine;
    ASSERT_TRUE(open(photo_a));
    auto& dialogs = global<ui::globals::DialogsState>();
    struct Case {
        const char* name;
        const char* file;
        std::optional<RawEngine> used;
        bool hidden;
        const char* note;
        bool notice;
    };
    const Case cases[] = {
        {"heif by the other engine", "x.HEIC", RawEngine::Apple, false, "RAW engine switched to Apple for this format", true},
        {"hidden warning keeps the note", "x.heif", RawEngine::Apple, true, "RAW engine switched to Apple for this format",
         false},
        {"the chosen engine", "x.hif", RawEngine::Brisco, false, "", false},
        {"not raw", "x.heic", std::nullopt, false, "", false},
        {"not heif", "x.dng", RawEngine::Apple, false, "", false},
    };
    for (const auto& c : cases) {
        dialogs.set_notice_visible(false);
        {
            auto editor = cell->borrow_mut();
            editor->file = folder.path() / c.file;
            editor->raw_engine_used = c.used;
            editor->settings.raw_engine = RawEngine::Brisco;
            editor->settings.hidden_warnings.clear();
            if (c.hidden) editor->settings.hidden_warnings.push_back("heif-engine");
            load::note_engine_switch(*editor, *window);
        }
        EXPECT_EQ(window->engine_notice().toStdString(), c.note) << c.name;
        EXPECT_EQ(dialogs.notice_visible(), c.notice) << c.name;
        if (c.notice) { EXPECT_EQ(dialogs.notice_title().toStdString(), "RAW engine not supported") << c.name; }
    }
}

// A photo double-clicked in the library that can't be opened: back to the library, with a notice.
TEST_F(OpenPhoto, AFailedOpenFromTheLibraryGoesBackWithANotice) {
    std::ofstream(folder.path() / "broken.jpg") << "not a photo";
    navigation::open_folder(cell, folder.path(), std::nullopt);
    std::optional<int> row;
    ASSERT_TRUE(spin_until([&] {
        auto editor = cell->borrow();
        const auto& library = *editor->library;
        for (std::size_t i = 0; i < library.view.size(); ++i)
            if (library.photos[library.view[i]].name == "broken.jpg") row = static_cast<int>(i);
        return row.has_value();
    }));
    EXPECT_FALSE(window->editor_showing());
    navigation::show_photo_at(cell, *row);
    auto& dialogs = global<ui::globals::DialogsState>();
    ASSERT_TRUE(spin_until([&] { return dialogs.notice_visible(); }));
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Couldn't open broken.jpg");
    EXPECT_FALSE(window->editor_showing());
    EXPECT_EQ(window->photo_state(), 0);
    EXPECT_TRUE(window->open_error().isEmpty());
    EXPECT_FALSE(cell->borrow()->file);
    EXPECT_FALSE(cell->borrow()->editor_loading->load());
}

TEST_F(OpenPhoto, FileWatchRaisesTheDialogAndKeepQuietensIt) {
    ASSERT_TRUE(open(photo_a));
    auto& dialogs = global<ui::globals::DialogsState>();
    const auto touch = [&] {
        std::filesystem::last_write_time(photo_a, std::filesystem::last_write_time(photo_a) + 10s);
    };
    file_watch::check(cell);
    EXPECT_EQ(dialogs.file_changed(), 0);

    touch();
    file_watch::check(cell);
    EXPECT_EQ(dialogs.file_changed(), 1);
    EXPECT_EQ(dialogs.file_changed_name().toStdString(), "a.jpg");

    dialogs.file_changed_choice(0);  // keep this version
    EXPECT_EQ(dialogs.file_changed(), 0);
    file_watch::check(cell);
    EXPECT_EQ(dialogs.file_changed(), 0);
    touch();
    file_watch::check(cell);
    EXPECT_EQ(dialogs.file_changed(), 1);
    dialogs.file_changed_choice(0);

    // A tick that finds the editor borrowed does nothing.
    touch();
    {
        auto held = cell->borrow();
        file_watch::check(cell);
    }
    EXPECT_EQ(dialogs.file_changed(), 0);
    dialogs.file_changed_choice(0);

    // Gone: the changed edit reaches the store before the dialog shows.
    auto& spy = spy_on_store();
    cell->borrow_mut()->edit.develop.exposure = 0.5f;
    std::filesystem::remove(photo_a);
    file_watch::check(cell);
    EXPECT_EQ(spy.saves(), 1);
    EXPECT_EQ(dialogs.file_changed(), 2);

    dialogs.file_changed_choice(2);  // close
    EXPECT_EQ(dialogs.file_changed(), 0);
    EXPECT_EQ(window->photo_state(), 0);
    EXPECT_FALSE(cell->borrow()->file);
}

TEST_F(OpenPhoto, ThumbnailShowsAsPlaceholderUntilThePhotoIsShownAndReloadOpensAgain) {
    QImage thumbnail(48, 32, QImage::Format_RGB32);
    thumbnail.fill(Qt::gray);
    load::open_photo(cell, photo_a, thumbnail, std::nullopt);
    EXPECT_EQ(window->photo_state(), 2);
    EXPECT_GT(global<ui::globals::EditorState>().placeholder_width(), 0.0);
    EXPECT_EQ(global<ui::globals::EditorState>().status_text().toStdString(), "Loading a.jpg…");
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 3; }));

    // Reloading commits a changed edit and decodes the file again.
    const auto generation = cell->borrow()->load_generation;
    auto& spy = spy_on_store();
    cell->borrow_mut()->edit.develop.exposure = 0.25f;
    global<ui::globals::DialogsState>().file_changed_choice(1);
    EXPECT_EQ(cell->borrow()->load_generation, generation + 1);
    ASSERT_TRUE(spin_until([&] {
        spy.drain();
        return window->photo_state() == 3;
    }));
    EXPECT_EQ(spy.saves(), 1);
}

// Reloading shows the library's picture of the photo while it decodes again, when it has one.
TEST_F(OpenPhoto, ReloadShowsTheLibrarysThumbnailWhenThereIsACurrentPhoto) {
    load::open_photo(cell, photo_a, std::nullopt, std::nullopt);
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 3; }));
    load::reload_photo(cell);
    EXPECT_EQ(window->photo_state(), 1);
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 3; }));

    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(spin_until([&] {
        auto editor = cell->borrow();
        const auto& library = *editor->library;
        return library.current && library.item_with_thumbnail(*library.current).has_value();
    }));
    load::reload_photo(cell);
    EXPECT_EQ(window->photo_state(), 2);
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 3; }));
}

TEST_F(OpenPhoto, ViewGeometryClampsZoomAndPan) {
    ASSERT_TRUE(open(photo_a));  // 96 × 64
    auto editor = cell->borrow_mut();
    editor->viewport_size = {1000, 800, 0, 0};
    ASSERT_TRUE(fit_view(*editor));
    // Fitted inside 32-pixel margins: the photo is shown larger than 100 %.
    EXPECT_NEAR(editor->zoom, 96.0f / 936.0f, 1e-6f);  // the width limits
    zoom_to(*editor, 0.01f, 0, 0);
    EXPECT_FLOAT_EQ(editor->zoom, 0.0625f);  // never closer than 1600 %
    EXPECT_FALSE(editor->fit);
    zoom_to(*editor, 5.0f, 0, 0);
    EXPECT_FLOAT_EQ(editor->zoom, 1.0f);  // never further out than 100 % for a small photo
    // A pan far beyond the photo keeps half of the narrow photo in view.
    clamp_pan(*editor, {1e6f, 1e6f, 1.0f, 0});
    EXPECT_FLOAT_EQ(editor->pan[0], 48.0f);
    EXPECT_FLOAT_EQ(editor->pan[1], 32.0f);

    // On a canvas smaller than the photo, asking for almost the fit snaps to it.
    editor->viewport_size = {50, 40, 0, 0};
    const auto fitted = viewport_transform(*editor);
    ASSERT_TRUE(fitted && fitted->scale >= 1);
    zoom_to(*editor, 0.9995f * fitted->scale, 10, 10);
    EXPECT_TRUE(editor->fit);
    EXPECT_FLOAT_EQ(editor->zoom, fitted->scale);
}

// Moving on at 100 % from the corner of one photo to one with a saved crop: the kept view fills
// the view with what the crop leaves, not with the uncropped photo around it.
TEST_F(OpenPhoto, TheViewCarriedToACroppedPhotoFillsTheViewWithTheCrop) {
    auto stored = vantrel_core::edit::Edit::defaults();
    stored.crop.image = {96, 64};
    stored.crop.rect = {16, 16, 80, 48};
    vantrel_store::save_edit(real_store(), photo_a, stored);
    ASSERT_TRUE(vantrel_store::flush(real_store(), 10));

    ASSERT_TRUE(open(photo_b));  // 96 × 64, uncropped
    KeepView keep;
    {
        auto editor = cell->borrow_mut();
        // The window's canvas says so too: a frame drawn meanwhile would take its size from there.
        window->setProperty("viewport_width", 40.0);
        window->setProperty("viewport_height", 30.0);
        editor->viewport_size = {40, 30, 0, 0};
        // 100 % at the photo's bottom-right corner.
        editor->pan = {56, 34};
        editor->zoom = 1;
        editor->fit = false;
        keep = *navigation::keep_view_of(true, false, std::pair{96u, 64u}, editor->pan, editor->zoom, editor->viewport_size);
    }
    load::open_photo(cell, photo_a, std::nullopt, keep);
    ASSERT_TRUE(spin_until([&] {
        auto editor = cell->borrow();
        return window->photo_state() == 3 && editor->file == photo_a && editor->edit.crop.rect.x0 == 16.0f;
    }));
    auto editor = cell->borrow();
    EXPECT_FLOAT_EQ(editor->zoom, 1);
    EXPECT_FALSE(editor->fit);
    // The crop's bottom-right corner at the view's: 80 − 40 and 48 − 30.
    EXPECT_FLOAT_EQ(editor->pan[0], 40);
    EXPECT_FLOAT_EQ(editor->pan[1], 18);
}

// Under the software renderer the canvas shows the frames through a read-back copy.
class OpenPhotoInTheWindow : public OpenPhoto {
protected:
    OpenPhotoInTheWindow() { main_window = true; }
};

TEST_F(OpenPhotoInTheWindow, TheCanvasShowsTheRenderedPhoto) {
    window->resize(1360, 860);
    ASSERT_TRUE(open(photo_a));
    auto* viewport = viewport_image();
    ASSERT_NE(viewport, nullptr);
    ASSERT_TRUE(spin_until([&] { return !viewport->read_back().isNull(); }, 10s));
    const QImage& shown = viewport->read_back();
    // The dark cyan photo sits in the middle of the canvas; the margins stay clear.
    const QColor centre(shown.pixel(shown.width() / 2 - 150, shown.height() / 2));
    EXPECT_GT(centre.green(), 100) << centre.name().toStdString();
    EXPECT_LT(centre.red(), 40) << centre.name().toStdString();
    EXPECT_EQ(qAlpha(shown.pixel(2, 2)), 0);
}

// The library's picture stays over the shown photo for 400 ms, unless another load has begun.
TEST_F(OpenPhotoInTheWindow, ThePlaceholderGoes400MsAfterThePhotoShows) {
    window->resize(1360, 860);
    ManualTimers timers;
    ScopedTimers scoped(timers);
    QImage thumbnail(48, 32, QImage::Format_RGB32);
    thumbnail.fill(Qt::gray);
    const auto placeholder = [&] { return frame::image_size(*window, "placeholder_image").has_value(); };
    load::open_photo(cell, photo_a, thumbnail, std::nullopt);
    EXPECT_TRUE(placeholder());
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 3; }));
    timers.advance(Millis{399});
    EXPECT_TRUE(placeholder());
    timers.advance(Millis{1});
    EXPECT_FALSE(placeholder());

    load::open_photo(cell, photo_b, thumbnail, std::nullopt);
    ASSERT_TRUE(spin_until([&] { return window->photo_state() == 3; }));
    timers.advance(Millis{200});
    load::open_photo(cell, photo_a, thumbnail, std::nullopt);
    timers.advance(Millis{200});  // b's removal finds a newer load
    EXPECT_TRUE(placeholder());
}

// A canvas without width or height draws nothing and keeps the change for a later frame.
TEST_F(OpenPhoto, AnEmptyCanvasDrawsNothingAndKeepsTheViewChange) {
    ASSERT_TRUE(open(photo_a));
    auto editor = cell->borrow_mut();
    for (const auto size : {std::array<std::uint32_t, 2>{0, 800}, std::array<std::uint32_t, 2>{1000, 0}}) {
        editor->viewport_size = {size[0], size[1], 0, 0};
        editor->view_changed = true;
        frame::present(*editor, *window);
        EXPECT_TRUE(editor->view_changed) << size[0] << " × " << size[1];
    }
    editor->viewport_size = {100, 80, 0, 0};
    frame::present(*editor, *window);
    EXPECT_FALSE(editor->view_changed);
}

TEST_F(OpenPhoto, RequestsBetweenFramesMakeOneFrameAndABusyGpuRetries) {
    spin_for(100ms);                         // the set-up's first frame
    cell->borrow()->gpu->device.poll(true);  // and the callbacks of its work
    ManualTimers timers;
    ScopedTimers scoped(timers);
    for (int i = 0; i < 5; ++i) frame::request_frame(cell);
    EXPECT_EQ(timers.pending(), 1u);
    cell->borrow_mut()->gpu_idle->store(false);
    timers.advance(Millis{0});
    // The frame found the GPU busy and asked again one millisecond later.
    EXPECT_EQ(timers.pending(), 1u);
    EXPECT_TRUE(cell->borrow()->frame_pending);
    cell->borrow_mut()->gpu_idle->store(true);
    timers.advance(Millis{1});
    EXPECT_FALSE(cell->borrow()->frame_pending);
}

}  // namespace
}  // namespace vantrel::editor
