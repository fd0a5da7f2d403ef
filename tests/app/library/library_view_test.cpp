// The library's view: filter, search, sort, the options callback, and the rows it rebuilds.
#include "library_harness.hpp"

#include "app/library/read/natural_cmp.hpp"

#include <gtest/gtest.h>

namespace {

using namespace library_testing;

// Digit runs compare by value, so "IMG_2" comes before "img_10". Equal values with different
// leading zeros are decided on the spot, fewer zeros first: "a1b" precedes "a01a" although b sorts
// after a. Case is ignored for accented letters too, so "Éclair" equals "éclair".
TEST(NaturalOrder, DigitRunsLettersAndEndings) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"img_1", "IMG_2", -1}, {"IMG_2", "img_10", -1}, {"a01", "a1", 1},     {"a1b", "a01a", -1},
        {"a.jpg", "A.JPG", 0},  {"100PHOTO", "101PHOTO", -1}, {"101PHOTO", "1000PHOTO", -1},
        {"Éclair", "éclair", 0}, {"abc", "abcd", -1},  {"x9", "x09", -1},       {"ÀB", "àc", -1},
    };
    for (const auto& c : cases) {
        const auto order = natural_cmp(c.a, c.b);
        // The comparison result is reduced to -1, 0 or 1 so that it can be held against the
        // table's plain integers.
        const int got = order < 0 ? -1 : order > 0 ? 1 : 0;
        EXPECT_EQ(got, c.expected) << c.a << " vs " << c.b;
    }
}

TEST(ModifiedText, SortsNextToExifDates) {
    // The trailing Z keeps the text comparable with EXIF dates: "2024:05:01 10:11:12" is a prefix
    // of it, so for the same second the EXIF date sorts first.
    EXPECT_EQ(modified_text({1714558272, 0}), "2024:05:01 10:11:12Z");
    // Times before 1970 are clamped to the epoch: a whole day before it still gives 1970:01:01.
    EXPECT_EQ(modified_text({-86400, 5}), "1970:01:01 00:00:00Z");
}

TEST(FilterChoices, CountsAndExtensionsInByteOrder) {
    const std::vector<LibraryPhoto> photos{photo("a.jpg"), photo("b.CR2"), photo("c.JPG"), photo("d.png"), photo("e.nef")};
    std::vector<std::string> labels;
    for (const auto& c : filter_choices(photos)) labels.push_back(c.label);
    // Three fixed entries come first, then one per extension with case folded, so a.jpg and c.JPG
    // make "JPG (2)". The type filter is an index into this list, which makes 3 the first
    // extension. With no photos the three fixed entries remain.
    EXPECT_EQ(labels, (std::vector<std::string>{"All types (5)", "RAW (2)", "Not RAW (3)", "CR2 (1)", "JPG (2)", "NEF (1)",
                                                "PNG (1)"}));
    EXPECT_EQ(filter_choices({}).size(), 3u);
}

// One case per edge of the view: options in, rows out.
TEST(LibraryView, EdgeCases) {
    Harness h;

    // An empty folder.
    h.load({});
    EXPECT_TRUE(h.library.view.empty());
    EXPECT_FALSE(h.library.current);
    EXPECT_EQ(h.state.selected_count(), 0);
    EXPECT_EQ(h.state.focus_index(), -1);

    // Search: trimmed and lower-cased; spaces alone match everything.
    h.load({photo("img_0001.jpg"), photo("My IMG.png"), photo("im g.jpg")});
    // Only the ends are trimmed: the search becomes "img", which "im g.jpg" doesn't contain
    // because of its inner space.
    h.state.set_search_text(" IMG ");
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names(), (std::vector<std::string>{"img_0001.jpg", "My IMG.png"}));
    // The two counts differ on purpose: 2 is the rows shown, while the 3 thumbnails cover the
    // whole folder, including the photo the search hides.
    EXPECT_EQ(h.status(), "2 of 3 photos · rendering 3 thumbnails…");
    h.state.set_search_text("   ");
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names().size(), 3u);
}

// Ascending by rating means most stars first. Among the four middle positions the two-star photos
// b and d go by name, and a.jpg follows them despite its name because its flag is set. Descending
// must be the exact reverse, ties included, so the expected list is simply read backwards.
TEST(LibraryView, RatingSortAndItsExactReverse) {
    Harness h;
    auto five = photo("e.jpg"), two = photo("b.jpg"), two_rejected = photo("a.jpg"), none = photo("c.jpg"), two_more = photo("d.jpg");
    five.rating = 5;
    two.rating = 2;
    two_rejected.rating = 2;
    two_rejected.flag = 2;
    two_more.rating = 2;
    h.load({none, two_rejected, five, two_more, two});
    h.state.set_sort_key(5);
    h.library.on_view_options_changed();
    const std::vector<std::string> ascending{"e.jpg", "b.jpg", "d.jpg", "a.jpg", "c.jpg"};
    EXPECT_EQ(h.names(), ascending);
    h.state.set_sort_descending(true);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names(), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

// Photos without an EXIF date sort by modified_text. m.jpg becomes "2024:05:01 10:11:12Z" and
// lands just after t.jpg, and the time of -5000 is clamped to 1970 and comes first. n.jpg, with
// neither date, is last when ascending and, as the order is fully reversed, first when descending.
TEST(LibraryView, DateTakenFallsBackToTheModificationTime) {
    Harness h;
    auto modified_only = photo("m.jpg", 1, std::nullopt, 1714558272);  // 2024:05:01 10:11:12Z
    auto same_second = photo("t.jpg", 1, "2024:05:01 10:11:12");
    auto earlier = photo("x.jpg", 1, "2023:01:01 00:00:00");
    auto before_1970 = photo("old.jpg", 1, std::nullopt, -5000);
    auto neither = LibraryPhoto::make("/photos/n.jpg", 1, 0, -1);
    h.load({neither, modified_only, same_second, earlier, before_1970});
    h.state.set_sort_key(1);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names(), (std::vector<std::string>{"old.jpg", "x.jpg", "t.jpg", "m.jpg", "n.jpg"}));
    h.state.set_sort_descending(true);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names().front(), "n.jpg");
}

TEST(LibraryView, OptionIndicesAreClamped) {
    Harness h;
    std::vector<LibraryPhoto> photos;
    for (int stars = 0; stars <= 5; ++stars) {
        auto p = photo("p" + std::to_string(stars) + ".jpg");
        p.rating = static_cast<std::uint8_t>(stars);
        photos.push_back(p);
    }
    h.load(photos);
    // Too large an index falls to the last entry, which keeps five-star photos only; a negative
    // one falls to 0, which keeps all six.
    h.state.set_mark_filter(12);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names(), (std::vector<std::string>{"p5.jpg"}));
    h.state.set_mark_filter(-3);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names().size(), 6u);
    // All six photos are JPGs, so the last type entry matches each of them.
    h.state.set_type_filter(40);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names().size(), 6u);
    h.state.set_sort_key(99);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.library.options.sort_key, SortKey::Rating);
}

TEST(LibraryView, CurrentFollowsKeepOrFallsToTheFirstRow) {
    Harness h;
    // The path to keep is matched after normalising: the doubled slash and the trailing one still
    // lead to /photos/c.jpg.
    h.load({photo("a.jpg"), photo("b.png"), photo("c.jpg")}, "/photos//c.jpg/");
    EXPECT_EQ(h.library.current, 2u);
    EXPECT_EQ(h.state.focus_index(), 2);
    // Filtered out: the first row becomes current; an empty view has none.
    h.state.set_type_filter(4);  // PNG
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names(), (std::vector<std::string>{"b.png"}));
    // `current` is a row of the view, not a position in the loaded list: b.png was loaded second
    // but is now row 0.
    EXPECT_EQ(h.library.current, 0u);
    h.state.set_search_text("zzz");
    h.library.on_view_options_changed();
    EXPECT_FALSE(h.library.current);
    EXPECT_EQ(h.state.selected_count(), 0);
}

TEST(LibraryView, NoChangeRebuildsNothingButWritesTheStatusLine) {
    Harness h;
    h.load({photo("a.jpg"), photo("b.jpg")});
    int resets = 0;
    // Connected after the load, so the reset made by loading isn't counted.
    QObject::connect(h.state.grid_items(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    // Overwrites the status line so that the last check proves it was written again, even though
    // the rows were left alone.
    h.window.set_status_text("something else");
    h.library.on_view_options_changed();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(h.status(), "2 photos · rendering 2 thumbnails…");
}

TEST(LibraryView, SelectionSurvivesMovesButNotTheFilter) {
    Harness h;
    h.load({photo("a.jpg"), photo("b.jpg"), photo("c.png")});
    h.library.click(0, false, false);
    // The second argument adds to the selection, so the first click's a.jpg stays selected.
    h.library.click(2, true, false);  // a.jpg and c.png selected
    h.state.set_sort_descending(true);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.names(), (std::vector<std::string>{"c.png", "b.jpg", "a.jpg"}));
    EXPECT_TRUE(h.row(0)["selected"].toBool());
    EXPECT_TRUE(h.row(2)["selected"].toBool());
    // The reorder clears the anchor, while the selection stays with its photos.
    EXPECT_FALSE(h.library.anchor);
    h.state.set_type_filter(3);  // JPG
    h.library.on_view_options_changed();
    // `selected` is indexed by load order, unlike `row`, which follows the view. Entry 2 is c.png,
    // whose selection is dropped once the filter hides it; entry 0 is a.jpg, which is still shown.
    EXPECT_FALSE(h.library.selected[2]);
    EXPECT_TRUE(h.library.selected[0]);
    EXPECT_EQ(h.state.selected_count(), 1);
}

}  // namespace
