// Grid rows and thumbnail memory, the selection with its status line, and culling marks.
#include "library_harness.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using namespace library_testing;
using vantrel::library::thumbnails::ThumbnailMessage;
using vantrel::library::thumbnails::ThumbnailState;

// Drives the library through the harness with made-up photos, and checks both its own slots,
// selection and marks and what the user sees of them in grid rows and the status line. Tests load
// a folder first, then deliver thumbnails, click or write marks directly, and call settle() where
// work waits in the queues. The names built here are zero-padded, so sorting by name keeps index
// order and, with no filter, row r shows photo r. Several checks rely on that when they use one
// number for both.
std::vector<LibraryPhoto> numbered(int n, std::string_view extension = "jpg") {
    std::vector<LibraryPhoto> out;
    for (int i = 0; i < n; ++i) out.push_back(photo(fmt::format("p{:04}.{}", i, extension)));
    return out;
}

// Stamps the message with the library's generation at the time of the call, so it has to be built
// after the load it belongs to. The index is a position in library.photos, not a grid row. With no
// picture the photo ends as Failed, or as InPhotoLibrary when the last argument is true.
ThumbnailMessage delivery(const Harness& h, std::size_t index, std::optional<QImage> picture, bool in_library = false) {
    ThumbnailMessage m;
    m.image = std::move(picture);
    m.generation = h.library.generation;
    m.index = index;
    m.in_photo_library = in_library;
    return m;
}

TEST(LibraryRows, DeliveriesAndStatuses) {
    Harness h;
    h.load(numbered(3));
    int resets = 0, changes = 0;
    QObject::connect(h.state.grid_items(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(h.state.grid_items(), &QAbstractItemModel::dataChanged, [&] { ++changes; });

    h.library.thumbnail_arrived(delivery(h, 0, std::nullopt));
    EXPECT_EQ(h.row(0)["status"].toInt(), static_cast<int>(ThumbnailStatus::Failed));
    h.library.thumbnail_arrived(delivery(h, 1, std::nullopt, true));
    EXPECT_EQ(h.row(1)["status"].toInt(), static_cast<int>(ThumbnailStatus::InPhotoLibrary));
    h.library.thumbnail_arrived(delivery(h, 2, image(10, 10)));
    EXPECT_EQ(h.row(2)["status"].toInt(), static_cast<int>(ThumbnailStatus::Ready));
    // Counted as four bytes a pixel: 10 × 10 × 4 = 400. The two deliveries without an image add
    // nothing.
    EXPECT_EQ(h.library.thumbnail_bytes, 400u);
    // An image already shown stays shown when a later delivery has none.
    h.library.thumbnail_arrived(delivery(h, 2, std::nullopt));
    EXPECT_EQ(h.row(2)["status"].toInt(), static_cast<int>(ThumbnailStatus::Ready));
    EXPECT_EQ(resets, 0);
    // Four deliveries so far and four row signals. The model is never reset, which would make a
    // bound view build its cells again.
    EXPECT_EQ(changes, 4);

    // Stale and out-of-range deliveries change nothing.
    auto stale = delivery(h, 0, image(10, 10));
    stale.generation -= 1;
    h.library.thumbnail_arrived(stale);
    h.library.thumbnail_arrived(delivery(h, 7, image(10, 10)));
    EXPECT_EQ(h.row(0)["status"].toInt(), static_cast<int>(ThumbnailStatus::Failed));
    // Had the stale image been stored in slot 0, this would read 800.
    EXPECT_EQ(h.library.thumbnail_bytes, 400u);
    EXPECT_EQ(changes, 4);
}

// The progress and the status line count every photo of the folder: a run of deliveries, as
// thousands come when a paste makes every thumbnail again, tells them once, after the run.
TEST(LibraryRows, ARunOfDeliveriesTellsTheProgressOnceAfterIt) {
    Harness h;
    h.load(numbered(50));
    // load() clears the queued jobs but not the results, so anything still waiting is run now.
    // Otherwise the queue size checked below would not speak for the deliveries alone.
    h.settle();
    // Zero serves as a marker: it is overwritten with 50 when the progress is told, so a total
    // still at zero shows that nothing has been told yet.
    h.state.set_thumbnails_total(0);
    for (std::size_t i = 0; i < 50; ++i) h.library.thumbnail_arrived(delivery(h, i, image(4, 4)));
    EXPECT_EQ(h.results.size(), 1u) << "the progress is told once for the run";
    EXPECT_EQ(h.state.thumbnails_total(), 0);
    h.settle();
    EXPECT_EQ(h.state.thumbnails_total(), 50);
    EXPECT_EQ(h.row(49)["status"].toInt(), static_cast<int>(ThumbnailStatus::Ready));

    // A delivery after the telling tells it again.
    h.state.set_thumbnails_total(0);
    h.library.thumbnail_arrived(delivery(h, 3, image(4, 4)));
    EXPECT_EQ(h.results.size(), 1u);
    h.settle();
    EXPECT_EQ(h.state.thumbnails_total(), 50);
}

// Slots belong to photos, not to rows. The image for a.jpg is kept (4 × 4 × 4 = 64 bytes) while
// the filter hides its row, and the row reads Ready from that slot once the filter is lifted, with
// no second delivery.
TEST(LibraryRows, FilteredOutDeliveryFillsItsSlot) {
    Harness h;
    h.load({photo("a.jpg"), photo("b.png")});
    h.state.set_type_filter(4);  // PNG only
    h.library.on_view_options_changed();
    h.library.thumbnail_arrived(delivery(h, 0, image(4, 4)));
    EXPECT_EQ(h.library.thumbnail_bytes, 64u);
    h.state.set_type_filter(0);
    h.library.on_view_options_changed();
    EXPECT_EQ(h.row(0)["status"].toInt(), static_cast<int>(ThumbnailStatus::Ready));
}

TEST(LibraryRows, EvictionKeepsNeighboursAndVisibleRows) {
    Harness h;
    // 100 photos of 4 MiB each: 400 MiB once all arrive.
    h.load(numbered(100));
    // Two groups must survive eviction: the visible rows, checked as 40 to 43, and the current row
    // 50 with two neighbours on each side, 48 to 52.
    h.library.set_visible_range(40, 44);
    h.library.select_single(50);
    for (std::size_t i = 0; i < 100; ++i) {
        {
            // No worker runs in this harness, so the test marks the thumbnail done itself. The
            // lock is released before the delivery, because eviction writes to these same states.
            std::scoped_lock lock(h.thumbs->state_mutex);
            h.thumbs->work.states[i] = ThumbnailState::done;
        }
        h.library.thumbnail_arrived(delivery(h, i, image(1024, 1024)));
    }
    EXPECT_LE(h.library.thumbnail_bytes, thumbnail_budget);
    for (std::size_t i = 40; i < 44; ++i) EXPECT_TRUE(h.library.thumbnail_slots[i].image) << i;
    for (std::size_t i = 48; i <= 52; ++i) EXPECT_TRUE(h.library.thumbnail_slots[i].image) << i;
    // The farthest went first (row 0, then row 96 after row 4), and the state says so.
    EXPECT_FALSE(h.library.thumbnail_slots[0].image);
    // Distance from the current row decides, not age: row 96 is 46 rows from row 50 and goes,
    // while row 20 arrived long before it but is 30 rows away and stays.
    EXPECT_FALSE(h.library.thumbnail_slots[96].image);
    EXPECT_TRUE(h.library.thumbnail_slots[20].image);
    EXPECT_EQ(h.row(0)["status"].toInt(), static_cast<int>(ThumbnailStatus::Pending));
    std::scoped_lock lock(h.thumbs->state_mutex);
    EXPECT_EQ(h.thumbs->work.states[0], ThumbnailState::evicted);
    EXPECT_EQ(h.thumbs->work.states[50], ThumbnailState::done);
}

// Each image takes 6000 × 4000 × 4 = 96,000,000 bytes, so five make 480,000,000, above the budget.
// All five rows lie within two of the current row 2, and that protection outranks the budget.
TEST(LibraryRows, NearRowsStayEvenAboveTheBudget) {
    Harness h;
    h.load(numbered(5));
    h.library.select_single(2);
    for (std::size_t i = 0; i < 5; ++i) h.library.thumbnail_arrived(delivery(h, i, image(6000, 4000)));
    EXPECT_GT(h.library.thumbnail_bytes, thumbnail_budget);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(h.library.thumbnail_slots[i].image);
}

TEST(LibraryRows, LargeImageBecomesThePreviewOnlyWhileLoading) {
    Harness h;
    h.load(numbered(3));
    h.library.select_single(1);
    auto large = delivery(h, 1, image(64, 48));
    large.large = true;
    // From state 1, a large image for the current photo goes to show_preview and moves the state
    // to 2. From state 3, the same message leaves both the preview and the state alone.
    h.window.set_photo_state(1);
    h.library.thumbnail_arrived(large);
    ASSERT_EQ(h.previews.size(), 1u);
    EXPECT_EQ(h.window.photo_state(), 2);
    h.window.set_photo_state(3);
    h.library.thumbnail_arrived(large);
    EXPECT_EQ(h.previews.size(), 1u);
    EXPECT_EQ(h.window.photo_state(), 3);
}

TEST(LibrarySelection, ClicksAnchorAndDirection) {
    Harness h;
    h.load(numbered(10));
    h.library.click(5, false, false);
    // The second argument of click toggles a row and the third extends from the anchor. Extending
    // from 5 to 2 selects rows 2 to 5, four in all. The anchor stays at 5 while the current row
    // moves to 2, and the direction is -1 because the move went up.
    h.library.click(2, false, true);
    EXPECT_EQ(h.library.anchor, 5u);
    EXPECT_EQ(h.library.current, 2u);
    EXPECT_EQ(h.library.direction, -1);
    EXPECT_EQ(h.state.selected_count(), 4);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(h.row(r)["selected"].toBool(), r >= 2 && r <= 5) << r;
    EXPECT_EQ(h.status(), "10 photos · 4 selected · rendering 10 thumbnails…");

    // Toggling the current selected row deselects it; the current photo still counts.
    h.library.click(3, false, false);
    h.library.click(3, true, false);
    EXPECT_EQ(h.library.anchor, 3u);
    EXPECT_EQ(h.state.selected_count(), 1);
    // With nothing left selected, the current photo stands in, so the count is 1 and this list is
    // not empty.
    EXPECT_EQ(h.library.selected_paths(), (std::vector<std::filesystem::path>{"/photos/p0003.jpg"}));

    // Rows are clamped.
    h.library.click(1000, false, false);
    // Row 1000 becomes 9, the last of ten, and -4 becomes 0. The direction follows the clamped
    // move, from 3 up to 9.
    EXPECT_EQ(h.library.current, 9u);
    EXPECT_EQ(h.library.direction, 1);
    h.library.click(-4, false, false);
    EXPECT_EQ(h.library.current, 0u);

    // After a sort change an extend click has no anchor: it selects the clicked row only.
    h.state.set_sort_descending(true);
    h.library.on_view_options_changed();
    h.library.click(4, false, true);
    EXPECT_EQ(h.state.selected_count(), 1);
    EXPECT_EQ(h.library.selected_paths().size(), 1u);

    h.library.select_all();
    EXPECT_EQ(h.state.selected_count(), 10);
    // Paths come in view order, not photo order: under the descending sort the last photo is
    // first.
    EXPECT_EQ(h.library.selected_paths().front(), "/photos/p0009.jpg");
}

// With no rows there is nothing to clamp a click to, so it must leave the selection empty, and
// select_single reports failure by returning false.
TEST(LibrarySelection, EmptyViewSelectsNothing) {
    Harness h;
    h.load({});
    h.library.click(3, false, false);
    EXPECT_FALSE(h.library.select_single(0));
    EXPECT_TRUE(h.library.selected_paths().empty());
    EXPECT_EQ(h.state.selected_count(), 0);
    EXPECT_EQ(h.status(), "0 photos");
}

TEST(LibrarySelection, StatusLine) {
    Harness h;
    // Before a folder is loaded the line is empty, which differs from an empty folder's "0
    // photos".
    EXPECT_EQ(h.library.status_text(), "");
    auto photos = numbered(340);
    // Replaces the first 12 of the 340 photos, so that the search for "keep" below matches exactly
    // 12.
    for (int i = 0; i < 12; ++i) photos[static_cast<std::size_t>(i)] = photo(fmt::format("keep{:02}.jpg", i));
    h.load(photos);
    // 40 pending thumbnails: the rest are done.
    {
        std::scoped_lock lock(h.thumbs->state_mutex);
        for (std::size_t i = 40; i < 340; ++i) h.thumbs->work.states[i] = ThumbnailState::done;
    }
    h.state.set_search_text("keep");
    h.library.on_view_options_changed();
    h.library.click(0, false, false);
    // The rendering count covers the whole folder: 340 less the 300 marked done is 40, although 12
    // rows are shown. A single selected photo is not mentioned; the selected part appears once
    // more are selected.
    EXPECT_EQ(h.library.status_text(), "12 of 340 photos · rendering 40 thumbnails…");
    h.library.click(1, true, false);
    h.library.click(2, true, false);
    EXPECT_EQ(h.library.status_text(), "12 of 340 photos · 3 selected · rendering 40 thumbnails…");

    h.load({photo("one.jpg")});
    {
        std::scoped_lock lock(h.thumbs->state_mutex);
        h.thumbs->work.states[0] = ThumbnailState::done;
    }
    EXPECT_EQ(h.library.status_text(), "1 photo");
    // A folder being read replaces the whole line, even though the previous folder's photo is
    // still loaded.
    h.library.folder_being_read = "/elsewhere";
    EXPECT_EQ(h.library.status_text(), "Reading the folder…");
}

TEST(LibrarySelection, ImportChoices) {
    CardInfo card;
    card.cameras = {{"Fujifilm", {}, {}}, {"Canon", {}, {}}};
    card.raw_count = 1000;
    card.image_count = 234;
    card.video_count = 3;
    auto one = import_fill(card, 1);
    EXPECT_EQ(one.source, "Fujifilm · Canon");
    // The total adds raw files and other images, 1000 + 234 = 1,234, and leaves the videos out.
    // One selected photo gives no choice of its own; two selected photos add a second entry.
    EXPECT_EQ(one.choices, (std::vector<std::string>{"All 1,234 photos"}));
    EXPECT_EQ(one.videos_label, "Include the 3 videos");
    EXPECT_EQ(import_fill(card, 2).choices, (std::vector<std::string>{"All 1,234 photos", "2 selected"}));
    card = {};
    card.image_count = 1;
    card.video_count = 1;
    EXPECT_EQ(import_fill(card, 0).choices, (std::vector<std::string>{"All 1 photo"}));
    EXPECT_EQ(import_fill(card, 0).videos_label, "Include the video");
    EXPECT_EQ(format_count(12345678), "12,345,678");
}

TEST(LibrarySelection, VideosOptionTitleFollowsTheCardsVideos) {
    struct Case {
        std::uint64_t videos;
        const char* label;
    };
    // No videos gives an empty label, one drops the number, and larger counts are grouped by
    // thousands.
    for (const Case c : {Case{0, ""}, Case{1, "Include the video"}, Case{12, "Include the 12 videos"},
                         Case{1234, "Include the 1,234 videos"}}) {
        CardInfo card;
        card.image_count = 3;
        card.video_count = c.videos;
        EXPECT_EQ(import_fill(card, 0).videos_label, c.label) << c.videos;
    }
}

TEST(LibrarySelection, ImportDialogOpensForACardOnly) {
    Harness h;
    std::vector<std::string> statuses;
    // services() gives access to the hooks the library already holds, so they can be replaced
    // after the harness has built it.
    h.library.services().show_status = [&](const std::string& text) { statuses.push_back(text); };
    // The first switch is sorting by date and the second is taking videos, as the dialog checks
    // below show. The two differ so that swapping them would fail the test.
    h.library.services().import_switches = [] { return std::pair{true, false}; };
    h.load(numbered(4));
    h.library.open_import_dialog();
    EXPECT_FALSE(h.dialogs.import_open());

    CardInfo card;
    card.cameras = {{"Nikon", {}, {}}};
    card.raw_count = 4;
    // The card is set directly on the library, with no detection involved. Its four raw files give
    // the "All 4 photos" choice.
    h.library.card = std::pair{std::filesystem::path("/media/CARD"), card};
    h.library.click(0, false, false);
    h.library.click(1, true, false);
    h.library.open_import_dialog();
    EXPECT_TRUE(h.dialogs.import_open());
    EXPECT_EQ(h.dialogs.import_source_summary(), "Nikon");
    EXPECT_EQ(h.dialogs.import_scope_choices()->rows(), (QVariantList{"All 4 photos", "2 selected"}));
    EXPECT_TRUE(h.dialogs.import_by_date());
    EXPECT_FALSE(h.dialogs.import_videos());
    EXPECT_EQ(h.dialogs.import_videos_label(), "");

    h.dialogs.set_import_open(false);
    h.library.import_running = true;
    h.library.open_import_dialog();
    EXPECT_FALSE(h.dialogs.import_open());
    // Exactly one message: the refusal for a running import is told to the user, while the earlier
    // one for a missing card is silent.
    EXPECT_EQ(statuses, (std::vector<std::string>{"An import is under way"}));
}

TEST(LibraryMarks, RowsFollowInPlaceOrByRebuild) {
    Harness h;
    h.load(numbered(5));
    h.library.click(2, false, false);
    // The spies start after the click, so the row changes from selecting are not counted.
    QSignalSpy resets(h.state.grid_items(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(h.state.grid_items(), &QAbstractItemModel::dataChanged);

    // Sorted by name, no mark filter: one row changes.
    h.library.photos[3].rating = 4;
    // The ratings and flags are plain fields, so writing one tells the grid nothing.
    // marks_changed() has to follow; it then either updates the row in place or rebuilds the view
    // when a filter or sort depends on the mark.
    h.library.marks_changed();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 3);
    EXPECT_EQ(h.row(3)["rating"].toInt(), 4);
    EXPECT_EQ(h.library.current, 2u);

    // Rejecting the current photo under "Not rejected": it drops out, the first row is current.
    h.state.set_mark_filter(2);
    h.library.on_view_options_changed();
    h.library.photos[2].flag = 2;
    h.library.marks_changed();
    EXPECT_EQ(h.names().size(), 4u);
    EXPECT_EQ(h.library.current, 0u);

    // Sorted by rating, the rated photo moves and stays current.
    h.state.set_mark_filter(0);
    h.state.set_sort_key(5);
    h.library.on_view_options_changed();
    // positions gives the row of a photo index, while view gives the photo index of a row. Photo 4
    // is clicked through it because the rating sort may have moved its row.
    h.library.click(static_cast<int>(*h.library.positions[4]), false, false);
    const auto path = h.library.current_path();
    h.library.photos[4].rating = 3;
    h.library.marks_changed();
    EXPECT_EQ(h.library.current_path(), path);
    // Photo 3 has rating 4 and photo 4 now has 3, so photo 4 comes second, at row 1. The current
    // row number follows the photo, not the other way round.
    EXPECT_EQ(h.library.current, 1u);
}

TEST(LibraryMarks, StoredMarksForTheCurrentGenerationOnly) {
    Harness h;
    h.load(numbered(3));
    h.library.apply_stored_marks(h.library.generation - 1, {{0, 5, 1}});
    EXPECT_FALSE(h.library.photos[0].marks_known);
    // Each entry is a photo index, a rating and a flag. Index 9 is past the three photos and must
    // be skipped. The entry for photo 1 holds zeros yet still sets marks_known, so a photo read as
    // unmarked can be told from one not read yet.
    h.library.apply_stored_marks(h.library.generation, {{0, 5, 1}, {1, 0, 0}, {9, 1, 1}});
    EXPECT_EQ(h.library.photos[0].rating, 5);
    EXPECT_EQ(h.row(0)["flag"].toInt(), 1);
    EXPECT_TRUE(h.library.photos[1].marks_known);
    EXPECT_EQ(h.library.photos[1].rating, 0);
}

// The stored marks are read on a job while the user may mark photos (a catalog another window
// holds answers late, a large folder reads long): a read begun before the user marked a photo
// never takes its marks back, and photos not marked since take what was read.
TEST(LibraryMarks, AReadBegunBeforeTheUserMarkedKeepsTheUsersMarks) {
    Harness h;
    h.load(numbered(3));
    h.thumbs->set_edit_lookup([](const std::filesystem::path& path) -> std::optional<vantrel_core::edit::Edit> {
        vantrel_core::edit::Edit stale;
        stale.rating = path.filename() == "p0001.jpg" ? 2 : 0;
        return stale;
    });
    // The read waits in the harness's job queue until settle(), so the marks written next fall
    // between its start and its result.
    h.library.read_stored_marks();
    auto& marked = h.library.photos[0];
    marked.rating = 1;
    marked.flag = 1;
    const std::size_t first = 0;
    // Names the photos just marked, then says whether the rating and the flag were given. Without
    // this call the waiting read could not tell the user's values from old ones.
    h.library.marked_by_user(std::span(&first, 1), true, true);
    h.settle();
    EXPECT_EQ(h.library.photos[0].rating, 1);
    EXPECT_EQ(h.library.photos[0].flag, 1);
    EXPECT_EQ(h.library.photos[1].rating, 2);
    // A read begun after the marks takes what the catalog holds then.
    h.library.read_stored_marks();
    h.settle();
    // The lookup still answers 0 for this photo, as the test never stores the user's rating there.
    // A read begun after the marking is believed, so 1 becomes 0.
    EXPECT_EQ(h.library.photos[0].rating, 0);
}

// Only the mark the user gave stands against a read begun before it: a photo stored with five
// stars and a pick, rejected (or rated) while its marks were being read, shows the stored rating
// (or flag) beside the user's mark, in the photo and in its cell.
TEST(LibraryMarks, AReadBegunBeforeOneMarkTakesTheOther) {
    struct Case {
        const char* name;
        // An empty value means the user did not give that mark, so the stored one must show. In
        // the "rejected" case the flag becomes 2 and the stored rating 5 comes through; in the
        // "rated" case the rating becomes 2 and the stored pick shows as flag 1.
        std::optional<std::uint8_t> rating;
        std::optional<std::uint8_t> flag;
        int shown_rating, shown_flag;
    };
    const Case cases[] = {
        {"rejected", std::nullopt, 2, 5, 2},
        {"rated", 2, std::nullopt, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.load(numbered(2));
        h.thumbs->set_edit_lookup([](const std::filesystem::path&) -> std::optional<vantrel_core::edit::Edit> {
            vantrel_core::edit::Edit stored;
            stored.rating = 5;
            stored.flag = vantrel_core::edit::PhotoFlag::Pick;
            return stored;
        });
        h.library.read_stored_marks();
        auto& marked = h.library.photos[0];
        if (c.rating) marked.rating = *c.rating;
        if (c.flag) marked.flag = *c.flag;
        const std::size_t first = 0;
        // Passing true for both would also shield the mark the user never gave, and its stored
        // value would be lost.
        h.library.marked_by_user(std::span(&first, 1), c.rating.has_value(), c.flag.has_value());
        h.settle();
        EXPECT_EQ(h.library.photos[0].rating, c.shown_rating);
        EXPECT_EQ(h.library.photos[0].flag, c.shown_flag);
        const auto row = static_cast<int>(*h.library.positions[0]);
        EXPECT_EQ(h.row(row)["rating"].toInt(), c.shown_rating);
        EXPECT_EQ(h.row(row)["flag"].toInt(), c.shown_flag);
        // Photo 1 was not marked, so it takes the stored rating in both cases. This shows that the
        // read was applied and not dropped as a whole.
        EXPECT_EQ(h.library.photos[1].rating, 5);
    }
}

}  // namespace
