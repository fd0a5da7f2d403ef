// The export's rules that need no GPU: size fields, watermark options, the estimate's texts,
// the open photo's file names, the batch's report texts and the dialog's list and graphic.
#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/batch_export/left_out.hpp"
#include "app/editor/export_dialog/dialog.hpp"
#include "app/editor/export_dialog/estimate.hpp"
#include "app/editor/export_dialog/export_size.hpp"
#include "app/editor/export_dialog/read_options.hpp"
#include "app/editor/export_dialog/watermark_preview.hpp"
#include "app/editor/exporting/export_open_photo.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "support/case_name.hpp"
#include "support/env_var.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

namespace vantrel::editor {
namespace {

using vantrel_core::options::ExportSize;
using test_support::EnvVar;
using namespace std::chrono_literals;

// One row holds the size setting, what is known of the photo and the fields expected from them.
// The four values of `ExportSizeFields` stand in the order resize, keep proportions, width,
// height, so `{true, true, 750, 1000}` is a long edge of 1000 on a portrait.
struct SizeCase {
    const char* name;
    ExportSize size;
    // The photo's pixel size, or nullopt while it isn't known; then `aspect` has to stand in for
    // it. With both given the pixel size decides: 800 × 2667 / 4000 is 533.4, so 533, while the
    // rounded 1600 / 1069 would come out above 534.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> photo;
    // Width divided by height, so a portrait is below 1. The rows also pass zero, a negative, NaN
    // and infinity, for which the result is that of 1.5: 1000 / 1.5 gives 667.
    float aspect;
    ExportSizeFields fields;
};

class ExportSizeFieldsTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ExportSizeFieldsTable, Fields) {
    const auto& c = GetParam();
    EXPECT_EQ(export_size_fields(c.size, c.photo, c.aspect), c.fields);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportSizeFieldsTable,
    ::testing::Values(
        SizeCase{"full_no_photo_start_up", ExportSize::full(), std::nullopt, 1.5f, {false, true, 2048, 1365}},
        SizeCase{"full_with_photo", ExportSize::full(), std::pair{6000u, 4000u}, 1.5f, {false, true, 6000, 4000}},
        SizeCase{"full_portrait_no_photo", ExportSize::full(), std::nullopt, 0.75f, {false, true, 1536, 2048}},
        SizeCase{"long_edge_portrait", ExportSize::long_edge(1000), std::nullopt, 0.75f, {true, true, 750, 1000}},
        // A known photo size decides over a rounded picture's proportions: the fields show what
        // the export writes (4000 × 2667 and 2000 × 1329 at 800: 800 × 533 and 800 × 532).
        SizeCase{"long_edge_photo_over_preview", ExportSize::long_edge(800), std::pair{4000u, 2667u}, 1600.0f / 1069.0f,
                 {true, true, 800, 533}},
        SizeCase{"long_edge_photo_over_preview_2", ExportSize::long_edge(800), std::pair{2000u, 1329u}, 1600.0f / 1065.0f,
                 {true, true, 800, 532}},
        SizeCase{"long_edge_portrait_photo", ExportSize::long_edge(800), std::pair{2667u, 4000u}, 0.66f, {true, true, 533, 800}},
        // The export never enlarges: a photo no longer than the edge shows (and is written at) its own size.
        SizeCase{"long_edge_over_a_smaller_photo", ExportSize::long_edge(800), std::pair{600u, 400u}, 1.5f,
                 {true, true, 600, 400}},
        SizeCase{"long_edge_equal_to_the_photo", ExportSize::long_edge(800), std::pair{533u, 800u}, 0.66f,
                 {true, true, 533, 800}},
        SizeCase{"long_edge_a_pixel_under_the_photo", ExportSize::long_edge(800), std::pair{801u, 400u}, 2.0f,
                 {true, true, 800, 400}},
        SizeCase{"long_edge_ratio_zero", ExportSize::long_edge(1000), std::nullopt, 0.0f, {true, true, 1000, 667}},
        SizeCase{"long_edge_ratio_negative", ExportSize::long_edge(1000), std::nullopt, -2.0f, {true, true, 1000, 667}},
        SizeCase{"long_edge_ratio_nan", ExportSize::long_edge(1000), std::nullopt, std::nanf(""), {true, true, 1000, 667}},
        SizeCase{"long_edge_ratio_infinite", ExportSize::long_edge(1000), std::nullopt,
                 std::numeric_limits<float>::infinity(), {true, true, 1000, 667}},
        SizeCase{"long_edge_1_very_wide", ExportSize::long_edge(1), std::nullopt, 4000.0f, {true, true, 1, 1}},
        SizeCase{"long_edge_half_rounds_up", ExportSize::long_edge(5), std::nullopt, 2.0f, {true, true, 5, 3}},
        SizeCase{"exact_ignores_ratio", ExportSize::exact(800, 600), std::pair{100u, 900u}, 0.2f, {true, false, 800, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first of several photos: the edge is what the batch is written at, whatever the first's size.
TEST(ExportSizeFieldsOfABatch, KeepTheEdgeOverASmallerFirstPhoto) {
    // The last argument says that the size is for several photos. For one photo of 600 × 400 the
    // fields would show 600 × 400; here they keep the edge and take just the proportions from the
    // photo: 800 × 400 / 600 = 533.
    EXPECT_EQ(export_size_fields(ExportSize::long_edge(800), std::pair{600u, 400u}, 1.5f, true),
              (ExportSizeFields{true, true, 800, 533}));
    // This photo is longer than the edge, so nothing would be enlarged in either case. The height
    // shows where the proportions come from: 800 × 679 / 1062 = 511 is the photo's own, while the
    // 1.5 passed beside it would give 533.
    EXPECT_EQ(export_size_fields(ExportSize::long_edge(800), std::pair{1062u, 679u}, 1.5f, true),
              (ExportSizeFields{true, true, 800, 511}));
}

// The order of the four writes is part of what `push_export_size` promises, since whoever listens
// to one signal may read the other settings at that moment. The recorded list must match exactly,
// so a signal sent twice or left out fails the test as a wrong order does.
TEST(PushExportSize, WritesResizeLongEdgeWidthHeightInOrder) {
    ui::globals::SettingsState settings(nullptr);
    std::vector<std::string> order;
    // The recorders are connected before the push, or its signals would be missed. They capture
    // `order` by reference, which is declared after `settings` but isn't touched again once the
    // push is over.
    QObject::connect(&settings, &ui::globals::SettingsState::export_resize_changed, [&] { order.push_back("resize"); });
    QObject::connect(&settings, &ui::globals::SettingsState::export_keep_proportions_changed,
                     [&] { order.push_back("long_edge"); });
    QObject::connect(&settings, &ui::globals::SettingsState::export_long_edge_changed, [&] { order.push_back("width"); });
    QObject::connect(&settings, &ui::globals::SettingsState::export_exact_height_changed,
                     [&] { order.push_back("height"); });
    // An exact size turns resizing on and the kept proportions off, both the opposite of what a
    // new `SettingsState` starts with, so these two writes are real changes. The missing photo and
    // the 1.5 have no part in the result, as an exact size ignores them.
    push_export_size(settings, ExportSize::exact(800, 600), std::nullopt, 1.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"resize", "long_edge", "width", "height"}));
    EXPECT_TRUE(settings.export_resize());
    EXPECT_FALSE(settings.export_keep_proportions());
    EXPECT_EQ(settings.export_long_edge(), 800);
    EXPECT_EQ(settings.export_exact_height(), 600);
}

// The settings hold plain numbers in hundredths, while the export takes fractions and
// enumerations. `read_options` is the step between them, and it has to bring whatever number it
// finds into range, because a value cast to an enumeration unchecked could name no member of it.
TEST(ReadOptions, ClampsAndConvertsTheWatermarkFields) {
    using namespace vantrel_core::options;
    ui::globals::SettingsState s(nullptr);
    // Nearly every number set here lies outside its range, so the checks below see the limits: a
    // kind of 7 becomes the last kind, a spacing of 80 becomes 0.5 and not 0.8, a size of 0.1
    // becomes 0.005 and not 0.001, and an opacity of 150 becomes 1.0.
    s.set_watermark_kind(7);
    s.set_watermark_text(QStringLiteral("© me"));
    s.set_watermark_letter_spacing(80);
    s.set_watermark_size(0.1f);
    s.set_watermark_opacity(150);
    s.set_watermark_inset(40);
    s.set_watermark_color(3);
    s.set_watermark_anchor(12);
    // The graphic's path is passed in beside the settings and comes back unchanged in
    // `mark.graphic`; it isn't looked up on disk, as this one needn't exist.
    auto mark = export_dialog::read_options(s, std::filesystem::path("/w/logo.svg"));
    EXPECT_EQ(mark.kind, WatermarkKind::Graphic);
    EXPECT_EQ(mark.text, "© me");
    EXPECT_FLOAT_EQ(mark.letter_spacing, 0.5f);
    EXPECT_FLOAT_EQ(mark.placement.size, 0.005f);
    EXPECT_FLOAT_EQ(mark.placement.opacity, 1.0f);
    EXPECT_FLOAT_EQ(mark.placement.inset, 0.25f);
    EXPECT_EQ(mark.color, WatermarkColor::Black);
    EXPECT_EQ(mark.placement.anchor, WatermarkAnchor::BottomRight);
    EXPECT_EQ(mark.graphic, std::filesystem::path("/w/logo.svg"));

    // White is the answer at zero and below, black was the answer for 3 above. The other fields
    // still hold their out-of-range numbers from before, which doesn't matter as just the colour
    // is compared.
    for (int colour : {0, -1}) {
        s.set_watermark_color(colour);
        EXPECT_EQ(export_dialog::read_options(s, std::nullopt).color, WatermarkColor::White) << colour;
    }
    // The same settings object is now taken to the low ends. Anchors run from 0, top left, to 8,
    // bottom right, so -1 becomes top left; a spacing of -50 stops at -0.1, because letters may be
    // drawn a little closer but not on top of one another.
    s.set_watermark_kind(-3);
    s.set_watermark_letter_spacing(-50);
    s.set_watermark_anchor(-1);
    mark = export_dialog::read_options(s, std::nullopt);
    EXPECT_EQ(mark.kind, WatermarkKind::None);
    EXPECT_FLOAT_EQ(mark.letter_spacing, -0.1f);
    EXPECT_EQ(mark.placement.anchor, WatermarkAnchor::TopLeft);
}

// Each placement and text field at both ends of its range, read back as the export takes it.
struct ClampCase {
    // These names hold spaces, which GoogleTest doesn't accept in a test's name. They therefore go
    // through `test_support::case_name` together with the row's index, where the other tables
    // return their names directly.
    const char* name;
    // Plain function pointers, so the lambdas in the table can't capture anything: what they set
    // must be written out in their own body.
    void (*set)(ui::globals::SettingsState&);
    // One return type serves the whole table. Enumerations are cast to their number and a text is
    // compared by its length, so that a row for a new field needs no new test body.
    float (*read)(const vantrel_core::options::Watermark&);
    float expected;
};

class ReadOptionsClamp : public testing::TestWithParam<ClampCase> {};

// A fresh `SettingsState` per row leaves the other fields at their start values, so a failure
// points at the one field the row set.
TEST_P(ReadOptionsClamp, KeepsTheFieldInItsRange) {
    const auto& c = GetParam();
    ui::globals::SettingsState s(nullptr);
    c.set(s);
    EXPECT_FLOAT_EQ(c.read(export_dialog::read_options(s, std::nullopt)), c.expected);
}

using W = vantrel_core::options::Watermark;
using S = ui::globals::SettingsState;
// Percentages become fractions: a size of 40 is kept as 0.4, while 80 is cut to 0.5 and 0.1 raised
// to 0.005. Kinds end at 2 and anchors at 8. The trimmed text is measured in bytes: in UTF-8 "©
// me" takes 5, as the sign needs two, against 9 with its spaces and tab.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReadOptionsClamp,
    testing::Values(
        ClampCase{"size below", [](S& s) { s.set_watermark_size(0.1f); }, [](const W& w) { return w.placement.size; }, 0.005f},
        ClampCase{"size above", [](S& s) { s.set_watermark_size(80); }, [](const W& w) { return w.placement.size; }, 0.5f},
        ClampCase{"size kept", [](S& s) { s.set_watermark_size(40); }, [](const W& w) { return w.placement.size; }, 0.4f},
        ClampCase{"inset below", [](S& s) { s.set_watermark_inset(-5); }, [](const W& w) { return w.placement.inset; }, 0.0f},
        ClampCase{"inset above", [](S& s) { s.set_watermark_inset(40); }, [](const W& w) { return w.placement.inset; }, 0.25f},
        ClampCase{"opacity below", [](S& s) { s.set_watermark_opacity(-10); }, [](const W& w) { return w.placement.opacity; }, 0.0f},
        ClampCase{"opacity above", [](S& s) { s.set_watermark_opacity(150); }, [](const W& w) { return w.placement.opacity; }, 1.0f},
        ClampCase{"spacing below", [](S& s) { s.set_watermark_letter_spacing(-50); }, [](const W& w) { return w.letter_spacing; }, -0.1f},
        ClampCase{"spacing above", [](S& s) { s.set_watermark_letter_spacing(80); }, [](const W& w) { return w.letter_spacing; }, 0.5f},
        ClampCase{"kind below", [](S& s) { s.set_watermark_kind(-3); }, [](const W& w) { return float(w.kind); }, 0.0f},
        ClampCase{"kind above", [](S& s) { s.set_watermark_kind(7); }, [](const W& w) { return float(w.kind); }, 2.0f},
        ClampCase{"anchor below", [](S& s) { s.set_watermark_anchor(-1); }, [](const W& w) { return float(w.placement.anchor); }, 0.0f},
        ClampCase{"anchor above", [](S& s) { s.set_watermark_anchor(12); }, [](const W& w) { return float(w.placement.anchor); }, 8.0f},
        ClampCase{"anchor kept", [](S& s) { s.set_watermark_anchor(4); }, [](const W& w) { return float(w.placement.anchor); }, 4.0f},
        ClampCase{"text trimmed", [](S& s) { s.set_watermark_text(QStringLiteral("  © me \t")); },
                  [](const W& w) { return float(w.text.size()); }, float(std::string("© me").size())}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// `fit_ratio` returns the photo's ratio unless the user has fixed both sides. The steps build on
// one another: each changes one setting and keeps the earlier ones, so their order can't be
// changed without changing what is tested.
TEST(FitRatio, OnlyAnExactSizeReplacesThePhotosRatio) {
    ui::globals::SettingsState s(nullptr);
    // Both size fields are filled before a mode is chosen. The first two checks thereby show that
    // 800 and 0 have no influence while the photo's proportions are kept.
    s.set_export_long_edge(800);
    s.set_export_exact_height(0);
    EXPECT_FLOAT_EQ(export_list::fit_ratio(s, 0.75f), 0.75f);  // full size
    s.set_export_resize(true);
    EXPECT_FLOAT_EQ(export_list::fit_ratio(s, 0.75f), 0.75f);  // long edge
    s.set_export_keep_proportions(false);
    // The height is used as a divisor, and a field that is still 0 would make the ratio infinite.
    // Counted as 1 it gives 800 / 1 = 800, extreme but finite.
    EXPECT_FLOAT_EQ(export_list::fit_ratio(s, 0.75f), 800.0f);  // exact, height 0 counts as 1
    s.set_export_exact_height(600);
    EXPECT_FLOAT_EQ(export_list::fit_ratio(s, 0.75f), 800.0f / 600.0f);
}

// The longer side of the preview is 640 and the other follows the aspect: 640 / 2 = 320 for a wide
// mark, 640 × 0.5 = 320 for a tall one. At 5000 the height would be 0.128 pixels and is raised to
// 1, since a picture with no height couldn't be drawn.
TEST(WatermarkPreview, SizeFollowsTheAspect) {
    EXPECT_EQ(export_dialog::preview_size(2.0f), (std::pair<std::uint32_t, std::uint32_t>{640, 320}));
    EXPECT_EQ(export_dialog::preview_size(0.5f), (std::pair<std::uint32_t, std::uint32_t>{320, 640}));
    EXPECT_EQ(export_dialog::preview_size(5000.0f), (std::pair<std::uint32_t, std::uint32_t>{640, 1}));
}

TEST(Estimate, SizeTexts) {
    // Units go by thousands, and a number below 10 gets one decimal while a larger one gets none:
    // 2,400,000 bytes are 2.4 MB, 24,000,000 are 24 MB. Half a KB is raised to 1.0 KB, the
    // smallest size the text names.
    EXPECT_EQ(export_dialog::size_text(2'400'000).toStdString(), "≈ 2.4 MB");
    EXPECT_EQ(export_dialog::size_text(24'000'000).toStdString(), "≈ 24 MB");
    // The one-decimal rule holds for the smallest sizes too.
    EXPECT_EQ(export_dialog::size_text(500).toStdString(), "≈ 1.0 KB");
    EXPECT_EQ(export_dialog::size_text(123'456).toStdString(), "≈ 123 KB");
    EXPECT_EQ(export_dialog::size_text(3'210'000'000).toStdString(), "≈ 3.2 GB");
    // With no model there is nothing to estimate from, and the text is empty instead of a made-up
    // number.
    EXPECT_TRUE(export_dialog::estimate_text(std::nullopt, 0, 90, 100, 100).isEmpty());

    // A model with made-up factors, filled completely so that a clamped quality still meets a
    // usable one. Its arguments are format, quality, width and height; 9, 500 and -4 lie outside
    // what they can mean, and an index built from them unclamped could reach beyond `jpeg`.
    vantrel_io::export_::SizeModel model;
    model.jpeg.fill(1.0);
    model.png = 2.0;
    model.tiff = 3.0;
    // Out-of-range arguments are clamped, never passed on.
    EXPECT_FALSE(export_dialog::estimate_text(model, 9, 500, -4, 10).isEmpty());
    // Said as the rough guide it is.
    EXPECT_EQ(export_dialog::estimate_text(model, 1, 90, 2000, 1000),
              export_dialog::size_text(model.bytes(1, 90, 2000, 1000)) + " (rough guide)");
}

TEST(OpenPhotoNames, SuggestedStems) {
    using exporting::suggested_stem;
    // One extension is taken off, the last one, so "a.b.tif" keeps its inner dot. A leading dot
    // begins a name and not an extension, which is why ".hidden" stays whole. Where no usable name
    // is left, as for ".." or no photo, "export" stands in.
    EXPECT_EQ(suggested_stem(std::filesystem::path("/p/IMG_0001.CR3")), "IMG_0001");
    EXPECT_EQ(suggested_stem(std::filesystem::path("/p/.hidden")), ".hidden");
    EXPECT_EQ(suggested_stem(std::filesystem::path("/p/a.b.tif")), "a.b");
    EXPECT_EQ(suggested_stem(std::filesystem::path("/p/..")), "export");
    EXPECT_EQ(suggested_stem(std::nullopt), "export");
}

// The save dialog never offers the photo's own file: accepted, that name would be refused. Any
// other name is offered as it is, even when a file of that name exists (the dialog asks first).
TEST(OpenPhotoNames, TheOfferedNameIsNeverThePhotoItself) {
    // The files must really exist, because `offered_stem` has to find out on disk whether a name
    // leads back to the photo. `suggested_stem` above gets by with the path alone.
    test_support::TempFolder folder;
    // The stream is a temporary, so it is closed at the end of the statement and the file is on
    // disk before the next step looks for it.
    const auto touch = [&](const char* name) { std::ofstream(folder / name) << "x"; };
    // `b-2.jpg` is there to make the first free number for b.jpg a 3. The name "gone.jpg" from the
    // table is left out on purpose, as is any "c.jpg", which on a file system that tells case
    // apart is a different file from "c.JPG".
    for (const char* name : {"a.jpg", "b.jpg", "b-2.jpg", "c.JPG", "d.CR3", "d.jpg", "e.b.jpg", "noext"}) touch(name);
    // f.jpg and g.jpg are further names of the file a.jpg, one by a hard link and one by a
    // symbolic link. Their rows show that a photo reached by such a name is still recognised when
    // its own name would be offered, and a number is added: "f-2", "g-2".
    ASSERT_EQ(::link((folder / "a.jpg").c_str(), (folder / "f.jpg").c_str()), 0);
    std::filesystem::create_symlink(folder / "a.jpg", folder / "g.jpg");
    struct Case {
        const char* photo;
        const char* extension;
        const char* stem;
    } cases[] = {
        {"a.jpg", "jpg", "a-2"},      // the photo's own name
        {"b.jpg", "jpg", "b-3"},      // and the next is taken too
        {"a.jpg", "png", "a"},        // another format names another file
        {"c.JPG", "jpg", "c"},        // another file: names are told apart by case
        {"d.CR3", "jpg", "d"},        // a file of that name that isn't the photo: the dialog asks
        {"e.b.jpg", "jpg", "e.b-2"},  // only the last dot ends the stem
        {"f.jpg", "jpg", "f-2"},      // a hard link of another file is still the photo
        {"g.jpg", "jpg", "g-2"},      // so is a link to it
        {"noext", "jpg", "noext"},
        {"gone.jpg", "jpg", "gone"},  // a photo no longer on disk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.photo) + " as " + c.extension);
        // The stem comes back without the extension. For b.jpg the names are tried in turn: "b" is
        // the photo, "b-2" is taken, "b-3" is free. A number is sought just when the plain name is
        // the photo itself; d.jpg exists too, but the photo is d.CR3, so "d" stays.
        EXPECT_EQ(exporting::offered_stem(folder / c.photo, c.extension), c.stem);
    }
    EXPECT_EQ(exporting::offered_stem(std::nullopt, "jpg"), "export");
}

TEST(OpenPhotoNames, ElapsedTexts) {
    // The unit is the largest that gives at least one whole: 1500 ms are told in seconds with a
    // decimal, 12 ms stay milliseconds. The short ones come without a decimal.
    EXPECT_EQ(exporting::elapsed_text(1500ms), "1.5s");
    EXPECT_EQ(exporting::elapsed_text(12ms), "12ms");
    EXPECT_EQ(exporting::elapsed_text(40us), "40µs");
    EXPECT_EQ(exporting::elapsed_text(7ns), "7ns");
}

// The counts from which a `BatchOutcome` is built, and what the report should say of it. The batch
// itself has three photos in each row, whatever the other counts are, so a total of 3 in a text
// comes from there.
struct ReportCase {
    const char* name;
    batch_export::BatchOutcome::Kind kind;
    // Files the export wrote that are still in the folder. After a stop this is what deleting left
    // behind: 1 here with 2 deleted reads "2 photos deleted, 1 couldn't be".
    std::size_t exported;
    std::uint64_t deleted;
    std::size_t failures;
    const char* status;
    // False in the two rows that raise a notice and true in the others. A row with a notice title
    // and `timed` set would be a new kind of report.
    bool timed;
    const char* notice_title;
};

class BatchReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(BatchReport, Texts) {
    const auto& c = GetParam();
    batch_export::BatchOutcome outcome;
    outcome.kind = c.kind;
    // The same path is repeated, as these texts depend on how many entries there are and not on
    // their names.
    outcome.exported.assign(c.exported, "/out/x.jpg");
    outcome.deleted = c.deleted;
    outcome.photos.assign(3, "/in/x.jpg");
    for (std::size_t i = 0; i < c.failures; ++i) outcome.failures.push_back("bad.jpg: unreadable");
    // Shown with one decimal: 2345 ms become "2.3 s" in the texts of a completed batch. The
    // stopped rows have the same time but don't mention it.
    outcome.elapsed = 2345ms;
    // The cause is nested inside the error, as a real failure to start would carry it. The other
    // kinds leave `error` at its default.
    if (c.kind == batch_export::BatchOutcome::Kind::FailedToStart)
        outcome.error = base::Error("no GPU for exporting", base::Error("no adapter"));
    const auto report = batch_export::report_for(outcome, "/out");
    EXPECT_EQ(report.status.toStdString(), c.status);
    EXPECT_EQ(report.timed, c.timed);
    EXPECT_EQ(report.notice_title.toStdString(), c.notice_title);
}

using Kind = batch_export::BatchOutcome::Kind;
// A completed batch names its total just when something failed: "2 of 3" with one failure, but
// "Exported 1 photo" without, although the batch had three. A stopped one depends on two counts:
// files deleted and none left, files deleted and some left, none deleted and some kept, or nothing
// written at all. The rows with a count of one check the singular of noun and verb.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchReport,
    ::testing::Values(
        ReportCase{"failed_to_start", Kind::FailedToStart, 0, 0, 0, "", false, "Export failed"},
        ReportCase{"completed_with_failures", Kind::Completed, 2, 0, 1, "Exported 2 of 3 photos", false,
                   "1 photo couldn't be exported"},
        ReportCase{"completed", Kind::Completed, 3, 0, 0, "Exported 3 photos to /out in 2.3 s", true, ""},
        ReportCase{"completed_one", Kind::Completed, 1, 0, 0, "Exported 1 photo to /out in 2.3 s", true, ""},
        ReportCase{"stopped_all_deleted", Kind::Stopped, 0, 2, 0, "Export stopped: the 2 photos exported were deleted",
                   true, ""},
        ReportCase{"stopped_some_left", Kind::Stopped, 1, 2, 0, "Export stopped: 2 photos deleted, 1 couldn't be", true, ""},
        ReportCase{"stopped_one_deleted", Kind::Stopped, 0, 1, 0, "Export stopped: the 1 photo exported was deleted", true,
                   ""},
        ReportCase{"stopped_one_deleted_one_left", Kind::Stopped, 1, 1, 0, "Export stopped: 1 photo deleted, 1 couldn't be",
                   true, ""},
        ReportCase{"stopped_kept", Kind::Stopped, 2, 0, 0, "Export stopped: 2 of 3 photos exported to /out", true, ""},
        ReportCase{"stopped_before_any", Kind::Stopped, 0, 0, 0, "Export stopped", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchReportText, FailedToStartNamesTheCauseWithAFullStop) {
    batch_export::BatchOutcome outcome;
    outcome.kind = Kind::FailedToStart;
    outcome.error = base::Error("no GPU for exporting", base::Error("no adapter"));
    // Error and cause are joined by a colon, and the full stop is added by the report, not by the
    // error's own text.
    EXPECT_EQ(batch_export::report_for(outcome, "/out").notice_text.toStdString(), "no GPU for exporting: no adapter.");
}

// What a stopped export left out, and what a finished one couldn't write, is listed up to its
// first names and then counted: a notice of thousands would outgrow the window. A list that just
// fits stays whole: its last name takes no more room than "and 1 more".
TEST(BatchReportText, LongListsNameTheirFirstAndCountTheRest) {
    // Photos are numbered from 1, and the last `left` of them are the ones not reached. With 20
    // photos and 11 left, 9 were handled and the list begins at IMG_0010.
    struct Case {
        const char* name;
        std::size_t photos, left;
        std::string listed;
    };
    // Ten names are shown before the rest is counted, with one exception: at eleven, the line for
    // the rest would replace a single name, so that name is written instead. Twelve give ten names
    // "and 2 more"; 1390 give ten "and 1,380 more".
    for (const Case& c : {Case{"two", 4, 2, "IMG_0003.JPG, IMG_0004.JPG"},
                          Case{"eleven, all named", 20, 11,
                               "IMG_0010.JPG, IMG_0011.JPG, IMG_0012.JPG, IMG_0013.JPG, IMG_0014.JPG, IMG_0015.JPG, "
                               "IMG_0016.JPG, IMG_0017.JPG, IMG_0018.JPG, IMG_0019.JPG, IMG_0020.JPG"},
                          Case{"twelve", 20, 12,
                               "IMG_0009.JPG, IMG_0010.JPG, IMG_0011.JPG, IMG_0012.JPG, IMG_0013.JPG, IMG_0014.JPG, "
                               "IMG_0015.JPG, IMG_0016.JPG, IMG_0017.JPG, IMG_0018.JPG, … and 2 more"},
                          Case{"thousands", 1500, 1390,
                               "IMG_0111.JPG, IMG_0112.JPG, IMG_0113.JPG, IMG_0114.JPG, IMG_0115.JPG, IMG_0116.JPG, "
                               "IMG_0117.JPG, IMG_0118.JPG, IMG_0119.JPG, IMG_0120.JPG, … and 1,380 more"}}) {
        batch_export::BatchOutcome outcome;
        outcome.kind = Kind::Stopped;
        for (std::size_t i = 1; i <= c.photos; ++i)
            outcome.photos.push_back(fmt::format("/media/CARD/DCIM/IMG_{:04}.JPG", i));
        // The notice takes the photos behind this position as left out, so the list depends on
        // `photos` being in the order in which the batch works through them.
        outcome.handled = c.photos - c.left;
        // The result is optional, and its `second` is the text. It has to be asserted before it is
        // used, since reading an empty optional is undefined.
        const auto notice = batch_export::eject_stop_notice(outcome, "CARD", "/out");
        ASSERT_TRUE(notice) << c.name;
        // Plain "{}" writes no thousands separator, so the one case above 999 has its expected
        // counts spelled out.
        const auto counts = c.photos < 1000 ? fmt::format("{} of {} photos", c.left, c.photos) : "1,390 of 1,500 photos";
        EXPECT_EQ(notice->second, "Ejecting CARD stopped the export to /out: " + counts + " weren't exported (" + c.listed +
                                      ").")
            << c.name;
    }

    batch_export::BatchOutcome failed;
    failed.kind = Kind::Completed;
    failed.photos.assign(1500, "/in/x.jpg");
    for (int i = 1; i <= 1500; ++i) failed.failures.push_back(fmt::format("IMG_{:04}.JPG: unreadable", i));
    const auto lines = batch_export::report_for(failed, "/out").notice_text.toStdString();
    // Failures take a line each and have their own limit of 20. Twenty names and the line "and
    // 1,480 more" make 21 lines, which is 20 line breaks.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 20) << lines;
    EXPECT_TRUE(lines.starts_with("IMG_0001.JPG: unreadable\nIMG_0002.JPG: unreadable\n")) << lines;
    EXPECT_TRUE(lines.ends_with("\nIMG_0020.JPG: unreadable\nand 1,480 more")) << lines;
    // Twenty-one failures also need 21 lines when written out in full, so nothing is gained by
    // counting the last one. The number of line breaks is the same as before, and just the ending
    // tells the two cases apart.
    failed.failures.resize(21);
    const auto whole = batch_export::report_for(failed, "/out").notice_text.toStdString();
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 20) << whole;
    EXPECT_TRUE(whole.ends_with("\nIMG_0021.JPG: unreadable")) << whole;
}

// A quit's kept text counts the photos that failed apart from those written and those not
// reached, lists them as a finished batch's notice does, and keeps the list of what wasn't
// reached last, where the next start reads it; the start shows it as it was kept.
TEST(QuitText, FailedPhotosAreCountedAndNamedApart) {
    // Both ends are included: `names(87, 152)` gives 152 − 87 + 1 = 66 names.
    const auto names = [](std::size_t from, std::size_t to) {
        std::vector<std::string> out;
        for (std::size_t i = from; i <= to; ++i) out.push_back(fmt::format("IMG_{:04}.JPG", i));
        return out;
    };
    const std::vector<std::string> failed{"a.dng: not a photo", "b.dng: not a photo", "c.dng: not a photo"};
    struct Case {
        const char* name;
        std::vector<std::string> left, failures;
        std::size_t photos;
        std::string text;
    };
    const std::string lead = "VANTReL quit while exporting to /out: ";
    // The number exported isn't passed in but follows from the others: 152 photos less 66 not
    // reached and 3 failed are 83. Without a failure the text is the short sentence alone, and
    // with nothing left unreached the "Not reached" part is dropped. The list of names follows the
    // rule of ten, so 66 end in "and 56 more".
    const std::vector<Case> cases{
        {"none failed", names(3, 4), {}, 4, lead + "2 of 4 photos weren't exported (IMG_0003.JPG, IMG_0004.JPG)."},
        {"some failed, some not reached", names(87, 152), failed, 152,
         lead + "83 exported, 3 couldn't be, 66 not reached.\n3 photos couldn't be exported:\na.dng: not a photo\n"
                "b.dng: not a photo\nc.dng: not a photo\nNot reached: 66 of 152 photos weren't exported (IMG_0087.JPG, "
                "IMG_0088.JPG, IMG_0089.JPG, IMG_0090.JPG, IMG_0091.JPG, IMG_0092.JPG, IMG_0093.JPG, IMG_0094.JPG, "
                "IMG_0095.JPG, IMG_0096.JPG, … and 56 more)."},
        {"all reached, one failed", {}, {"a.dng: not a photo"}, 4,
         lead + "3 exported, 1 couldn't be.\n1 photo couldn't be exported:\na.dng: not a photo"},
        {"none written", names(4, 4), failed, 4,
         lead + "0 exported, 3 couldn't be, 1 not reached.\n3 photos couldn't be exported:\na.dng: not a photo\n"
                "b.dng: not a photo\nc.dng: not a photo\nNot reached: 1 of 4 photos wasn't exported (IMG_0004.JPG)."},
    };
    for (const Case& c : cases) {
        const auto text = batch_export::quit_text("/out", c.left, c.photos, c.failures);
        EXPECT_EQ(text, c.text) << c.name;
        // The flag says whether the text was read whole. A whole text that this code wrote must
        // come out unchanged, or a second start from the same file would show something other than
        // what was kept.
        EXPECT_EQ(batch_export::shown_kept_text(text, true), text) << c.name;
    }
    // Cut to what the next start reads, the failures and the count before the list still show.
    const auto long_text = batch_export::quit_text("/out", names(1, 9000), 9100, failed);
    const auto shown = batch_export::shown_kept_text(std::string_view(long_text).substr(0, 700), false);
    EXPECT_TRUE(shown.starts_with(lead + "97 exported, 3 couldn't be, 9,000 not reached.\n3 photos couldn't")) << shown;
    EXPECT_TRUE(shown.ends_with("IMG_0010.JPG, … and 8,990 more).")) << shown;
}

// The report of a batch of thousands counts as every other count of the window does, and a batch
// done in a moment doesn't say it took 0.0 s.
TEST(BatchReportText, CountsAreGroupedAndAMomentIsNoZero) {
    // Unlike the table above, these rows set the number of photos and the time themselves, as both
    // the grouping of thousands and the shortest times depend on them.
    struct Case {
        const char* name;
        Kind kind;
        std::size_t photos, exported, deleted, failures;
        std::chrono::nanoseconds elapsed;
        const char* status;
        const char* notice_title;
    };
    // 28,400 ms are "28.4 s", but 30 ms would round to "0.0 s" and become "under a second".
    // Separators must appear in whichever number reaches a thousand: "421 of 1,100" has one in the
    // total alone, and the failures' title has its own in "2,000".
    const Case cases[] = {
        {"completed", Kind::Completed, 1100, 1100, 0, 0, 28'400ms, "Exported 1,100 photos to /out in 28.4 s", ""},
        {"completed in a moment", Kind::Completed, 2, 2, 0, 0, 30ms, "Exported 2 photos to /out in under a second", ""},
        {"completed, one failed", Kind::Completed, 1100, 1099, 0, 1, 9s, "Exported 1,099 of 1,100 photos",
         "1 photo couldn't be exported"},
        {"completed, many failed", Kind::Completed, 12000, 10000, 0, 2000, 9s, "Exported 10,000 of 12,000 photos",
         "2,000 photos couldn't be exported"},
        {"stopped, kept", Kind::Stopped, 1100, 421, 0, 0, 9s, "Export stopped: 421 of 1,100 photos exported to /out", ""},
        {"stopped, all deleted", Kind::Stopped, 1100, 0, 1100, 0, 9s,
         "Export stopped: the 1,100 photos exported were deleted", ""},
        {"stopped, some left", Kind::Stopped, 3000, 1001, 1200, 0, 9s, "Export stopped: 1,200 photos deleted, 1,001 couldn't be",
         ""},
    };
    for (const Case& c : cases) {
        batch_export::BatchOutcome outcome;
        outcome.kind = c.kind;
        outcome.photos.assign(c.photos, "/in/x.jpg");
        outcome.exported.assign(c.exported, "/out/x.jpg");
        outcome.deleted = c.deleted;
        outcome.failures.assign(c.failures, "bad.jpg: unreadable");
        outcome.elapsed = c.elapsed;
        const auto report = batch_export::report_for(outcome, "/out");
        EXPECT_EQ(report.status.toStdString(), c.status) << c.name;
        EXPECT_EQ(report.notice_title.toStdString(), c.notice_title) << c.name;
    }
}

// Photos of two folders with one name (two folders of a card, each with its P002.JPG) are told
// apart by their folders in every list a notice shows; names no other photo has stay bare.
TEST(BatchReportText, PhotosOfTheSameNameAreToldApartByTheirFolders) {
    struct Case {
        const char* name;
        std::vector<std::filesystem::path> photos;
        // One shown name for each photo, in the order of `photos`; the two lists are compared
        // place by place.
        std::vector<std::string> shown;
    };
    // Parent folders are added until the names in a group differ, and the whole group gets the
    // same number of them. For c/1, c/2 and d/2 one folder isn't enough, since "2/P.JPG" would
    // appear twice, so all three get two; Q.JPG has no double and stays bare. A photo listed twice
    // can't be told apart, and the search ends at the top of its path.
    const std::vector<Case> cases{
        {"no two alike", {"/c/DCIM/100CARD/P001.JPG", "/c/DCIM/101CARD/P002.JPG"}, {"P001.JPG", "P002.JPG"}},
        {"two folders of a card",
         {"/c/DCIM/100CARD/P001.JPG", "/c/DCIM/100CARD/P002.JPG", "/c/DCIM/101CARD/P002.JPG"},
         {"P001.JPG", "100CARD/P002.JPG", "101CARD/P002.JPG"}},
        {"the folders alike too", {"/a/DCIM/100CARD/P002.JPG", "/b/DCIM/100CARD/P002.JPG"},
         {"a/DCIM/100CARD/P002.JPG", "b/DCIM/100CARD/P002.JPG"}},
        {"one of them higher up", {"/c/P002.JPG", "/c/DCIM/P002.JPG"}, {"c/P002.JPG", "DCIM/P002.JPG"}},
        {"three of one name", {"/c/1/P.JPG", "/c/2/P.JPG", "/d/2/P.JPG", "/c/3/Q.JPG"},
         {"c/1/P.JPG", "c/2/P.JPG", "d/2/P.JPG", "Q.JPG"}},
        {"the same photo twice", {"/c/1/P.JPG", "/c/1/P.JPG"}, {"c/1/P.JPG", "c/1/P.JPG"}},
        {"relative paths", {"1/P.JPG", "2/P.JPG"}, {"1/P.JPG", "2/P.JPG"}},
    };
    for (const Case& c : cases) EXPECT_EQ(batch_export::told_apart(c.photos), c.shown) << c.name;

    // The notices of a stop list them so.
    batch_export::BatchOutcome outcome;
    outcome.kind = Kind::Stopped;
    outcome.photos = {"/media/CARD/DCIM/100CARD/0P001.JPG", "/media/CARD/DCIM/100CARD/0P002.JPG",
                      "/media/CARD/DCIM/101CARD/0P002.JPG"};
    // One photo handled leaves the second and third, which share a name. The first isn't named in
    // the notice, but it still counts in the "of 3".
    outcome.handled = 1;
    const auto notice = batch_export::eject_stop_notice(outcome, "CARD", "/out");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->second, "Ejecting CARD stopped the export to /out: 2 of 3 photos weren't exported (100CARD/0P002.JPG, "
                              "101CARD/0P002.JPG).");
}

// One photo left out is said as one: "1 of 6 photos wasn't exported", and the next start reads
// that list back as it reads any other, whole or cut.
TEST(QuitText, OnePhotoLeftOutIsSaidAsOne) {
    // 6 photos less 1 not reached and 2 failed are 3 exported. The verb goes with the number left
    // out, the noun with the total, so "1 of 6 photos wasn't" is right.
    const auto text = batch_export::quit_text("/out", {"f.jpg"}, 6, {"b.jpg: not a photo", "c.jpg: not a photo"});
    EXPECT_EQ(text, "VANTReL quit while exporting to /out: 3 exported, 2 couldn't be, 1 not reached.\n2 photos couldn't be "
                    "exported:\nb.jpg: not a photo\nc.jpg: not a photo\nNot reached: 1 of 6 photos wasn't exported (f.jpg).");
    EXPECT_EQ(batch_export::shown_kept_text(text, true), text);
    // Left without its last argument, `quit_text` takes it that nothing failed. Here the total is
    // one as well, so the noun becomes singular too.
    EXPECT_EQ(batch_export::quit_text("/out", {"b.jpg"}, 1), "VANTReL quit while exporting to /out: 1 of 1 photo wasn't exported (b.jpg).");
    // A head cut within the name still shows what can be read of the list.
    const std::string head = "VANTReL quit while exporting to /out: 1 of 6 photos wasn't exported (f.j";
    EXPECT_EQ(batch_export::shown_kept_text(head, false),
              "VANTReL quit while exporting to /out: 1 of 6 photos wasn't exported (… and 1 more).");
}

// The heading of the next start's notice says what happened: a stop, where photos weren't
// reached; where every photo was, what failed.
TEST(QuitText, TheHeadingSaysWhatHappened) {
    struct Case {
        const char* name;
        std::string text;
        const char* heading;
    };
    // Made into a string because the other rows are strings; the text is the one shown when the
    // kept bytes can't be used.
    const std::string damaged(batch_export::kDamagedKeptText);
    // `kept_heading` has nothing but the text to go by, so it must recognise the wording that
    // `quit_text` writes. Failures make the heading just where no photo was left unreached;
    // "failed and not reached" is still a stop. Text with no sign of either, such as the damaged
    // one, falls back to the stop. A change of wording in `quit_text` has to keep these rows true.
    const std::vector<Case> cases{
        {"not reached", batch_export::quit_text("/out", {"c.jpg", "d.jpg"}, 4), "Export stopped by quitting"},
        {"one not reached", batch_export::quit_text("/out", {"d.jpg"}, 4), "Export stopped by quitting"},
        {"failed and not reached", batch_export::quit_text("/out", {"f.jpg"}, 6, {"b.jpg: x", "c.jpg: x"}),
         "Export stopped by quitting"},
        {"every photo reached, two failed", batch_export::quit_text("/out", {}, 6, {"b.jpg: x", "c.jpg: x"}),
         "2 photos couldn't be exported"},
        {"every photo reached, one failed", batch_export::quit_text("/out", {}, 6, {"b.jpg: x"}),
         "1 photo couldn't be exported"},
        {"thousands reached, thousands failed",
         batch_export::quit_text("/out", {}, 12000, std::vector<std::string>(2000, "b.jpg: x")),
         "2,000 photos couldn't be exported"},
        {"damaged", damaged, "Export stopped by quitting"},
        {"an earlier version's", "VANTReL quit while exporting to /out: 3 of 4 photos weren't exported (b, c, d).",
         "Export stopped by quitting"},
    };
    // The text is printed with a failure, as the heading is read out of it and the name alone
    // wouldn't show why it went wrong.
    for (const Case& c : cases) EXPECT_EQ(batch_export::kept_heading(c.text), c.heading) << c.name << ": " << c.text;
}

// Adds nothing to the window fixture, whose `window`, `cell` and `global<>()` the tests use; it
// gives them a group name of their own.
class ExportDialog : public editor_test::WindowFixture {};

// What stands where the next start looks for the stopped export's text but can't be read (a
// FIFO, a folder, a link to nothing) is said where the user looks, as any other own file that
// can't be read is, and left as it is; a text of failures alone is headed by them.
TEST_F(ExportDialog, TheNextStartSaysAKeptTextItCantReadAndHeadsFailuresByThem) {
    test_support::TempFolder home;
    // Points the app's config folder into the temp folder, so that the test finds and removes its
    // own file and not that of the user running it.
    const EnvVar config("XDG_CONFIG_HOME", (home.path() / "config").string());
    const auto kept = home.path() / "config" / "vantrel" / std::string(batch_export::kStoppedExportName);
    // Neither `mkfifo` nor an output stream creates missing folders, so the parent has to be there
    // before the first case.
    std::filesystem::create_directories(kept.parent_path());
    struct Case {
        const char* name;
        // Returns void because GoogleTest's `ASSERT_` macros leave their function with a plain
        // `return`.
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0); }, "not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(kept); }, "Is a directory"},
        {"a link to nothing", [&] { std::filesystem::create_symlink(home.path() / "gone", kept); }, "No such file"},
    };
    auto& dialogs = global<ui::globals::DialogsState>();
    for (const Case& c : cases) {
        // An `ASSERT_` inside the lambda ends just the lambda. This wrapper carries its failure
        // over to the test, which would otherwise go on without the FIFO and report a misleading
        // result.
        ASSERT_NO_FATAL_FAILURE(c.make());
        // Hidden before each call, or the notice from the previous case would satisfy the check by
        // itself.
        dialogs.set_notice_visible(false);
        batch_export::tell_stopped_export(*window);
        EXPECT_TRUE(dialogs.notice_visible()) << c.name;
        EXPECT_EQ(dialogs.notice_title().toStdString(), "Kept export report can't be read") << c.name;
        const auto text = dialogs.notice_text().toStdString();
        EXPECT_TRUE(text.starts_with("What VANTReL kept in " + kept.string() + " about an export at an earlier quit can't be read ("))
            << text;
        // The reason is sought anywhere in the text, since it stands in brackets in the middle,
        // after the path and before the closing sentence.
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with("It is left as it is.")) << text;
        std::error_code ec;
        // Asks about the entry itself without following it. A plain `exists(kept)` would look
        // behind the link to nothing and say that it is gone although it was left alone.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept, ec))) << c.name << " was removed";
        // The case is over, and the next one needs the name free. The folder is empty, so the
        // non-recursive `remove` is enough.
        std::filesystem::remove(kept, ec);
    }

    const auto failures = batch_export::quit_text("~/Exports", {}, 6, {"b.jpg: not a photo", "c.jpg: not a photo"});
    // The stream is closed at the end of the statement, so the text is complete on disk when it is
    // read two lines on.
    std::ofstream(kept, std::ios::binary) << failures;
    dialogs.set_notice_visible(false);
    batch_export::tell_stopped_export(*window);
    EXPECT_EQ(dialogs.notice_title().toStdString(), "2 photos couldn't be exported");
    EXPECT_EQ(dialogs.notice_text().toStdString(), failures);
    // A text that could be read has been said and is taken away, so it doesn't come up at each
    // start. This is the opposite of the unreadable entries above, which stay.
    EXPECT_FALSE(std::filesystem::exists(kept));
}

// What a quit kept about a stopped export, as the next start finds it: the kept text of this
// version, a whole list an earlier version kept (also past what is read of it), and bytes that
// aren't text. Each is said once in its notice, never raw and never longer than a few names, and
// removed.
TEST_F(ExportDialog, TheNextStartSaysAStoppedExportWhateverWasKeptOfIt) {
    test_support::TempFolder home;
    const EnvVar config("XDG_CONFIG_HOME", (home.path() / "config").string());
    const auto kept = home.path() / "config" / "vantrel" / std::string(batch_export::kStoppedExportName);
    std::filesystem::create_directories(kept.parent_path());
    // The list as it was kept in full: numbers with five digits, joined by a comma and a space,
    // both ends included.
    const auto old_list = [](std::size_t from, std::size_t to) {
        std::string names;
        for (std::size_t i = from; i <= to; ++i) names += fmt::format("{}IMG_{:05}.JPG", i == from ? "" : ", ", i);
        return names;
    };
    struct Case {
        const char* name;
        // What is in the file at the start, which may be no text at all; `shown` is what the
        // notice makes of it.
        std::string bytes;
        std::string shown;
    };
    const std::string lead = "VANTReL quit while exporting to ~/Exports: ";
    const std::string damaged =
        "VANTReL quit while an export ran, but what it kept about the photos left out is damaged and can't be shown.";
    const std::string first_ten = old_list(700, 709);
    // The rest is counted from the number in the sentence and not from the names, of which a part
    // may not have been read: 236 − 10 = 226 and 9301 − 10 = 9,291. The sentence's own numbers
    // stay as they were written, without separators if it had none. The zero byte needs the length
    // 7, as a string built from the literal alone would stop after "abc".
    const std::vector<Case> cases{
        {"this version's", lead + "9,301 of 10,000 photos weren't exported (" + first_ten + ", … and 9,291 more).",
         lead + "9,301 of 10,000 photos weren't exported (" + first_ten + ", … and 9,291 more)."},
        {"an earlier version's list", lead + "236 of 240 photos weren't exported (" + old_list(5, 240) + ").",
         lead + "236 of 240 photos weren't exported (" + old_list(5, 14) + ", … and 226 more)."},
        {"an earlier version's list past the cap", lead + "9301 of 10000 photos weren't exported (" + old_list(700, 9999) +
                                                        ").",
         lead + "9301 of 10000 photos weren't exported (" + first_ten + ", … and 9,291 more)."},
        {"not text", lead + "1 of 1 photo weren't exported (a\xff\xfe.jpg).", damaged},
        {"a control byte", "VANTReL quit \x1b[2J", damaged},
        {"a zero byte", std::string("abc\0def", 7), damaged},
        {"empty", "", damaged},
    };
    auto& dialogs = global<ui::globals::DialogsState>();
    for (const Case& c : cases) {
        // Written in binary so the bytes arrive unchanged, and emptied first so that nothing of an
        // earlier case remains.
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << c.bytes;
        dialogs.set_notice_visible(false);
        batch_export::tell_stopped_export(*window);
        EXPECT_TRUE(dialogs.notice_visible()) << c.name;
        EXPECT_EQ(dialogs.notice_title().toStdString(), "Export stopped by quitting") << c.name;
        EXPECT_EQ(dialogs.notice_text().toStdString(), c.shown) << c.name;
        // Damaged text is removed too: it could be read but not shown, and reading it again would
        // give the same answer.
        EXPECT_FALSE(std::filesystem::exists(kept)) << c.name;
    }
    // Nothing kept: nothing said.
    dialogs.set_notice_visible(false);
    // The last case has had its file removed, so the config folder is now without one. A start
    // with nothing to tell must leave the notice closed.
    batch_export::tell_stopped_export(*window);
    EXPECT_FALSE(dialogs.notice_visible());
}

TEST_F(ExportDialog, RemovingPhotosKeepsTheOrder) {
    std::vector<std::pair<std::filesystem::path, std::optional<QImage>>> photos;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) photos.push_back({std::filesystem::path("/p") / name, std::nullopt});
    auto& dialogs = global<ui::globals::DialogsState>();
    // Reads the rows anew at each call, so the checks see what the dialog's list holds at that
    // moment.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& row : dialogs.export_photos()->rows())
            out.push_back(row.toMap().value(QStringLiteral("name")).toString().toStdString());
        return out;
    };
    {
        // Borrowed for the whole block, since these functions take the editor itself and not its
        // cell.
        auto editor = cell->borrow_mut();
        export_dialog::open_for_photos(*editor, *window, photos);
        EXPECT_EQ(dialogs.export_photo_count(), 5);
        EXPECT_TRUE(dialogs.export_batch());
        // No thumbnails yet: the proportions of a usual photo.
        EXPECT_FLOAT_EQ(dialogs.export_aspect(), 1.5f);

        export_dialog::remove_photo(*editor, *window, 1);
        EXPECT_EQ(names(), (std::vector<std::string>{"a.jpg", "c.jpg", "d.jpg", "e.jpg"}));
        EXPECT_EQ(dialogs.export_photo_count(), 4);
        // A position below zero counts as the first, so -7 takes a.jpg. A position behind the end,
        // as the 3 for three photos below, removes nothing.
        export_dialog::remove_photo(*editor, *window, -7);
        EXPECT_EQ(names(), (std::vector<std::string>{"c.jpg", "d.jpg", "e.jpg"}));
        export_dialog::remove_photo(*editor, *window, 3);
        EXPECT_EQ(names().size(), 3u);
        // The editor has its own list, from which the export works, beside the rows the dialog
        // shows. Both must lose the same photo, or the export would write one the user had taken
        // out.
        EXPECT_EQ(editor->export_list,
                  (std::vector<std::filesystem::path>{"/p/c.jpg", "/p/d.jpg", "/p/e.jpg"}));
    }
}

TEST_F(ExportDialog, InTheLibraryTheSelectedPhotosAreListedInViewOrderElseTheCurrentOne) {
    // Shared with the editor below, so later changes through this pointer are what the next `open`
    // sees.
    auto library = std::make_shared<library::Library>(nullptr, library::LibraryUi{}, library::LibraryServices{});
    for (const char* name : {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg", "/p/d.jpg"}) {
        library->photos.push_back({});
        library->photos.back().path = name;
    }
    // `view` holds positions in `photos` in the order shown, while `selected` is indexed by the
    // photo itself. Going through 3, 0, 2, 1 and keeping those selected gives d, a, c; b is left
    // out, as its entry is false.
    library->view = {3, 0, 2, 1};  // sorted some other way
    library->selected = {true, false, true, true};
    QImage wide(60, 20, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    // One slot per photo, by the same index as `photos`. Just a.jpg has a picture, and it comes
    // second in the list, so the check below shows that d.jpg without one is passed over: 60 / 20
    // = 3.
    library->thumbnail_slots.resize(4);
    library->thumbnail_slots[0].image = wide;
    cell->borrow_mut()->library = library;
    auto& dialogs = global<ui::globals::DialogsState>();

    // Takes the cell and borrows the editor itself, so the test must not be holding a borrow here.
    // The borrows around this call are temporaries that end with their statement.
    export_dialog::open(cell);
    EXPECT_EQ(cell->borrow()->export_list,
              (std::vector<std::filesystem::path>{"/p/d.jpg", "/p/a.jpg", "/p/c.jpg"}));
    EXPECT_EQ(dialogs.export_photo_count(), 3);
    EXPECT_TRUE(dialogs.export_batch());
    // Zero stands for "no single source size", as several photos have none in common.
    EXPECT_EQ(dialogs.export_source_width(), 0);
    EXPECT_TRUE(dialogs.export_dialog_open());
    // The first photo with a thumbnail gives the proportions.
    EXPECT_FLOAT_EQ(dialogs.export_aspect(), 3.0f);

    // With nothing selected, `open` falls back to the current photo, and without that the list
    // becomes empty: what an earlier opening left in it must not be exported.
    library->selected = {false, false, false, false};
    library->current = 2;
    export_dialog::open(cell);
    EXPECT_EQ(cell->borrow()->export_list, (std::vector<std::filesystem::path>{"/p/c.jpg"}));
    library->current.reset();
    export_dialog::open(cell);
    EXPECT_TRUE(cell->borrow()->export_list.empty());
    EXPECT_EQ(dialogs.export_photo_count(), 0);
}

TEST_F(ExportDialog, TheFirstThumbnailGivesTheAspect) {
    QImage tall(40, 80, QImage::Format_RGB32);
    tall.fill(Qt::gray);
    auto editor = cell->borrow_mut();
    // The first photo has no thumbnail, so the second one's 40 / 80 = 0.5 is taken. At full size
    // with no photo size known, the longer side is 2048 and the other 2048 × 0.5 = 1024.
    export_dialog::open_for_photos(*editor, *window, {{"/p/a.jpg", std::nullopt}, {"/p/b.jpg", tall}});
    EXPECT_FLOAT_EQ(global<ui::globals::DialogsState>().export_aspect(), 0.5f);
    // In spite of its name this setting feeds the width field, so on a portrait it holds the
    // shorter side.
    EXPECT_EQ(global<ui::globals::SettingsState>().export_long_edge(), 1024);
    EXPECT_EQ(global<ui::globals::SettingsState>().export_exact_height(), 2048);
}

// The first photo's thumbnail is a pixel off in its small size: its file's own size follows, and
// the fields show what the export writes (4000 × 2667 at a long edge of 800: 800 × 533).
TEST_F(ExportDialog, ABatchsSizeFieldsFollowItsFirstPhotosOwnSize) {
    test_support::TempFolder folder;
    const auto photo = folder.path() / "wide.jpg";
    QImage wide(4000, 2667, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    // A real file is needed, as its size is read from disk after the dialog has opened.
    ASSERT_TRUE(wide.save(QString::fromStdString(photo.string()), "JPG", 50));
    QImage thumbnail(384, 257, QImage::Format_RGB32);
    thumbnail.fill(Qt::gray);
    auto& settings = global<ui::globals::SettingsState>();
    {
        auto editor = cell->borrow_mut();
        // Set in the editor before the dialog opens, because opening fills the fields from here.
        editor->settings.export_options.size = ExportSize::long_edge(800);
        export_dialog::open_for_photos(*editor, *window, {{photo, thumbnail}, {"/p/b.jpg", std::nullopt}});
    }
    // 800 × 257 / 384 = 535, two more than the export will write. This must be checked before the
    // spinning starts, since the file's own size replaces it from then on.
    EXPECT_EQ(settings.export_exact_height(), 535) << "the thumbnail's proportions until the file's come";
    ASSERT_TRUE(test_support::spin_until([&] { return settings.export_exact_height() == 533; }, 10s))
        << settings.export_exact_height();
    EXPECT_EQ(settings.export_long_edge(), 800);
    EXPECT_FLOAT_EQ(global<ui::globals::DialogsState>().export_aspect(), 4000.0f / 2667.0f);

    // Fields changed before the file's size comes are the user's: they stay.
    {
        auto editor = cell->borrow_mut();
        export_dialog::open_for_photos(*editor, *window, {{photo, thumbnail}});
    }
    // Changed straight after opening, before the event loop has had a turn, so the file's size
    // can't have come first.
    settings.set_export_keep_proportions(false);
    settings.set_export_exact_height(1000);
    // A condition that is never met makes this a wait of one second, and its result is ignored on
    // purpose. The late size gets its chance to overwrite the fields, without which the checks
    // below would prove nothing.
    test_support::spin_until([] { return false; }, 1s);
    EXPECT_EQ(settings.export_exact_height(), 1000);
    EXPECT_FALSE(settings.export_keep_proportions());
}

TEST_F(ExportDialog, AKnownFontListIsKeptAndAnUnknownFontSelectsTheFirst) {
    auto& dialogs = global<ui::globals::DialogsState>();
    // A list that is already there must not be read again. The count of 3 after the call shows
    // that these made-up names weren't replaced by the system's fonts.
    dialogs.font_choices()->set_rows({QStringLiteral("Alpha"), QStringLiteral("Inter"), QStringLiteral("Zeta")});
    auto editor = cell->borrow_mut();
    editor->settings.export_options.watermark.font = "Zeta";
    export_dialog::fill_size_and_fonts(*editor, *window, std::nullopt, 1.5f);
    EXPECT_EQ(dialogs.font_index(), 2);
    EXPECT_EQ(dialogs.font_choices()->count(), 3);
    editor->settings.export_options.watermark.font = "Nowhere Sans";
    export_dialog::fill_size_and_fonts(*editor, *window, std::nullopt, 1.5f);
    // An index that points to no row would leave the choice blank, so a font missing from a list
    // already filled selects the first row.
    EXPECT_EQ(dialogs.font_index(), 0);
    EXPECT_TRUE(dialogs.fonts_ready());
}

// A saved font that isn't installed here is put in front of the list, so that it can still be seen
// and kept. One already in the list isn't added again: "Inter" is there exactly once, whether it
// was installed or added as the saved one.
TEST(FontList, AnUnknownSavedFontComesFirst) {
    const auto names = export_dialog::font_names("Nowhere Sans 7");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Nowhere Sans 7");
    const auto inter = export_dialog::font_names("Inter");
    EXPECT_EQ(std::count(inter.begin(), inter.end(), "Inter"), 1);
}

class KeepGraphic : public ::testing::Test {
protected:
    // Creates the folders on the way and returns the path, so a test can make a file and name it
    // in one line. The stream is closed before the return.
    std::filesystem::path write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // GoogleTest builds a new fixture object for each test, so a "config" folder made in one test
    // isn't there in the next.
    test_support::TempFolder folder;
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10"/></svg>)";
};

TEST_F(KeepGraphic, CopiesIntoWatermarksAndKeepsOneAlreadyThere) {
    const auto config = folder.path() / "config";
    const auto chosen = write(folder.path() / "in" / "logo.svg", svg);
    // The config folder doesn't exist yet; keeping the file has to create it along with
    // "Watermarks".
    auto kept = export_dialog::keep_graphic_file(chosen, config);
    ASSERT_TRUE(kept) << kept.error().full();
    EXPECT_EQ(*kept, config / "Watermarks" / "logo.svg");
    EXPECT_TRUE(std::filesystem::exists(*kept));

    // Already in the folder: kept where it is, nothing copied.
    const auto inside = write(config / "Watermarks" / "mark.svg", svg);
    // An unchanged write time shows that the file wasn't copied onto itself, which could empty it
    // halfway.
    const auto before = std::filesystem::last_write_time(inside);
    kept = export_dialog::keep_graphic_file(inside, config);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, inside);
    EXPECT_EQ(std::filesystem::last_write_time(inside), before);
}

TEST_F(KeepGraphic, RefusesWhatIsNoGraphicOrHasNowhereToGo) {
    const auto text = write(folder.path() / "notes.txt", "just words");
    // The contents decide, and just words are no graphic. This call and the next fail for
    // different reasons, a wrong kind of file and a missing one.
    EXPECT_FALSE(export_dialog::keep_graphic_file(text, folder.path() / "config"));
    EXPECT_FALSE(export_dialog::keep_graphic_file(folder.path() / "missing.svg", folder.path() / "config"));
    const auto logo = write(folder.path() / "logo.svg", svg);
    // The graphic is a good one this time, so the error can come from nothing but the missing
    // folder.
    auto none = export_dialog::keep_graphic_file(logo, std::nullopt);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().full(), "no folder for the app's data");
    // Refusing must come before creating: a failed choice leaves no empty folder behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "config"));
}

TEST_F(ExportDialog, AChosenGraphicIsReadAwayFromTheUiThreadAndAFifoIsRefused) {
    // A FIFO nobody writes: refused without waiting for a writer. The dialog's continuation
    // returns before the outcome, which comes back from the job thread.
    test_support::TempFolder folder;
    // Opening a FIFO for reading normally blocks until someone writes. The name ends in .png so
    // that it isn't turned away for its extension.
    const auto pipe = folder.path() / "slow.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto& dialogs = global<ui::globals::DialogsState>();
    export_dialog::keep_graphic(cell, pipe);
    // Still empty right after the call, which shows that the answer wasn't worked out within it.
    // The title can't appear until the event loop runs in the next line.
    EXPECT_TRUE(dialogs.notice_title().isEmpty());
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.notice_title().isEmpty(); }, 10s));
    EXPECT_EQ(dialogs.notice_title().toStdString(), "Can't use this graphic");
    EXPECT_EQ(dialogs.notice_text().toStdString(), "slow.png: not a regular file");
    // The refused file must not have replaced the setting.
    EXPECT_TRUE(global<ui::globals::SettingsState>().watermark_graphic().isEmpty());
}

TEST_F(ExportDialog, TheWatermarkPreviewFollowsTheOptionsAndTheNewestRequestWins) {
    auto& options = global<ui::globals::SettingsState>();
    auto& dialogs = global<ui::globals::DialogsState>();
    // Borrows the editor for the call alone, so it is free again while the test waits for the
    // picture.
    const auto refresh = [&] {
        auto editor = cell->borrow_mut();
        export_dialog::refresh_preview(*editor, *window);
    };

    // A text: its size is its height, so the picture is wider than high.
    options.set_watermark_kind(1);
    options.set_watermark_text(QStringLiteral("  VANTREL  "));
    refresh();
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.watermark_image().isNull(); }, 30s));
    EXPECT_FALSE(dialogs.watermark_is_graphic());
    EXPECT_GT(dialogs.watermark_aspect(), 2.0f);
    EXPECT_EQ(dialogs.watermark_image().width(), 640);

    // A graphic of 64 × 32: its aspect, drawn 640 wide.
    test_support::TempFolder folder;
    QImage red(64, 32, QImage::Format_RGBA8888);
    red.fill(QColor(255, 0, 0));
    const auto graphic = folder.path() / "mark.png";
    ASSERT_TRUE(red.save(QString::fromStdString(graphic.string())));
    // The kind is read from the settings of the window, but the graphic's path from the editor's
    // own settings, so a test has to set both.
    cell->borrow_mut()->settings.export_options.watermark.graphic = graphic;
    options.set_watermark_kind(2);
    refresh();
    // The text's picture is still there, so waiting for an image that isn't null would end at
    // once. The change of `watermark_is_graphic` marks the new answer.
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.watermark_is_graphic(); }, 30s));
    EXPECT_FLOAT_EQ(dialogs.watermark_aspect(), 2.0f);
    EXPECT_EQ(dialogs.watermark_image().size(), QSize(640, 320));

    // Two requests in a row: whichever finishes first, the second one's answer (none) stays.
    options.set_watermark_kind(1);
    // The first request is for a text, which takes time to draw, the second for no mark at all. If
    // answers were taken in the order they finish, the text could arrive last and bring back a
    // picture that is no longer wanted.
    refresh();
    options.set_watermark_kind(0);
    refresh();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.watermark_image().isNull(); }, 30s));
    // The image is already gone at this point, perhaps before the first request is done. The extra
    // time lets its late answer arrive, so that the next check can see it being dropped.
    test_support::spin_for(500ms);
    EXPECT_TRUE(dialogs.watermark_image().isNull());
    EXPECT_FALSE(dialogs.watermark_is_graphic());
}

// A graphic the preview can't draw (gone since it was chosen, or damaged) is said in the notice
// the picker uses, with the file's name and why; the preview shows none.
TEST_F(ExportDialog, AGraphicThePreviewCantDrawIsSaidInANotice) {
    auto& options = global<ui::globals::SettingsState>();
    auto& dialogs = global<ui::globals::DialogsState>();
    test_support::TempFolder folder;
    QImage red(64, 32, QImage::Format_RGBA8888);
    red.fill(QColor(255, 0, 0));
    const auto good = folder.path() / "good.png";
    ASSERT_TRUE(red.save(QString::fromStdString(good.string())));
    std::string png = test_support::read_bytes(good);
    const auto damaged = folder.path() / "damaged.png";
    // Half of a real PNG: the start still marks it as one, so the failure comes from decoding and
    // not from an unknown kind of file.
    test_support::write_bytes(damaged, png.substr(0, png.size() / 2));

    struct Case {
        std::filesystem::path graphic;
        const char* reason;
    };
    // Just the beginning is compared, as what follows is the reason given by the system or the
    // decoder and may differ between machines.
    const Case cases[] = {
        {folder.path() / "gone.svg", "gone.svg: "},
        {damaged, "damaged.png: not a usable image: "},
    };
    options.set_watermark_kind(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.graphic.filename().string());
        // A picture first, so that its going shows.
        cell->borrow_mut()->settings.export_options.watermark.graphic = good;
        export_dialog::refresh_preview(*cell->borrow_mut(), *window);
        ASSERT_TRUE(test_support::spin_until([&] { return !dialogs.watermark_image().isNull(); }, 30s));
        // Cleared after the good picture has come, so that what is seen below belongs to the bad
        // graphic. In the second round the notice of the first would otherwise end the wait early.
        dialogs.set_notice_visible(false);
        dialogs.set_notice_title({});

        cell->borrow_mut()->settings.export_options.watermark.graphic = c.graphic;
        // The temporary borrow lasts until the end of this statement, so the reference stays good
        // for the call and is given back before the wait.
        export_dialog::refresh_preview(*cell->borrow_mut(), *window);
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }, 30s));
        EXPECT_EQ(dialogs.notice_title().toStdString(), "Can't use this graphic");
        EXPECT_TRUE(dialogs.notice_text().startsWith(QString::fromUtf8(c.reason))) << dialogs.notice_text().toStdString();
        // The image of good.png must be gone by the time the notice shows, or the user would be
        // looking at a mark that the export can't use.
        EXPECT_TRUE(dialogs.watermark_image().isNull());
    }
}

// Two results a caller has to tell apart: a graphic that was chosen but can't be read is an error
// with the file's name in it, while none chosen is a success with a null image. Treating the
// second as a failure would raise a notice before the user had picked anything.
TEST(WatermarkPicture, AnUnreadableGraphicIsAnErrorAndNoGraphicIsNoPicture) {
    vantrel_core::options::Watermark mark;
    mark.kind = vantrel_core::options::WatermarkKind::Graphic;
    mark.graphic = std::filesystem::path("/nonexistent/mark.png");
    const auto failed = export_dialog::watermark_picture(mark);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().full().find("the watermark mark.png"), std::string::npos) << failed.error().full();
    mark.graphic.reset();
    const auto none = export_dialog::watermark_picture(mark);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->image.isNull());
}

}  // namespace
}  // namespace vantrel::editor
