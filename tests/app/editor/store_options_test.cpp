// The export options read out of the UI's settings members, and the store callback writing them
// into settings.json.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/export_dialog/store_options.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "support/temp_folder.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace vantrel::editor {
namespace {

using namespace vantrel_core::options;
using ui::globals::SettingsState;

// The UI's export fields as plain values. The defaults must read back as
// ExportOptions::defaults(), which the case start_values checks. Cases name the fields in the
// order declared here, as designated initialisers require.
struct Members {
    int format = 0;
    int space = 0;
    float quality = 95;
    int sharpening = 0;
    bool resize = false;
    bool keep = true;
    int width = 2048;
    int height = 1365;
    int scope = 0;
};

// Puts all the members into the UI state. Note that width goes to the long edge field and height
// to the exact height field, whichever of the two sizes is meant.
void write(SettingsState& s, const Members& m) {
    s.set_export_format(m.format);
    s.set_export_space(m.space);
    s.set_export_jpeg_quality(m.quality);
    s.set_export_sharpening(m.sharpening);
    s.set_export_resize(m.resize);
    s.set_export_keep_proportions(m.keep);
    s.set_export_long_edge(m.width);
    s.set_export_exact_height(m.height);
    s.set_export_metadata_scope(m.scope);
}

// Builds an expected value that differs from the defaults only in what the case changes, so each
// case also checks that the other options stay put.
ExportOptions defaults_with(const std::function<void(ExportOptions&)>& change) {
    auto options = ExportOptions::defaults();
    change(options);
    return options;
}

struct ReadCase {
    const char* name;
    Members members;
    ExportOptions expected;
};

class ReadExportOptions : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadExportOptions, ClampsEveryMember) {
    SettingsState state(nullptr);
    write(state, GetParam().members);
    // The defaults also serve as the stored options, so whatever the members don't cover compares
    // equal.
    EXPECT_EQ(export_dialog::read_export_options(state, ExportOptions::defaults()), GetParam().expected);
}

// Quality is rounded, then kept within 1 to 100: 72.5 gives 73, 0.2 gives 1, 180 gives 100, and
// NaN gives 1. Format, sharpening and scope go to the nearest valid choice, but any space other
// than 1 here reads as sRGB. With proportions kept, the larger number is the long edge: 2000 by
// 3000 gives 3000, and 70000 by 10 is cut to 65000. Otherwise each side is limited by itself, so
// 70000 by -5 gives 65000 by 1. The case names become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadExportOptions,
    ::testing::Values(
        ReadCase{"start_values", {}, ExportOptions::defaults()},
        ReadCase{"quality_half_rounds_up", {.quality = 72.5f}, defaults_with([](auto& o) { o.jpeg_quality = 73; })},
        ReadCase{"quality_72_6", {.quality = 72.6f}, defaults_with([](auto& o) { o.jpeg_quality = 73; })},
        ReadCase{"quality_at_least_1", {.quality = 0.2f}, defaults_with([](auto& o) { o.jpeg_quality = 1; })},
        ReadCase{"quality_at_most_100", {.quality = 180}, defaults_with([](auto& o) { o.jpeg_quality = 100; })},
        ReadCase{"quality_nan", {.quality = std::numeric_limits<float>::quiet_NaN()},
                 defaults_with([](auto& o) { o.jpeg_quality = 1; })},
        ReadCase{"sharpening_above_high", {.sharpening = 7},
                 defaults_with([](auto& o) { o.sharpening = ExportSharpening::High; })},
        ReadCase{"sharpening_below_off", {.sharpening = -1}, ExportOptions::defaults()},
        ReadCase{"sharpening_standard", {.sharpening = 2},
                 defaults_with([](auto& o) { o.sharpening = ExportSharpening::Standard; })},
        ReadCase{"format_below", {.format = -4}, ExportOptions::defaults()},
        ReadCase{"format_above", {.format = 9}, defaults_with([](auto& o) { o.format = ExportFormat::Tiff; })},
        ReadCase{"space_p3", {.space = 1}, defaults_with([](auto& o) { o.space = OutputSpace::DisplayP3; })},
        ReadCase{"space_other_is_srgb", {.space = 2}, ExportOptions::defaults()},
        ReadCase{"scope_above", {.scope = 5}, defaults_with([](auto& o) { o.metadata.scope = MetadataScope::None; })},
        ReadCase{"full_ignores_the_numbers", {.resize = false, .keep = false, .width = 70000, .height = 0},
                 ExportOptions::defaults()},
        ReadCase{"long_edge_landscape", {.resize = true, .keep = true, .width = 3000, .height = 2000},
                 defaults_with([](auto& o) { o.size = ExportSize::long_edge(3000); })},
        ReadCase{"long_edge_portrait", {.resize = true, .keep = true, .width = 2000, .height = 3000},
                 defaults_with([](auto& o) { o.size = ExportSize::long_edge(3000); })},
        ReadCase{"long_edge_at_most_65000", {.resize = true, .keep = true, .width = 70000, .height = 10},
                 defaults_with([](auto& o) { o.size = ExportSize::long_edge(65000); })},
        ReadCase{"exact_clamped", {.resize = true, .keep = false, .width = 70000, .height = -5},
                 defaults_with([](auto& o) { o.size = ExportSize::exact(65000, 1); })},
        ReadCase{"exact", {.resize = true, .keep = false, .width = 800, .height = 600},
                 defaults_with([](auto& o) { o.size = ExportSize::exact(800, 600); })}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields the dialog filled for a photo smaller than the long edge show the photo's size: left as
// they are they stand for the stored edge, so the next, larger photo is still written at it.
TEST(ReadExportOptions, FieldsLeftAsShownKeepTheSizeTheyWereFilledFrom) {
    SettingsState state(nullptr);
    auto stored = ExportOptions::defaults();
    stored.size = ExportSize::long_edge(800);
    // The stored edge is 800 but the photo is only 600 by 400, so the fields show 600. What was
    // shown is kept together with the size it came from, which lets the reader tell untouched
    // fields from edited ones.
    const ExportSizeShown shown{push_export_size(state, stored.size, std::pair{600u, 400u}, 1.5f), stored.size};
    EXPECT_EQ(state.export_long_edge(), 600);
    EXPECT_EQ(export_dialog::read_export_options(state, stored, shown).size, ExportSize::long_edge(800));
    // Without what was shown the fields read as they are; once changed they are the user's.
    EXPECT_EQ(export_dialog::read_export_options(state, stored).size, ExportSize::long_edge(600));
    state.set_export_long_edge(700);
    // 700 divided by the ratio 1.5 is 466.67, so 467 is the height that goes with the new edge.
    state.set_export_exact_height(467);
    EXPECT_EQ(export_dialog::read_export_options(state, stored, shown).size, ExportSize::long_edge(700));
    state.set_export_long_edge(600);
    state.set_export_exact_height(400);
    // The numbers are back at what was shown, but switching the proportions off is a change too:
    // the result is exactly 600 by 400, not the stored edge of 800.
    state.set_export_keep_proportions(false);
    EXPECT_EQ(export_dialog::read_export_options(state, stored, shown).size, ExportSize::exact(600, 400));
}

// Points the configuration folder at a temporary one for the test and puts the earlier value back
// afterwards.
class StoreExportOptions : public editor_test::WindowFixture {
protected:
    StoreExportOptions() {
        // The value is copied into a string because the pointer from getenv may no longer be valid
        // after setenv.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous_ = old;
        ::setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
    }
    ~StoreExportOptions() override {
        // A variable that wasn't set before is removed again, not left empty, since the two aren't
        // the same.
        if (previous_) ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
    }
    // Looks up the one callback under test in the registrar's table and installs only that. If no
    // row matches, nothing is installed and the expectations on the stored file fail.
    void install_store() {
        for (const auto& row : callbacks::rows())
            if (row.global == "SettingsState" && row.callback == "export_options_changed") {
                ASSERT_NE(row.install, nullptr);
                row.install({ui::globals::UiGlobals::of(*window), *window, cell});
            }
    }
    test_support::TempFolder folder_;
    std::optional<std::string> previous_;
};

// Follows one change from the UI fields through the callback into settings.json, and checks that
// file and editor end up with the same options.
TEST_F(StoreExportOptions, TheCallbackWritesTheChosenOptionsIntoSettingsJson) {
    install_store();
    const std::filesystem::path graphic = folder_.path() / "vantrel" / "Watermarks" / "logo.svg";
    // The borrow lasts only for this statement, so the editor is free again when the callback
    // needs it.
    cell->borrow_mut()->settings.export_options.watermark.graphic = graphic;

    auto& s = global<SettingsState>();
    // Every value here differs from the default in Members, so a field the callback left out would
    // show. Proportions are off, so 1200 and 900 are stored as an exact size, and 80.4 is rounded
    // to 80.
    write(s, {.format = 1, .space = 1, .quality = 80.4f, .sharpening = 3, .resize = true, .keep = false,
              .width = 1200, .height = 900, .scope = 1});
    s.set_export_location(false);
    s.set_export_artist(QStringLiteral("Ana Ruiz"));
    s.set_export_copyright(QStringLiteral("© 2026 Ana Ruiz"));
    s.set_export_naming(QStringLiteral("{date}-{seq}"));
    s.set_watermark_kind(1);
    // Spaces and tabs around the text are there to be trimmed: only "Ana" is stored.
    s.set_watermark_text(QStringLiteral("  Ana\t"));
    // The callback runs within this call, so the file can be read straight afterwards.
    s.export_options_changed();

    // Loads the options afresh from the folder, so the expectations test what was written and not
    // what the editor holds in memory.
    const auto stored = settings::Settings::load_from(folder_.path() / "vantrel").export_options;
    EXPECT_EQ(stored.format, ExportFormat::Png);
    EXPECT_EQ(stored.space, OutputSpace::DisplayP3);
    EXPECT_EQ(stored.jpeg_quality, 80);
    EXPECT_EQ(stored.sharpening, ExportSharpening::High);
    EXPECT_EQ(stored.size, ExportSize::exact(1200, 900));
    EXPECT_EQ(stored.metadata,
              (MetadataOptions{MetadataScope::Copyright, false, "Ana Ruiz", "© 2026 Ana Ruiz"}));
    EXPECT_EQ(stored.naming, "{date}-{seq}");
    EXPECT_EQ(stored.watermark.kind, WatermarkKind::Text);
    EXPECT_EQ(stored.watermark.text, "Ana");
    // The UI holds only the graphic's name: the stored path stays.
    EXPECT_EQ(stored.watermark.graphic, graphic);
    EXPECT_EQ(cell->borrow_mut()->settings.export_options, stored);
    // Zero means that nothing is borrowed any more: the callback gave its borrow back, and the one
    // in the line above ended with its statement.
    EXPECT_EQ(cell->borrow_state(), 0);
}

}  // namespace
}  // namespace vantrel::editor
