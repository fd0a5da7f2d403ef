// The small rules behind opening and showing a photo: frame pacing, the textures the UI takes,
// zoom texts, preview sizes, file stamps, history ages, slider scalings and the opening history.
#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/frame/present.hpp"
#include "app/editor/frame/render_display.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/history/show_in_ui.hpp"
#include "app/editor/load/restore.hpp"
#include "app/editor/navigation/first_open.hpp"
#include "support/case_name.hpp"
#include "support/temp_folder.hpp"

#include <fstream>

#include <gtest/gtest.h>

namespace vantrel::editor {
namespace {

using irisel::gpu::TextureFormat;
namespace usage = irisel::gpu::TextureUsage;

TEST(FramePacing, RefreshIntervalFollowsTheMonitor) {
    // The rate is in millihertz and the interval is cut, not rounded: 1,000,000,000 / 144,000 =
    // 6,944.4 gives 6,944, and 60,000 gives 16,666 although the quotient is 16,666.67. A rate of 0
    // must not reach the division, so it takes the 60 Hz interval.
    EXPECT_EQ(frame::refresh_interval_us(144'000), 6'944u);
    EXPECT_EQ(frame::refresh_interval_us(60'000), 16'666u);
    EXPECT_EQ(frame::refresh_interval_us(0), 16'666u);  // no rate reported
}

TEST(ViewportTexture, OnlySampledRenderableRgba8IsTaken) {
    const std::uint32_t both = usage::texture_binding | usage::render_attachment;
    EXPECT_EQ(frame::texture_refusal(TextureFormat::rgba8unorm, both), std::nullopt);
    // Usage bits beyond the two needed are no reason to refuse, so the check has to mask the bits
    // and not compare the whole value.
    EXPECT_EQ(frame::texture_refusal(TextureFormat::rgba8unorm_srgb, both | usage::copy_src), std::nullopt);
    EXPECT_EQ(frame::texture_refusal(TextureFormat::rgba16float, both), frame::Refusal::InvalidFormat);
    EXPECT_EQ(frame::texture_refusal(TextureFormat::rgba8unorm, usage::texture_binding), frame::Refusal::InvalidUsage);
    EXPECT_EQ(frame::refusal_text(frame::Refusal::InvalidFormat), "InvalidFormat");
}

TEST(ZoomText, OneDecimalBelowTenPercent) {
    EXPECT_EQ(frame::zoom_text(1.0f).toStdString(), "100%");
    // The argument is photo pixels per screen pixel, so the text shows its inverse: 1 / 2.5 = 40%.
    EXPECT_EQ(frame::zoom_text(2.5f).toStdString(), "40%");
    // 1 / 16 is exactly 6.25%, a tie at one decimal. The expected text is 6.2%, so a formatter
    // that rounds halves up would fail here.
    EXPECT_EQ(frame::zoom_text(16.0f).toStdString(), "6.2%");
}

TEST(PreviewSize, AskedOnlyWhenThePhotoIsShrunkEnough) {
    EXPECT_EQ(frame::preview_request(1000, 800, 1200, 800), std::nullopt);  // fit 0.83
    // The smaller ratio decides: 1000 / 4000 = 0.25 against 800 / 3000 = 0.27, so the request is
    // 4000 × 0.25 by 3000 × 0.25.
    EXPECT_EQ(frame::preview_request(1000, 800, 4000, 3000), (std::pair<std::uint32_t, std::uint32_t>{1000, 750}));
    // A view without a size yet still asks for one pixel each way, so no side of a request is
    // zero.
    EXPECT_EQ(frame::preview_request(0, 0, 4000, 3000), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
}

// One comparison of two stamps, each written as size, seconds and nanoseconds. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits and underscores.
struct StampCase {
    const char* name;
    FileStamp known, now;
    bool changed;
};

class FileStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(FileStamps, ChangedByTheRules) {
    EXPECT_EQ(stamp_changed(GetParam().known, GetParam().now), GetParam().changed);
}

// Stands in the nanoseconds place of a stamp without a time. When both stamps carry it the seconds
// are ignored and the size decides: 0 and 9 seconds at size 10 count as unchanged. When one side
// has a time and the other has none, the file counts as changed.
constexpr auto kNo = FileStamp::kNoTime;
INSTANTIATE_TEST_SUITE_P(Cases, FileStamps,
                         ::testing::Values(StampCase{"same", {10, 5, 7}, {10, 5, 7}, false},
                                           StampCase{"touched", {10, 5, 7}, {10, 6, 7}, true},
                                           StampCase{"nanoseconds", {10, 5, 7}, {10, 5, 8}, true},
                                           StampCase{"size", {10, 5, 7}, {11, 5, 7}, true},
                                           StampCase{"no_times_same_size", {10, 0, kNo}, {10, 9, kNo}, false},
                                           StampCase{"no_times_other_size", {10, 0, kNo}, {12, 0, kNo}, true},
                                           StampCase{"time_appears", {10, 0, kNo}, {10, 5, 7}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain test beside the parameterised ones: those run under the suite name Cases/FileStamps,
// this one under FileStamps, so a test filter has to cover both.
TEST(FileStamps, MissingFileHasNone) {
    EXPECT_EQ(file_stamp("/nonexistent/photo.jpg"), std::nullopt);
}

TEST(HistoryAges, Table) {
    EXPECT_EQ(history::age_text(59'900), "now");
    // A negative age, as when the clock was set back after the step, reads as "now" and not as a
    // negative number.
    EXPECT_EQ(history::age_text(-5'000), "now");
    EXPECT_EQ(history::age_text(60'000), "1 min");
    // Ages are milliseconds and each unit is cut: one millisecond short of an hour is still 59
    // minutes.
    EXPECT_EQ(history::age_text(3'599'999), "59 min");
    EXPECT_EQ(history::age_text(3'600'000), "1 h");
    // The LL is needed: 29 × 86,400,000 = 2,505,600,000 does not fit a 32-bit int. The 23 extra
    // hours do not round the age up to 30 days, where months begin.
    EXPECT_EQ(history::age_text(29LL * 86'400'000 + 23 * 3'600'000), "29 d");
    EXPECT_EQ(history::age_text(2'592'000'000), "1 mo");
}

TEST(DevelopSliders, ScalingsAtTheEdges) {
    EXPECT_FLOAT_EQ(contrast_slider(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(contrast_slider(2.0f), 200.0f);
    // The three values fit 200 × log2(contrast) with the contrast held at 0.001 or more:
    // log2(0.001) = -9.966, times 200 is -1993.2. Without that floor a contrast of 0 would give
    // minus infinity.
    EXPECT_NEAR(contrast_slider(0.0f), -1993.2f, 0.1f);
    EXPECT_FLOAT_EQ(hue_center_slider(29.0f), 0.0f);
    // The slider's zero lies at 29 degrees and the result wraps into 0 up to, but not including,
    // 360: 10 - 29 = -19 becomes 341, and 389 - 29 = 360 becomes 0.
    EXPECT_FLOAT_EQ(hue_center_slider(10.0f), 341.0f);
    EXPECT_FLOAT_EQ(hue_center_slider(389.0f), 0.0f);
}

// Everything but the exposure stays at its default, so two edits built with the same exposure
// compare equal. The history tests below rely on that.
vantrel_core::edit::Edit edit_with_exposure(float exposure) {
    auto edit = vantrel_core::edit::Edit::defaults();
    edit.develop.exposure = exposure;
    return edit;
}

TEST(OpeningHistory, FirstStepsAndReopening) {
    load::LoadedPhoto never;
    const auto opened = load::opening_history(never, edit_with_exposure(0), 5);
    ASSERT_EQ(opened.steps().size(), 1u);
    EXPECT_EQ(opened.steps()[0].label, "Opened");

    load::LoadedPhoto no_history;
    no_history.saved_edit = edit_with_exposure(1);
    EXPECT_EQ(load::opening_history(no_history, edit_with_exposure(1), 5).steps()[0].label, "Saved edit");

    // Saved edits without a history: only those that change the picture were an edit; a rating
    // or a flag alone, on the whole photo with the "None" look, leaves it as it opens.
    const auto marked = [](std::uint8_t rating, vantrel_core::edit::PhotoFlag flag, float exposure) {
        auto edit = edit_with_exposure(exposure);
        edit.rating = rating;
        edit.flag = flag;
        return edit;
    };
    auto whole_in_pixels = marked(4, vantrel_core::edit::PhotoFlag::None, 0);
    // The crop still covers the whole photo but is expressed for a 3000 × 2000 size, so it may
    // differ from the default crop in value without counting as an edit.
    whole_in_pixels.crop = whole_in_pixels.crop.rescaled(3000, 2000);
    auto none_look = marked(2, vantrel_core::edit::PhotoFlag::Pick, 0);
    none_look.preset = "None";
    const std::pair<const char*, vantrel_core::edit::Edit> saved[] = {
        {"Opened", marked(3, vantrel_core::edit::PhotoFlag::None, 0)},
        {"Opened", marked(0, vantrel_core::edit::PhotoFlag::Reject, 0)},
        {"Opened", whole_in_pixels},
        {"Opened", none_look},
        {"Saved edit", marked(3, vantrel_core::edit::PhotoFlag::Pick, 0.5f)},
    };
    for (const auto& [label, edit] : saved) {
        load::LoadedPhoto photo;
        photo.saved_edit = edit;
        const auto history = load::opening_history(photo, edit, 5);
        ASSERT_EQ(history.steps().size(), 1u);
        // The rating is cast because an 8-bit integer would be streamed as a character.
        EXPECT_EQ(history.steps()[0].label, label) << "rating " << int(edit.rating);
        // The step holds the saved edit whichever label it gets, so the rating and flag survive
        // under "Opened" too.
        EXPECT_EQ(history.steps()[0].edit, edit);
    }

    // A history whose last step equals the saved edit gains nothing.
    vantrel_core::edit::EditHistory stored(vantrel_core::edit::Step{1, "Opened", edit_with_exposure(0), std::nullopt});
    stored.push(vantrel_core::edit::Step{2, "Exposure", edit_with_exposure(1), std::nullopt});
    load::LoadedPhoto reopened;
    reopened.saved_edit = edit_with_exposure(1);
    reopened.history = stored;
    const auto same = load::opening_history(reopened, edit_with_exposure(1), 9);
    EXPECT_EQ(same.steps().size(), 2u);
    EXPECT_EQ(same.current(), 1u);
}

TEST(OpeningHistory, OpenUndoReopenRedo) {
    // Opened, two changes, one undone, then saved: the stored history keeps the redo step. The
    // photo reopens with its edit adjusted for this session (its crop fitted to another decode
    // size): that amends the current step, and redo brings the second change back.
    using vantrel_core::edit::EditHistory;
    using vantrel_core::edit::Step;
    EditHistory stored(Step{1, "Opened", edit_with_exposure(0), std::nullopt});
    stored.push(Step{2, "Exposure +1.00", edit_with_exposure(1), std::nullopt});
    stored.push(Step{3, "Exposure +2.00", edit_with_exposure(2), std::nullopt});
    ASSERT_TRUE(stored.undo());
    // The trip through JSON has to keep the position as well as the steps; otherwise the undone
    // step would come back as the current one.
    auto read = EditHistory::from_json(stored.to_json());
    ASSERT_TRUE(read);

    load::LoadedPhoto reopened;
    reopened.saved_edit = edit_with_exposure(1);
    reopened.history = *read;
    auto as_opened = edit_with_exposure(1);
    as_opened.crop = as_opened.crop.rescaled(3000, 2000);
    // Guards the test itself: were the rescaled crop equal to the saved one, nothing would be
    // amended and the checks below would prove nothing.
    ASSERT_NE(as_opened, *reopened.saved_edit);

    // The saved edit equals the current step, so the difference in the edit as opened is taken as
    // an adjustment: still three steps, position 1, with the redo step in place.
    auto history = load::opening_history(reopened, as_opened, 9);
    ASSERT_EQ(history.steps().size(), 3u);
    EXPECT_EQ(history.current(), 1u);
    EXPECT_EQ(history.current_step().label, "Exposure +1.00");
    EXPECT_EQ(history.current_step().edit, as_opened);
    const auto redone = history.redo();
    ASSERT_TRUE(redone);
    // The redo step comes back as it was stored; the rescaled crop is not carried over to it.
    EXPECT_EQ(*redone, edit_with_exposure(2));

    // Every change undone: nothing was saved but the history, which keeps its steps to redo.
    ASSERT_TRUE(stored.undo());
    load::LoadedPhoto undone;
    undone.history = *EditHistory::from_json(stored.to_json());
    history = load::opening_history(undone, edit_with_exposure(0), 9);
    ASSERT_EQ(history.steps().size(), 3u);
    EXPECT_EQ(history.current(), 0u);
    EXPECT_EQ(history.redo(), edit_with_exposure(1));

    // Changed elsewhere since: a step of its own, which drops the redo step.
    reopened.saved_edit = edit_with_exposure(5);
    // Here the saved edit (exposure 5) differs from the current step (exposure 1), so a step is
    // pushed after position 1. The count is three again, because the new step replaces the one
    // with exposure 2; the label tells the two outcomes apart.
    history = load::opening_history(reopened, edit_with_exposure(5), 9);
    ASSERT_EQ(history.steps().size(), 3u);
    EXPECT_EQ(history.current_step().label, "Changed outside this session");
}

bool outside_library(const std::filesystem::path&) { return false; }
bool inside_library(const std::filesystem::path&) { return true; }

TEST(FirstOpen, CommandLineThenTheLastSession) {
    using Kind = navigation::FirstOpen::Kind;
    test_support::TempFolder folder;
    const auto sub = folder.path() / "sub";
    std::filesystem::create_directories(sub);
    const auto photo = folder.path() / "a.jpg", nested = sub / "b.jpg";
    // The temporary stream closes at the end of the statement, so the file exists on disk before
    // it is looked up.
    std::ofstream(photo) << "x";
    std::ofstream(nested) << "x";

    EXPECT_EQ(navigation::first_open(photo, true, std::nullopt, outside_library).kind, Kind::Photo);
    EXPECT_EQ(navigation::first_open(folder.path(), true, std::nullopt, outside_library).kind, Kind::Folder);
    EXPECT_EQ(navigation::first_open(folder.path() / "none.jpg", true, std::nullopt, outside_library).kind, Kind::Nothing);

    const settings::LastSession editing{folder.path(), photo, true};
    EXPECT_EQ(navigation::first_open(std::nullopt, true, editing, outside_library).kind, Kind::Photo);
    // The second argument governs the last session: when false, a session that could be restored
    // is ignored.
    EXPECT_EQ(navigation::first_open(std::nullopt, false, editing, outside_library).kind, Kind::Nothing);
    // In the photo library: the folder opens with nothing selected.
    const auto library = navigation::first_open(std::nullopt, true, editing, inside_library);
    EXPECT_EQ(library.kind, Kind::Folder);
    EXPECT_EQ(library.select, std::nullopt);
    // A photo in a subfolder: the folder opens with the photo selected.
    const auto deeper = navigation::first_open(std::nullopt, true, settings::LastSession{folder.path(), nested, true},
                                               outside_library);
    EXPECT_EQ(deeper.kind, Kind::Folder);
    EXPECT_EQ(deeper.select, nested);
    // The session's folder is a path that exists but is a file, so existence alone is not enough
    // to open it.
    EXPECT_EQ(navigation::first_open(std::nullopt, true, settings::LastSession{photo, std::nullopt, false},
                                     outside_library)
                  .kind,
              Kind::Nothing);
}

}  // namespace
}  // namespace vantrel::editor
