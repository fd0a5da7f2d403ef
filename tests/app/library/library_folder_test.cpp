// Reading real folders into the library, watching them change, and the background capture dates.
#include "library_harness.hpp"

#include "app/library/read/read_folder.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace library_testing;
using test_support::TempFolder;
using vantrel::library::thumbnails::ThumbnailState;

std::vector<std::string> sorted_names(const Library& library) {
    std::vector<std::string> out;
    for (const auto& p : library.photos) out.push_back(p.name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LibraryPhotoRecord, ExtensionsAndRawFiles) {
    struct Case {
        const char* name;
        const char* extension;
        bool raw;
    };
    const Case cases[] = {{"IMG_0001.CR2", "CR2", true}, {"a.b.nef", "NEF", true}, {".hidden", "", false},
                          {"README", "", false},        {"photo.jpeg", "JPEG", false}, {"x.Orf", "ORF", true}};
    for (const auto& c : cases) {
        const auto p = LibraryPhoto::make(std::filesystem::path("/d") / c.name, 1, 0, 0);
        EXPECT_EQ(p.extension, c.extension) << c.name;
        EXPECT_EQ(p.is_raw, c.raw) << c.name;
    }
    EXPECT_FALSE(LibraryPhoto::make("/d/a.jpg", 1, 5, -1).modified);
    EXPECT_FALSE(LibraryPhoto::make("/d/a.jpg", 1, 5, 1'000'000'000).modified);
}

TEST(ReadFolder, ListsPhotoFilesWithSizeAndTime) {
    TempFolder dir;
    write_file(dir / "a.jpg", jpeg_bytes());
    write_file(dir / "IMG_0001.CR2", {1, 2, 3});
    write_file(dir / ".hidden.jpg", jpeg_bytes());
    write_file(dir / "notes.txt", {1});
    set_mtime(dir / "a.jpg", 1714558272, 250);
    auto listing = read_folder(dir.path(), false, vantrel_io::is_image_file);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->size(), 2u);
    const auto& a = listing->at(0).name == "a.jpg" ? listing->at(0) : listing->at(1);
    EXPECT_EQ(a.modified, (FileTime{1714558272, 250}));
    EXPECT_EQ(a.size, std::filesystem::file_size(dir / "a.jpg"));
    EXPECT_FALSE(read_folder(dir / "missing", false, vantrel_io::is_image_file));
    EXPECT_TRUE(gone_error(ENOENT));
    EXPECT_TRUE(gone_error(ENOTDIR));
    EXPECT_FALSE(gone_error(EIO));
    EXPECT_FALSE(gone_error(EACCES));
    EXPECT_FALSE(gone_error(ESTALE));
}

TEST(LibraryLoading, ReadsAFolderAndPushesItsState) {
    TempFolder dir;
    for (int i = 0; i < 3; ++i) write_file(dir / fmt::format("p{}.jpg", i), jpeg_bytes());
    Harness h;
    h.state.set_sort_key(3);
    h.library.options.sort_key = SortKey::FileSize;
    h.library.options.search = "old";
    bool completed = false;
    h.library.reload_folder(dir.path(), std::nullopt, [&](Library&, const base::Error* e) { completed = e == nullptr; });
    // A new folder empties the grid at once and reads.
    EXPECT_TRUE(h.state.reading_folder());
    EXPECT_EQ(h.state.grid_items()->count(), 0);
    EXPECT_EQ(h.status(), "Reading the folder…");
    h.settle();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(h.state.reading_folder());
    EXPECT_EQ(h.state.photo_count(), 3);
    EXPECT_EQ(h.state.grid_items()->count(), 3);
    EXPECT_EQ(h.state.thumbnails_total(), 3);
    EXPECT_EQ(h.state.thumbnails_done(), 0);
    EXPECT_EQ(h.state.search_text(), "");
    EXPECT_EQ(h.state.sort_key(), 3);
    EXPECT_EQ(h.state.type_filter_choices()->count(), 4);
    EXPECT_EQ(h.state.folder().toStdString(), dir.path().filename().string());
    EXPECT_EQ(h.state.focus_index(), 0);
    EXPECT_EQ(h.status(), "3 photos · rendering 3 thumbnails…");
    // Stored marks arrived (no saved edits: known, unrated).
    EXPECT_TRUE(h.library.photos[0].marks_known);

    // Re-reading the open folder keeps the grid until the listing arrives.
    h.library.reload_folder(dir.path(), std::nullopt);
    EXPECT_EQ(h.state.grid_items()->count(), 3);
    h.settle();
    EXPECT_EQ(h.state.grid_items()->count(), 3);
}

TEST(LibraryLoading, AReadAfterAnEjectEndsTheEjectedNotice) {
    TempFolder dir;
    write_file(dir / "p.jpg", jpeg_bytes());
    const auto card = dir / "card";
    Harness h;
    // What a finished eject of the open card leaves: the volume kept aside, the notice up.
    h.library.ejected_volume = card;
    h.state.set_eject_state(2);
    // The settings' re-read of a card folder comes this way too, not only the sidebar's open.
    h.library.reload_folder(dir.path(), std::nullopt);
    EXPECT_FALSE(h.library.ejected_volume);
    EXPECT_EQ(h.state.eject_state(), 0);
    h.settle();
    EXPECT_EQ(h.state.photo_count(), 1);
    // An eject still under way is not the read's to end.
    h.library.ejecting_volume = card;
    h.state.set_eject_state(1);
    h.library.reload_folder(dir.path(), std::nullopt);
    EXPECT_EQ(h.state.eject_state(), 1);
    h.settle();
}

// The grid reports its range only when it changes: a re-read of the open folder keeps the grid
// as it stands, so the range it reported last must survive the new listing; another folder
// starts from none.
TEST(LibraryLoading, AReReadKeepsTheGridsRangeAndAnotherFolderDropsIt) {
    TempFolder dir;
    const auto a = dir / "a", b = dir / "b";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    for (int i = 0; i < 30; ++i) write_file(a / fmt::format("p{:02}.jpg", i), jpeg_bytes());
    write_file(b / "q.jpg", jpeg_bytes());
    Harness h;
    const auto grid_range = [&] {
        std::scoped_lock lock(h.thumbs->state_mutex);
        return std::pair{h.thumbs->work.grid_range.start, h.thumbs->work.grid_range.end};
    };
    h.library.reload_folder(a, std::nullopt);
    h.settle();
    h.library.set_visible_range(12, 24);
    h.library.reload_folder(a, std::nullopt);
    h.settle();
    EXPECT_EQ(grid_range(), (std::pair<std::uint64_t, std::uint64_t>{12, 24}));
    EXPECT_EQ(h.library.visible_range.start, 12u);
    EXPECT_EQ(h.library.visible_range.end, 24u);
    h.library.reload_folder(b, std::nullopt);
    h.settle();
    EXPECT_EQ(grid_range(), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
    EXPECT_EQ(h.library.visible_range.end, 0u);
}

TEST(LibraryLoading, OnlyTheLastOfTwoReadsApplies) {
    TempFolder dir;
    const auto a = dir / "a", b = dir / "b";
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    write_file(a / "from_a.jpg", jpeg_bytes());
    write_file(b / "from_b.jpg", jpeg_bytes());
    Harness h;
    int completions = 0;
    h.library.reload_folder(a, std::nullopt, [&](Library&, const base::Error*) { ++completions; });
    h.library.reload_folder(b, std::nullopt, [&](Library&, const base::Error*) { ++completions; });
    h.settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sorted_names(h.library), (std::vector<std::string>{"from_b.jpg"}));

    // A folder that can't be listed stays empty and reports its error.
    bool failed = false;
    h.library.reload_folder(b / "gone", std::nullopt, [&](Library&, const base::Error* e) { failed = e != nullptr; });
    h.settle();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(h.library.photos.empty());
    EXPECT_FALSE(h.state.reading_folder());
}

// The view of a listing is made on the reading thread with the sort of the moment the read
// started: a sort chosen while it reads, and the photo asked to stay current, still hold, and
// the grid's rows are the ones the library makes itself.
TEST(LibraryLoading, AListingMadeReadyWhileReadingShowsWhatTheLibraryWouldShow) {
    TempFolder dir;
    // Sizes that order the photos otherwise than their names.
    for (const auto& [name, padding] : std::vector<std::pair<std::string, std::size_t>>{{"a.jpg", 300}, {"b.jpg", 100}, {"c.jpg", 200}}) {
        auto bytes = jpeg_bytes();
        bytes.resize(bytes.size() + padding, 0);
        write_file(dir / name, bytes);
    }
    const auto names_in_view = [](const Library& library) {
        std::vector<std::string> out;
        for (std::size_t index : library.view) out.push_back(library.photos[index].name);
        return out;
    };
    for (const bool sort_while_reading : {false, true}) {
        SCOPED_TRACE(sort_while_reading ? "sorted by size while reading" : "sorted by name");
        Harness h;
        h.library.reload_folder(dir.path(), dir / "c.jpg");
        if (sort_while_reading) {
            h.library.options.sort_key = SortKey::FileSize;
            h.library.options.descending = true;
        }
        h.settle();
        EXPECT_EQ(names_in_view(h.library), sort_while_reading ? (std::vector<std::string>{"a.jpg", "c.jpg", "b.jpg"})
                                                               : (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
        ASSERT_TRUE(h.library.current_path());
        EXPECT_EQ(h.library.current_path()->filename(), "c.jpg");
        for (std::size_t i = 0; i < h.library.photos.size(); ++i)
            EXPECT_EQ(h.library.positions[h.library.view[i]], i);
        const QVariantList read_rows = h.state.grid_items()->rows();
        h.library.rebuild_view(h.library.current_path());
        EXPECT_EQ(read_rows, h.state.grid_items()->rows());
    }
}

TEST(LibraryLoading, SidebarExpansionAndRescans) {
    Harness h;
    h.library.places.places = {{"/", 0}, {"/D", 2}};
    h.library.places.photo_counts = {{"/D/2024/trip/day1", 3}, {"/D/2024/trip/day1/deeper", 1}, {"/D/2024", 9}};
    h.library.places.subfolders = {{"/D/2024/trip/day2", {}}};
    h.library.apply_folder("/D/2024/trip", {}, std::nullopt);
    EXPECT_EQ(h.library.places.expanded_paths,
              (std::set<std::filesystem::path>{"/D/2024/trip", "/D/2024", "/D"}));
    EXPECT_EQ(h.library.places.rescan_paths,
              (std::set<std::filesystem::path>{"/D/2024/trip", "/D/2024/trip/day1", "/D/2024/trip/day2"}));
    // A relative folder no place holds adds its topmost ancestor as an extra folder.
    h.library.apply_folder("pictures/2020", {}, std::nullopt);
    EXPECT_EQ(h.library.places.extra_folders, (std::vector<std::filesystem::path>{"pictures"}));
    EXPECT_EQ(h.library.places.places.back().kind, kind_extra_folder);
}

TEST(LibraryLoading, CardRootStartsItsFactsSubfolderDoesNot) {
    Harness h;
    std::vector<std::filesystem::path> read;
    h.library.services().read_card_info = [&](Library&, const std::filesystem::path& p) { read.push_back(p); };
    h.library.places.places = {{"/media/CARD", kind_card}};
    h.state.set_has_card_facts(true);
    h.library.apply_folder("/media/CARD", {}, std::nullopt);
    EXPECT_FALSE(h.state.has_card_facts());
    h.library.apply_folder("/media/CARD/DCIM", {}, std::nullopt);
    EXPECT_EQ(read, (std::vector<std::filesystem::path>{"/media/CARD"}));
    EXPECT_TRUE(h.library.thumbnails()->on_card.load());
}

TEST(CaptureDates, ReadInTheBackgroundAndResorted) {
    TempFolder dir;
    write_file(dir / "a_original.jpg", jpeg_bytes("2020:01:01 00:00:00", "2024:03:05 14:02:11"));
    write_file(dir / "b_datetime.jpg", jpeg_bytes("2019:06:07 08:09:10"));
    write_file(dir / "c_short.jpg", jpeg_bytes("2018:01:01 00:00:00", "2024:03"));
    write_file(dir / "d_none.jpg", jpeg_bytes());
    set_mtime(dir / "d_none.jpg", 946684800);  // 2000:01:01
    Harness h;
    h.library.options.sort_key = SortKey::DateTaken;
    h.library.reload_folder(dir.path(), std::nullopt);
    h.settle();
    std::map<std::string, std::optional<std::string>> taken;
    for (const auto& p : h.library.photos) taken[p.name] = p.taken;
    EXPECT_EQ(taken["a_original.jpg"], "2024:03:05 14:02:11");
    EXPECT_EQ(taken["b_datetime.jpg"], "2019:06:07 08:09:10");
    EXPECT_EQ(taken["c_short.jpg"], "2018:01:01 00:00:00");
    EXPECT_EQ(taken["d_none.jpg"], std::nullopt);
    EXPECT_EQ(h.names(), (std::vector<std::string>{"d_none.jpg", "c_short.jpg", "b_datetime.jpg", "a_original.jpg"}));

    // Dates for another generation change nothing.
    h.library.apply_capture_dates({{0, "1999:01:01 00:00:00"}}, h.library.generation + 1);
    EXPECT_NE(h.library.photos[0].taken, "1999:01:01 00:00:00");
}

TEST(CaptureDates, ResortKeepsTheCurrentPhoto) {
    Harness h;
    h.load({photo("a.jpg"), photo("b.jpg"), photo("c.jpg")});
    h.library.options.sort_key = SortKey::DateTaken;
    h.library.rebuild_view(std::nullopt);
    h.library.click(2, false, false);  // c.jpg
    h.library.apply_capture_dates({{2, "2001:01:01 00:00:00"}}, h.library.generation);
    EXPECT_EQ(h.names().front(), "c.jpg");
    EXPECT_EQ(h.library.current, 0u);
    // A folder whose photos all have dates starts no reader.
    h.library.read_capture_dates();
    EXPECT_EQ(h.jobs.size(), 1u);
    for (auto& p : h.library.photos) p.taken = "2000:01:01 00:00:00";
    h.jobs.clear();
    h.library.read_capture_dates();
    EXPECT_TRUE(h.jobs.empty());
}

class LibraryWatch : public ::testing::Test {
protected:
    void write(const std::string& name, std::uint8_t shade = 90, std::int64_t mtime = 1'600'000'000) {
        write_file(dir / name, jpeg_bytes(std::nullopt, std::nullopt, shade));
        set_mtime(dir / name, mtime);
    }
    void open() {
        h.library.reload_folder(dir.path(), std::nullopt);
        h.settle();
    }
    // One watch tick: the re-read and its result; the background readers it starts are dropped.
    void watch() {
        h.library.start_watch();
        ASSERT_EQ(h.jobs.size(), 1u);
        auto job = std::move(h.jobs.front());
        h.jobs.clear();
        job();
        while (!h.results.empty()) {
            auto result = std::move(h.results.front());
            h.results.pop_front();
            result(h.library);
        }
        h.jobs.clear();
    }
    std::size_t index_of(const std::string& name) const {
        for (std::size_t i = 0; i < h.library.photos.size(); ++i)
            if (h.library.photos[i].name == name) return i;
        return h.library.photos.size();
    }
    // Every photo's thumbnail arrives.
    void deliver_all() {
        for (std::size_t i = 0; i < h.library.photos.size(); ++i) {
            {
                std::scoped_lock lock(h.thumbs->state_mutex);
                h.thumbs->work.states[i] = ThumbnailState::done;
            }
            thumbnails::ThumbnailMessage m;
            m.image = image(4, 4);
            m.generation = h.library.generation;
            m.index = i;
            h.library.thumbnail_arrived(m);
        }
    }

    TempFolder dir;
    Harness h;
};

TEST_F(LibraryWatch, UnchangedFolderTouchesNothing) {
    for (int i = 0; i < 3; ++i) write(fmt::format("p{}.jpg", i));
    open();
    const auto generation = h.library.generation;
    int resets = 0;
    QObject::connect(h.state.grid_items(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    watch();
    EXPECT_EQ(h.library.generation, generation);
    EXPECT_EQ(resets, 0);
    EXPECT_FALSE(h.library.watch_under_way);
}

TEST_F(LibraryWatch, OneNewPhotoAmongAHundred) {
    for (int i = 0; i < 100; ++i) write(fmt::format("p{:03}.jpg", i));
    open();
    deliver_all();
    const std::size_t marked = index_of("p007.jpg");
    h.library.photos[marked].rating = 4;
    h.library.photos[marked].taken = "2020:02:02 02:02:02";
    h.library.click(static_cast<int>(*h.library.positions[marked]), false, false);
    write("p100.jpg");
    watch();
    ASSERT_EQ(h.library.photos.size(), 101u);
    std::size_t with_image = 0, wanted = 0;
    for (const auto& slot : h.library.thumbnail_slots) with_image += slot.image ? 1 : 0;
    {
        std::scoped_lock lock(h.thumbs->state_mutex);
        for (auto s : h.thumbs->work.states) wanted += s == ThumbnailState::wanted ? 1 : 0;
    }
    EXPECT_EQ(with_image, 100u);
    EXPECT_EQ(wanted, 1u);
    EXPECT_EQ(h.library.thumbnail_bytes, 100u * 64u);
    const std::size_t again = index_of("p007.jpg");
    EXPECT_EQ(h.library.photos[again].rating, 4);
    EXPECT_EQ(h.library.photos[again].taken, "2020:02:02 02:02:02");
    EXPECT_TRUE(h.library.selected[again]);
    EXPECT_EQ(h.library.current_path(), dir / "p007.jpg");
    EXPECT_EQ(h.state.photo_count(), 101);
}

TEST_F(LibraryWatch, OverwrittenPhotoLosesOnlyItsOwnData) {
    write("a.jpg");
    write("b.jpg");
    open();
    deliver_all();
    h.library.select_all();
    write("b.jpg", 200, 1'700'000'000);
    watch();
    const std::size_t a = index_of("a.jpg"), b = index_of("b.jpg");
    EXPECT_TRUE(h.library.thumbnail_slots[a].image);
    EXPECT_TRUE(h.library.selected[a]);
    EXPECT_FALSE(h.library.thumbnail_slots[b].image);
    EXPECT_FALSE(h.library.selected[b]);
}

TEST_F(LibraryWatch, UnchangedPhotosKeepTheirBadgesAndFailures) {
    write("edited.jpg");
    write("broken.jpg");
    open();
    for (const char* name : {"edited.jpg", "broken.jpg"}) {
        thumbnails::ThumbnailMessage m;
        m.generation = h.library.generation;
        m.index = index_of(name);
        if (std::string(name) == "edited.jpg") {
            m.image = image(4, 4);
            m.edited = true;
        }
        h.library.thumbnail_arrived(m);
    }
    write("new.jpg");
    watch();
    EXPECT_TRUE(h.library.thumbnail_slots[index_of("edited.jpg")].edited);
    EXPECT_TRUE(h.library.thumbnail_slots[index_of("broken.jpg")].failed);
    const auto row = static_cast<int>(*h.library.positions[index_of("broken.jpg")]);
    EXPECT_EQ(h.row(row)["status"].toInt(), static_cast<int>(ThumbnailStatus::Failed));
}

TEST_F(LibraryWatch, RenameAndDeletedCurrentKeepsItsRow) {
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) write(n);
    open();
    h.library.click(2, false, false);  // c.jpg
    std::filesystem::rename(dir / "a.jpg", dir / "z.jpg");
    std::filesystem::remove(dir / "c.jpg");
    watch();
    EXPECT_EQ(h.names(), (std::vector<std::string>{"b.jpg", "d.jpg", "z.jpg"}));
    EXPECT_EQ(h.library.current, 2u);
    EXPECT_EQ(h.state.focus_index(), 2);
}

TEST_F(LibraryWatch, TypeFilterFallsBackWhenItsTypeIsGone) {
    write("a.jpg");
    write("b.ORF");
    open();
    h.state.set_type_filter(4);  // ORF
    h.library.on_view_options_changed();
    ASSERT_EQ(h.names(), (std::vector<std::string>{"b.ORF"}));
    std::filesystem::remove(dir / "b.ORF");
    watch();
    EXPECT_EQ(h.library.options.type_filter.kind, TypeFilter::Kind::All);
    EXPECT_EQ(h.state.type_filter(), 0);
    EXPECT_EQ(h.names(), (std::vector<std::string>{"a.jpg"}));
}

TEST_F(LibraryWatch, SwappedOrderKeepsBothThumbnails) {
    write("a.jpg");
    write("b.jpg");
    open();
    deliver_all();
    const auto generation = h.library.generation;
    // The same photos listed in the other order.
    auto listing = h.library.photos;
    std::swap(listing[0], listing[1]);
    for (auto& p : listing) p.taken.reset();
    h.library.apply_changes(dir.path(), listing);
    EXPECT_NE(h.library.generation, generation);
    EXPECT_TRUE(h.library.thumbnail_slots[0].image);
    EXPECT_TRUE(h.library.thumbnail_slots[1].image);
}

TEST_F(LibraryWatch, APathSpelledOtherwiseIsTheSamePhoto) {
    write("a.jpg");
    write("b.jpg");
    open();
    deliver_all();
    const auto generation = h.library.generation;
    // The same listing, its paths with doubled and trailing-dot separators.
    auto listing = h.library.photos;
    for (auto& p : listing) p.path = std::filesystem::path(p.path.parent_path().string() + "//./" + p.path.filename().string());
    h.library.apply_changes(dir.path(), listing);
    EXPECT_EQ(h.library.generation, generation);
    EXPECT_TRUE(h.library.thumbnail_slots[0].image);
    EXPECT_TRUE(h.library.thumbnail_slots[1].image);
}

TEST_F(LibraryWatch, DeletedFolderEmptiesTheLibrary) {
    write("a.jpg");
    open();
    h.state.set_has_card_facts(true);
    std::filesystem::remove_all(dir.path());
    watch();
    EXPECT_TRUE(h.library.photos.empty());
    EXPECT_FALSE(h.state.has_card_facts());
    EXPECT_EQ(h.state.grid_items()->count(), 0);
    // The empty grid says the folder went, not that it holds no photos.
    EXPECT_FALSE(h.state.folder_present());
    EXPECT_FALSE(h.state.card_removed());
}

// A card taken out without an eject while its folder is open: the grid says the card went; put
// back in at the same place, its photos show again.
TEST_F(LibraryWatch, ACardTakenOutIsSaidAndComesBack) {
    write("a.jpg");
    h.library.places.places.push_back({dir.path(), kind_card});
    open();
    std::filesystem::remove_all(dir.path());
    watch();
    EXPECT_TRUE(h.library.photos.empty());
    EXPECT_FALSE(h.state.folder_present());
    EXPECT_TRUE(h.state.card_removed());

    std::filesystem::create_directories(dir.path());
    write("a.jpg");
    watch();
    EXPECT_EQ(h.library.photos.size(), 1u);
    EXPECT_TRUE(h.state.folder_present());
    EXPECT_FALSE(h.state.card_removed());
}

// The card panel goes with the card and comes back with it: its facts are read again once the
// card is back and listed among the places, once, and not for a folder that isn't a card.
TEST_F(LibraryWatch, ACardPutBackReadsItsFactsAgain) {
    std::vector<std::filesystem::path> read;
    h.library.services().read_card_info = [&](Library&, const std::filesystem::path& p) { read.push_back(p); };
    const auto take_out = [&](bool card) {
        std::filesystem::remove_all(dir.path());
        watch();
        EXPECT_EQ(h.state.card_removed(), card);
    };
    const auto put_back = [&] {
        std::filesystem::create_directories(dir.path());
        write("a.jpg");
    };
    write("a.jpg");
    h.library.places.places.push_back({dir.path(), kind_card});
    open();
    ASSERT_EQ(read, std::vector<std::filesystem::path>{dir.path()});
    h.state.set_has_card_facts(true);

    take_out(true);
    EXPECT_FALSE(h.state.has_card_facts());
    put_back();
    watch();
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.back(), dir.path());
    watch();
    EXPECT_EQ(read.size(), 2u);

    // The places list finds the card again a tick after the folder is back.
    take_out(true);
    h.library.places.places.pop_back();
    put_back();
    watch();
    EXPECT_EQ(read.size(), 2u);
    h.library.places.places.push_back({dir.path(), kind_card});
    watch();
    EXPECT_EQ(read.size(), 3u);

    // A plain folder deleted and made again has no facts to read.
    h.library.places.places.pop_back();
    open();
    take_out(false);
    put_back();
    watch();
    watch();
    EXPECT_EQ(read.size(), 3u);
}

TEST_F(LibraryWatch, FailedListingOfAnExistingFolderChangesNothing) {
    write("a.jpg");
    open();
    h.state.set_has_card_facts(true);
    h.library.on_folder_watched(dir.path(), std::unexpected(base::os_error(EIO)));
    EXPECT_EQ(h.library.photos.size(), 1u);
    EXPECT_TRUE(h.state.has_card_facts());
}

// A watch read that throws ends the watch's turn: the failure is said once, and the next tick
// reads again and finds the new photo.
TEST_F(LibraryWatch, AReadThatThrowsIsSaidOnceAndTheWatchGoesOn) {
    write("a.jpg");
    open();
    std::vector<std::string> told;
    h.library.services().show_status = [&](const std::string& text) { told.push_back(text); };
    auto real = h.library.services().is_image_file;
    h.library.services().is_image_file = [](const std::filesystem::path&) -> bool { throw std::runtime_error("the disk broke"); };
    watch();
    watch();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "Couldn't read " + dir.path().filename().string() + " again: unexpected error (the disk broke)");
    EXPECT_EQ(h.library.photos.size(), 1u);
    h.library.services().is_image_file = real;
    write("b.jpg");
    watch();
    EXPECT_EQ(h.library.photos.size(), 2u);
}

}  // namespace

// Photos whose names aren't UTF-8 aren't listed, and the folder says how many it left out:
// once when it is read, again when the watch finds another.
TEST(LibraryLoading, PhotosLeftOutForTheirNamesAreCounted) {
    TempFolder dir;
    write_file(dir / "good.jpg", jpeg_bytes());
    write_file(dir / "bad\xff.jpg", jpeg_bytes());
    write_file(dir / "bad\xfe.jpg", jpeg_bytes());
    Harness h;
    std::vector<std::string> told;
    h.library.services().show_status = [&](const std::string& text) { told.push_back(text); };
    h.library.reload_folder(dir.path(), std::nullopt);
    h.settle();
    EXPECT_EQ(h.library.photos.size(), 1u);
    EXPECT_EQ(told, std::vector<std::string>{"2 photos left out: their file names aren't valid UTF-8"});
    h.library.start_watch();
    h.settle();
    EXPECT_EQ(told.size(), 1u) << "the same count is not said again";
    write_file(dir / "bad\xfd.jpg", jpeg_bytes());
    h.library.start_watch();
    h.settle();
    EXPECT_EQ(told.back(), "3 photos left out: their file names aren't valid UTF-8");
}

// While the editor shows, the window's status line is the editor's: the library's counts don't
// replace what the editor said, and are written again in the library view.
TEST(LibraryLoading, TheLibrarysLineWaitsWhileTheEditorShows) {
    TempFolder dir;
    write_file(dir / "p.jpg", jpeg_bytes());
    Harness h;
    h.window.set_editor_showing(true);
    h.window.set_status_text("Exported p.jpg in 20 ms");
    h.library.reload_folder(dir.path(), std::nullopt);
    h.settle();
    EXPECT_EQ(h.status(), "Exported p.jpg in 20 ms");
    h.window.set_editor_showing(false);
    h.library.write_status_line();
    EXPECT_TRUE(h.status().starts_with("1 photo")) << h.status();
}

// A folder read that throws ends "Reading the folder…" and reaches its caller as an error.
TEST(LibraryLoading, AReadThatThrowsEndsTheReadingWithItsError) {
    TempFolder dir;
    write_file(dir / "p.jpg", jpeg_bytes());
    Harness h;
    h.library.services().is_image_file = [](const std::filesystem::path&) -> bool { throw std::bad_alloc(); };
    std::string error;
    h.library.reload_folder(dir.path(), std::nullopt, [&](Library&, const base::Error* e) { error = e ? e->full() : "none"; });
    EXPECT_EQ(h.status(), "Reading the folder…");
    h.settle();
    EXPECT_EQ(error, "unexpected error (std::bad_alloc)");
    EXPECT_FALSE(h.state.reading_folder());
    EXPECT_NE(h.status(), "Reading the folder…");
}

namespace {

std::vector<std::string> names_of(const std::vector<LibraryPhoto>& photos, const std::filesystem::path& root) {
    std::vector<std::string> out;
    for (const auto& p : photos) out.push_back(p.path.lexically_relative(root).string());
    return out;
}

}  // namespace

TEST(ReadFolder, NaturalOrderAndCardCollections) {
    TempFolder card;
    for (const char* name : {"IMG_10.JPG", "img_1.jpg", "IMG_2.JPG"}) write_file(card / name, jpeg_bytes());
    auto plain = read_folder(card.path(), false, vantrel_io::is_image_file);
    ASSERT_TRUE(plain);
    EXPECT_EQ(names_of(*plain, card.path()), (std::vector<std::string>{"img_1.jpg", "IMG_2.JPG", "IMG_10.JPG"}));

    const auto dcim = card / "DCIM";
    for (const char* sub : {"1000PHOTO", "101PHOTO", "100PHOTO", ".hidden"}) std::filesystem::create_directories(dcim / sub);
    for (const char* name : {"1000PHOTO/a.jpg", "101PHOTO/a.jpg", "100PHOTO/b.jpg", "100PHOTO/a.jpg", ".hidden/a.jpg", "own.jpg"})
        write_file(dcim / name, jpeg_bytes());
    // A dangling link with a photo's name is listed, with no size and no time.
    std::filesystem::create_symlink(dcim / "gone.jpg", dcim / "100PHOTO/link.jpg");
    auto collected = read_folder(card.path(), true, vantrel_io::is_image_file);
    ASSERT_TRUE(collected);
    EXPECT_EQ(names_of(*collected, card.path()),
              (std::vector<std::string>{"DCIM/own.jpg", "DCIM/100PHOTO/a.jpg", "DCIM/100PHOTO/b.jpg", "DCIM/100PHOTO/link.jpg",
                                        "DCIM/101PHOTO/a.jpg", "DCIM/1000PHOTO/a.jpg"}));
    EXPECT_EQ(collected->at(3).size, 0u);
    EXPECT_FALSE(collected->at(3).modified);
    // Without collections the card's root is a folder like any other.
    EXPECT_EQ(read_folder(card.path(), false, vantrel_io::is_image_file)->size(), 3u);
}
