#include "app/ui/viewer/viewer_overlay_layout.hpp"
#include "app/ui/viewer/status_news.hpp"

#include "tests/support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::viewer {
namespace {

// A loaded photo with the panel open and nothing to say.
OverlayInputs loaded() {
    OverlayInputs in;
    in.photo_ready = true;
    in.view_width = 1200;
    in.right_inset = 324;
    return in;
}

struct StackCase {
    const char* name;
    OverlayInputs in;
    PillSlot banner, raw_notice, status, original, legend, badge;
    double stack_top;
};

OverlayInputs with(OverlayInputs in, auto&&... changes) {
    (changes(in), ...);
    return in;
}
auto banner = [](OverlayInputs& in) { in.profiles_missing = true; };
auto raw = [](OverlayInputs& in) { in.has_raw_notice = true; };
auto status = [](OverlayInputs& in) { in.has_status = true; };
auto original = [](OverlayInputs& in) { in.showing_original = true; };
auto clipping = [](OverlayInputs& in) { in.show_clipping = true; };
auto crop = [](OverlayInputs& in) { in.crop_open = true; };
auto developing = [](OverlayInputs& in) {
    in.photo_ready = false;
    in.developing = true;
};

const PillSlot no{};

const StackCase stack_cases[] = {
    {"all five", with(loaded(), banner, raw, status, original, clipping),
     {true, 18}, {true, 60}, {true, 102}, {true, 144}, {true, 186}, no, 102},
    {"banner hidden", with(loaded(), raw, status), no, {true, 18}, {true, 60}, {false, 102}, {false, 60}, no, 60},
    {"status cleared moves the rest up", with(loaded(), banner, raw, original, clipping),
     {true, 18}, {true, 60}, {false, 102}, {true, 102}, {true, 144}, no, 102},
    {"status and original", with(loaded(), status, original, clipping),
     no, {false, 18}, {true, 18}, {true, 60}, {true, 102}, no, 18},
    {"banner while downloading", with(loaded(), [](OverlayInputs& in) { in.profiles_downloading = true; }),
     {true, 18}, {false, 60}, {false, 60}, {false, 60}, {false, 60}, no, 60},
    {"crop open removes banner and notice", with(loaded(), banner, raw, status, crop),
     {false, 18}, {false, 18}, {true, 18}, {false, 60}, {false, 60}, no, 18},
    {"developing keeps status, drops the rest", with(loaded(), developing, banner, raw, status, original, clipping),
     {false, 18}, {false, 18}, {true, 18}, {false, 60}, {false, 102}, {true, 18}, 18},
    {"no photo: text toasts only", with(OverlayInputs{}, banner, raw, status, original, clipping),
     {false, 18}, {false, 18}, {true, 18}, {true, 60}, {false, 102}, no, 18},
    {"a status wrapped onto three lines moves the rest down",
     with(loaded(), status, original, clipping, [](OverlayInputs& in) { in.status_height = 66; }),
     no, {false, 18}, {true, 18}, {true, 92}, {true, 134}, no, 18},
};

class OverlayStack : public testing::TestWithParam<StackCase> {};

TEST_P(OverlayStack, PlacesEachPill) {
    const auto& c = GetParam();
    const auto p = place_overlays(c.in);
    // A hidden pill's place doesn't matter.
    const auto same = [](const PillSlot& got, const PillSlot& want) {
        return got.shown == want.shown && (!want.shown || got.y == want.y);
    };
    EXPECT_TRUE(same(p.banner, c.banner)) << p.banner.y;
    EXPECT_TRUE(same(p.raw_notice, c.raw_notice)) << p.raw_notice.y;
    EXPECT_TRUE(same(p.status, c.status)) << p.status.y;
    EXPECT_TRUE(same(p.original, c.original)) << p.original.y;
    EXPECT_TRUE(same(p.legend, c.legend)) << p.legend.y;
    EXPECT_TRUE(same(p.badge, c.badge)) << p.badge.y;
    EXPECT_EQ(p.stack_top, c.stack_top);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlayStack, testing::ValuesIn(stack_cases),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// The window's status line stands under the editor's status and moves the pills below it down.
TEST(OverlayStack, TheStatusLineStandsUnderTheStatus) {
    const auto line = [](OverlayInputs& in) { in.has_line = true; };
    const auto both = place_overlays(with(loaded(), status, line, original, clipping));
    EXPECT_EQ(both.status, (PillSlot{true, 18}));
    EXPECT_EQ(both.line, (PillSlot{true, 60}));
    EXPECT_EQ(both.original, (PillSlot{true, 102}));
    EXPECT_EQ(both.legend, (PillSlot{true, 144}));
    const auto alone = place_overlays(with(loaded(), line, original));
    EXPECT_EQ(alone.line, (PillSlot{true, 18}));
    EXPECT_EQ(alone.original, (PillSlot{true, 60}));
}

struct NewsCase {
    const char* before;
    const char* after;
    bool news;
};

struct LibraryToastCase {
    const char* name;
    LibraryToastInputs in;
    LibraryToastPlaces out;
};

// A library 1000 px wide under a toolbar 50 px high whose stretch without controls runs from x 560
// for 300 px (284 px for pills within its 8 px margins), the pills at its right end. The layer's
// origin is the grid's top, so the toolbar band lies above it.
const LibraryToastCase library_toast_cases[] = {
    {"message in the stretch", {1000, 50, true, 200, false, 300, 560, 300}, {{true, 8 - 50}, {false, 8 - 50}, 652, 860}},
    {"line alone", {1000, 50, false, 200, true, 200, 560, 300}, {{false, 8 - 50}, {true, 8 - 50}, 652, 652}},
    {"both side by side", {1000, 50, true, 100, true, 120, 560, 300}, {{true, 8 - 50}, {true, 8 - 50}, 624, 732}},
    // A card panel between the toolbar and the grid: still the toolbar band.
    {"card panel shown", {1000, 230, true, 200, false, 300, 560, 300}, {{true, 8 - 230}, {false, 8 - 230}, 652, 860}},
    // Longer than the stretch: cut to it, never over the menus at its left.
    {"a long message is cut to the stretch", {1000, 50, true, 400, false, 0, 560, 300},
     {{true, 8 - 50}, {false, 8 - 50}, 568, 852, 284, 0}},
    {"the shorter of two keeps its width", {1000, 50, true, 100, true, 300, 560, 300},
     {{true, 8 - 50}, {true, 8 - 50}, 568, 676, 0, 176}},
    {"two long ones share it", {1000, 50, true, 200, true, 300, 560, 300},
     {{true, 8 - 50}, {true, 8 - 50}, 568, 714, 138, 138}},
    // A stretch too narrow for a pill (a narrow window), or no toolbar (no folder, so no photos):
    // the overlay's own column.
    {"narrow stretch: the column", {1000, 50, true, 200, true, 300, 560, 130}, {{true, 18}, {true, 60}, 400, 350}},
    {"no toolbar: the column", {1000, 0, true, 200, true, 300}, {{true, 18}, {true, 60}, 400, 350}},
};

TEST(LibraryToasts, StandInTheToolbarsStretchWithoutControls) {
    for (const auto& c : library_toast_cases) {
        SCOPED_TRACE(c.name);
        const auto p = place_library_toasts(c.in);
        EXPECT_EQ(p.message, c.out.message);
        EXPECT_EQ(p.line, c.out.line);
        if (c.in.message) {
            EXPECT_DOUBLE_EQ(p.message_x, c.out.message_x);
            EXPECT_DOUBLE_EQ(p.message_cut, c.out.message_cut);
        }
        if (c.in.line) {
            EXPECT_DOUBLE_EQ(p.line_x, c.out.line_x);
            EXPECT_DOUBLE_EQ(p.line_cut, c.out.line_cut);
        }
        // A pill in the band keeps to the stretch and reaches nothing of the grid.
        if (p.message.y < 0 && c.in.message) {
            const double w = p.message_cut > 0 ? p.message_cut : c.in.message_width;
            EXPECT_GE(p.message_x, c.in.stretch_x + band_pill_margin);
            EXPECT_LE(p.message_x + w, c.in.stretch_x + c.in.stretch_width - band_pill_margin);
            EXPECT_LE(p.message.y + pill_height, 0);
        }
        if (p.line.y < 0 && c.in.line) {
            const double w = p.line_cut > 0 ? p.line_cut : c.in.line_width;
            EXPECT_GE(p.line_x, c.in.stretch_x + band_pill_margin);
            EXPECT_LE(p.line_x + w, c.in.stretch_x + c.in.stretch_width - band_pill_margin);
        }
    }
}

// A pill shows again for a changed text, but not for the running count of an activity.
TEST(StatusNews, ACountUnderWayIsNoNews) {
    const NewsCase cases[] = {
        {"", "Opened A.jpg · decoded in 20 ms", true},
        {"Opened A.jpg", "Opened A.jpg", false},
        {"Opened A.jpg", "", false},
        {"500 photos · rendering 480 thumbnails…", "500 photos · rendering 479 thumbnails…", false},
        {"1,200 photos · rendering 1,000 thumbnails…", "1,200 photos · rendering 999 thumbnails…", false},
        {"Importing 3 of 120…", "Importing 4 of 120…", false},
        {"500 photos · rendering 3 thumbnails…", "500 photos", true},
        {"500 photos", "501 photos", true},
        {"3 photos · 2 selected", "3 photos · 3 selected", true},
        {"Importing 120 of 120…", "Stopping the export…", true},
        {"Exporting 3 photos…", "Exported 3 photos to out in 1.2 s", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_news(c.before, c.after), c.news) << c.before << " → " << c.after;
}

struct RepeatCase {
    const char* line;
    const char* shown;
    bool repeats;
};

// A line that begins with what the toolbar shows says nothing new; a count of other things does.
TEST(StatusNews, ALineThatBeginsWithTheShownCountRepeatsIt) {
    const RepeatCase cases[] = {
        {"300 photos", "300 photos", true},
        {"300 photos · 2 selected", "300 photos", true},
        {"12 of 300 photos", "12 of 300", true},
        {"300 photos · rendering 40 thumbnails…", "300 photos", true},
        {"30 photos", "3", false},
        {"3 photos", "", false},
        {"Imported 3 photos", "3 photos", false},
        {"", "3 photos", false},
    };
    for (const auto& c : cases) EXPECT_EQ(repeats(c.line, c.shown), c.repeats) << c.line << " / " << c.shown;
    EXPECT_TRUE(export_under_way("Exporting 6 of 19 (parrot)…"));
    EXPECT_TRUE(export_under_way("Exporting 19 photos…"));
    EXPECT_FALSE(export_under_way("Exported 19 photos to out in 3.1 s"));
    EXPECT_TRUE(export_under_way("Stopping the export…"));
    EXPECT_FALSE(export_under_way("Export stopped"));
}

TEST(OverlayPlacement, PanelInsetMovesEveryCentreBy162) {
    EXPECT_EQ(right_inset_for(0), 0);
    EXPECT_EQ(right_inset_for(1), 0);
    EXPECT_EQ(right_inset_for(2), 324);
    EXPECT_EQ(right_inset_for(3), 324);
    auto in = loaded();
    in.right_inset = 0;
    const double wide = place_overlays(in).free_width;
    in.right_inset = 324;
    const double narrow = place_overlays(in).free_width;
    for (double w : {100.0, 333.0, 2000.0})
        EXPECT_DOUBLE_EQ(centred_x(wide, w) - centred_x(narrow, w), 162);
    // A pill wider than the free area overflows both sides alike.
    EXPECT_DOUBLE_EQ(centred_x(400, 600), -100);
}

TEST(OverlayPlacement, WidthsKeep12PxEachSide) {
    EXPECT_DOUBLE_EQ(capped_width(300, 1000), 300);
    EXPECT_DOUBLE_EQ(capped_width(300, 200), 176);
    EXPECT_DOUBLE_EQ(capped_width(976, 1000), 976);
    EXPECT_DOUBLE_EQ(capped_width(977, 1000), 976);
}

struct PercentCase {
    const char* name;
    float progress;
    long long percent;
};

const PercentCase percent_cases[] = {
    {"zero", 0.0f, 0}, {"one eighth rounds up", 0.125f, 13}, {"one sixteenth", 0.0625f, 6},
    {"whole", 1.0f, 100}, {"example", 0.456f, 46},
};

class BannerPercent : public testing::TestWithParam<PercentCase> {};

TEST_P(BannerPercent, RoundsHalvesAwayFromZero) {
    const auto& c = GetParam();
    EXPECT_EQ(progress_percent(c.progress), c.percent);
    EXPECT_EQ(banner_text(true, false, "Fujifilm", c.progress),
              "Downloading Fujifilm colour profiles… " + std::to_string(c.percent) + " %");
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerPercent, testing::ValuesIn(percent_cases),
                         [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(BannerText, WordingFollowsTheDownload) {
    EXPECT_EQ(banner_text(false, true, "Fujifilm", 0), "Couldn't download Fujifilm colour profiles · colours are less accurate");
    EXPECT_EQ(banner_text(false, false, "Fujifilm", 0), "Fujifilm colour profiles missing · colours are less accurate");
    // Downloading wins over an earlier failure.
    EXPECT_EQ(banner_text(true, true, "Fujifilm", 0.5f), "Downloading Fujifilm colour profiles… 50 %");
    // No maker: the blanks around the name stay.
    EXPECT_EQ(banner_text(true, false, "", 0), "Downloading  colour profiles… 0 %");
    EXPECT_EQ(banner_text(false, false, "", 0), " colour profiles missing · colours are less accurate");
}

}  // namespace
}  // namespace vantrel::ui::viewer
