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
// for 300 px, the photo count standing in it from x 760: 184 px for pills between the stretch's
// start and the count, 8 px within each. The layer's origin is the grid's top, so the toolbar band
// lies above it.
const LibraryToastCase library_toast_cases[] = {
    {"message in the stretch", {1000, 50, true, 150, false, 300, 560, 300, 760},
     {{true, 8 - 50}, {false, 8 - 50}, 602, 760}},
    {"line alone", {1000, 50, false, 200, true, 150, 560, 300, 760}, {{false, 8 - 50}, {true, 8 - 50}, 602, 602}},
    {"both side by side", {1000, 50, true, 80, true, 96, 560, 300, 760}, {{true, 8 - 50}, {true, 8 - 50}, 568, 656}},
    {"exactly the room", {1000, 50, true, 184, false, 0, 560, 300, 760}, {{true, 8 - 50}, {false, 8 - 50}, 568, 752}},
    // A card panel between the toolbar and the grid: still the toolbar band.
    {"card panel shown", {1000, 230, true, 150, false, 300, 560, 300, 760},
     {{true, 8 - 230}, {false, 8 - 230}, 602, 760}},
    // Wider than the room short of the count (it once lay over the count, cut in its middle): the
    // column over the grid, wrapping within 12 px of each side.
    {"a message a px too wide goes to the column", {1000, 50, true, 185, false, 0, 560, 300, 760},
     {{true, 18}, {false, 60}, 407.5, 500, 976}},
    {"two that don't fit side by side: both in the column", {1000, 50, true, 100, true, 100, 560, 300, 760},
     {{true, 18}, {true, 60}, 450, 450, 976}},
    // A text longer than the column wraps: the pill is as wide as the column.
    {"a long text wraps in the column", {1000, 50, true, 1400, true, 300, 560, 300, 760},
     {{true, 18}, {true, 60}, 12, 350, 976}},
    // A stretch too narrow for any pill (a narrow window), or no toolbar (no folder, so no photos).
    {"narrow stretch: the column", {1000, 50, true, 200, true, 300, 560, 130, 660},
     {{true, 18}, {true, 60}, 400, 350, 976}},
    {"no toolbar: the column", {1000, 0, true, 200, true, 300}, {{true, 18}, {true, 60}, 400, 350, 976}},
};

TEST(LibraryToasts, StandWholeBesideThePhotoCountOrWrapOverTheGrid) {
    for (const auto& c : library_toast_cases) {
        SCOPED_TRACE(c.name);
        const auto p = place_library_toasts(c.in);
        EXPECT_EQ(p.message, c.out.message);
        EXPECT_DOUBLE_EQ(p.wrap_width, c.out.wrap_width);
        if (c.in.message) {
            EXPECT_DOUBLE_EQ(p.message_x, c.out.message_x);
        }
        if (c.in.line) {
            EXPECT_EQ(p.line, c.out.line);
            EXPECT_DOUBLE_EQ(p.line_x, c.out.line_x);
        }
        // A pill in the band keeps its whole text, ends short of the count and reaches nothing of
        // the grid.
        const auto in_band = [&](bool shown, double y, double x, double width) {
            if (!shown || y >= 0) return;
            EXPECT_DOUBLE_EQ(p.wrap_width, 0);
            EXPECT_GE(x, c.in.stretch_x + band_pill_margin);
            EXPECT_LE(x + width, c.in.count_x - band_pill_margin);
            EXPECT_LE(y + pill_height, 0);
        };
        in_band(c.in.message, p.message.y, p.message_x, c.in.message_width);
        in_band(c.in.line, p.line.y, p.line_x, c.in.line_width);
    }
}

// In the column the line comes under the message's lines, however many it wrapped to; in the band
// the two stand side by side.
TEST(LibraryToasts, TheLineStandsUnderAWrappedMessage) {
    const auto column = place_library_toasts({1000, 50, true, 1400, true, 300, 560, 300, 760});
    EXPECT_DOUBLE_EQ(line_under_message(column, 34), 60);
    EXPECT_DOUBLE_EQ(line_under_message(column, 52), 78);
    EXPECT_DOUBLE_EQ(line_under_message(column, 0), 60);
    const auto band = place_library_toasts({1000, 50, true, 80, true, 96, 560, 300, 760});
    EXPECT_DOUBLE_EQ(line_under_message(band, 52), 8 - 50);
    const auto line_alone = place_library_toasts({1000, 50, false, 0, true, 1400, 560, 300, 760});
    EXPECT_DOUBLE_EQ(line_under_message(line_alone, 52), 18);
}

struct PathCase {
    const char* text;
    PathSplit split;
};

// Only the quoted path may be shortened: the words before and after it, which say what was done
// and how long it took, are kept apart from it.
TEST(LibraryToasts, ATextIsSplitAroundThePathItQuotes) {
    const PathCase cases[] = {
        {"Exported 150 photos to /home/u/Pictures/export_s6 in 239.8 s",
         {"Exported 150 photos to ", "/home/u/Pictures/export_s6", " in 239.8 s"}},
        {"Imported 30 photos to /media/card/Pictures in 0 s (2 already there)",
         {"Imported 30 photos to ", "/media/card/Pictures", " in 0 s (2 already there)"}},
        {"Exported /tmp/a_1200x800.jpg in 12 ms", {"Exported ", "/tmp/a_1200x800.jpg", " in 12 ms"}},
        {"Couldn't save the edit of /p/a.jpg: disk full", {"Couldn't save the edit of ", "/p/a.jpg", ": disk full"}},
        {"Saved to ~/Pictures/out", {"Saved to ", "~/Pictures/out", ""}},
        {"Exported 2 photos to C:\\Users\\u\\out in 1.0 s",
         {"Exported 2 photos to ", "C:\\Users\\u\\out", " in 1.0 s"}},
        // No path: the whole text before it.
        {"Saving the rating of 10000 photos…", {"Saving the rating of 10000 photos…", "", ""}},
        {"1/2 done · A.jpg", {"1/2 done · A.jpg", "", ""}},
        {"/", {"/", "", ""}},
        {"", {"", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_at_path(c.text), c.split) << c.text;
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
