// The sidebar's places: the list from the system, the folder reader on its thread, the rows.
#include "app/library/locations/folder_scan.hpp"
#include "app/library/locations/places_list.hpp"
#include "app/library/locations/places_tick.hpp"
#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/read/read_folder.hpp"
#include "library_harness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace library_testing;
using namespace vantrel::library::locations;
namespace fs = std::filesystem;

// The closure holds its own copy of the list and hands out a fresh one per call, so a refresh can
// ask for it after the caller's vector is gone.
locations::PlacesSource source_of(std::vector<Location> list) {
    return [list] { return list; };
}

// Flattens the places to path text and kind, in list order, so a whole list can be compared at
// once; names and other fields take no part.
std::vector<std::pair<std::string, int>> listed(const Places& places) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& p : places.places) out.emplace_back(p.path.string(), p.kind);
    return out;
}

// No expected answer is written beside a pair: path_key must agree with same_path, whichever way
// that goes. The table therefore mixes equal and unequal pairs. "/ab" against "/a/b" and "a b"
// against "a/b" would catch a key that drops separators or swaps them for a space.
TEST(PathKey, EqualExactlyWhenThePathsAreTheSame) {
    // Repeated and trailing separators and "." after the first component don't count; case,
    // "..", a leading "." and the root do.
    const std::vector<std::pair<fs::path, fs::path>> pairs{
        {"/a/b", "/a/b"},   {"/a//b", "/a/b"},  {"/a/b/", "/a/b"},  {"/a/./b", "/a/b"}, {"//a", "/a"},
        {"./a", "a"},       {"a/.", "a"},       {"/a/B", "/a/b"},   {"/a/../b", "/b"},  {"a/b", "/a/b"},
        {"/", ""},          {"/", "//"},        {".", ""},          {"a b", "a/b"},     {"/ab", "/a/b"},
    };
    for (const auto& [a, b] : pairs)
        EXPECT_EQ(same_path(a, b), path_key(a) == path_key(b)) << a << " and " << b;
}

// A card that is new to the list gets two entries in expanded_paths, itself and its DCIM folder.
// Clearing the set plays a user folding the card up; the second refresh finds the same list,
// returns false and must not open it again.
TEST(PlacesList, NewCardOpensDownToItsCameraFolders) {
    Places places;
    EXPECT_TRUE(refresh_list(places, source_of({{"/", 0}, {"/home/u", 1}, {"/media/u/CARD", 5}})));
    EXPECT_TRUE(places.expanded_paths.contains("/media/u/CARD"));
    EXPECT_TRUE(places.expanded_paths.contains("/media/u/CARD/DCIM"));
    places.expanded_paths.clear();
    EXPECT_FALSE(refresh_list(places, source_of({{"/", 0}, {"/home/u", 1}, {"/media/u/CARD", 5}})));
    EXPECT_TRUE(places.expanded_paths.empty());
}

// Kind outranks path, so the share of kind 4 comes before both cards of kind 5. Within a kind,
// digits compare as numbers: card2 precedes card10, where plain text order would put card10 first.
TEST(PlacesList, SortsByKindThenNaturalOrder) {
    Places places;
    refresh_list(places, source_of({{"/media/card10", 5}, {"/media/card2", 5}, {"/mnt/share", 4}, {"/home/u", 1}, {"/", 0}}));
    EXPECT_EQ(listed(places), (std::vector<std::pair<std::string, int>>{
                                  {"/", 0}, {"/home/u", 1}, {"/mnt/share", 4}, {"/media/card2", 5}, {"/media/card10", 5}}));
}

TEST(PlacesList, ExtraFoldersAppendedOnceAndOnlyWhenPresent) {
    test_support::TempFolder temp;
    fs::create_directories(temp / "shoots");
    Places places;
    // A name left from before for a path that isn't listed; the refresh has to drop it.
    places.display_names["/x"] = "old";
    // Three fates for an extra folder: "gone" isn't on disk and is skipped, "shoots" is appended
    // with kind 2, and the temp folder itself is already listed with kind 1 and isn't repeated.
    places.extra_folders = {temp / "gone", temp / "shoots", temp.path()};
    refresh_list(places, source_of({{temp.path(), 1}, {"/", 0}}));
    EXPECT_EQ(listed(places), (std::vector<std::pair<std::string, int>>{
                                  {"/", 0}, {temp.path().string(), 1}, {(temp / "shoots").string(), 2}}));
    EXPECT_TRUE(places.display_names.empty());
}

// The result says whether anything changed, which decides if the rows need rebuilding. Folders are
// matched as paths, not as text, so "/home/u//Drive/" is the same entry as "/home/u/Drive". Losing
// the last name counts as a change too.
TEST(PlacesList, IdenticalCloudNamesChangeNothing) {
    Places places;
    EXPECT_TRUE(take_cloud_names(places, {{"/home/u/Drive", "Drive"}}));
    EXPECT_FALSE(take_cloud_names(places, {{"/home/u//Drive/", "Drive"}}));
    EXPECT_TRUE(take_cloud_names(places, {{"/home/u/Drive", "Other"}}));
    EXPECT_TRUE(take_cloud_names(places, {}));
}

// Results handed over from the reader's thread, run on the test's thread.
struct ThreadSink {
    // Guards jobs, which the reader's thread fills while the test's thread waits for it.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<LibraryJob> jobs;
    // The returned function only stores the job. Running it is left to the test, so the library is
    // touched from the test's thread alone.
    std::function<void(LibraryJob)> sink() {
        return [this](LibraryJob job) {
            std::scoped_lock lock(mutex);
            jobs.push_back(std::move(job));
            arrived.notify_all();
        };
    }
    // Gives back everything that has arrived, which may be more than count, or fewer after the 20
    // seconds run out; callers that need an exact number check the size. The vector is moved out,
    // so the next wait starts from an empty one.
    std::vector<LibraryJob> wait_for(std::size_t count) {
        std::unique_lock lock(mutex);
        // The predicate is tested before sleeping, so a job that came before this call isn't
        // missed, and a spurious wake-up doesn't end the wait.
        arrived.wait_for(lock, std::chrono::seconds(20), [&] { return jobs.size() >= count; });
        return std::move(jobs);
    }
};

// One row of the table: which folder of the tree to ask about, how to ask, and the photo count and
// subfolder names that must come back.
struct ScanCase {
    std::string name;
    std::string folder;
    // The mark sent with the request. With it the photos below DCIM are counted and no subfolders
    // are listed; without it the folder is read as any other.
    bool as_card;
    std::uint64_t photos;
    std::vector<std::string> subfolders;
    // A registered photo library rooted at this folder (relative), listing 42 photos.
    std::string photo_library = {};
};

class FolderReaderScans : public ::testing::TestWithParam<ScanCase> {};

// The whole tree is built anew for each case, and the case picks one folder of it to scan. The
// expected counts thus depend on the files written here: a file added below plain or card changes
// the numbers in the table.
TEST_P(FolderReaderScans, CountsOneLevelByName) {
    test_support::TempFolder temp;
    const auto root = temp.path();
    fs::create_directories(root / "plain/Raw");
    fs::create_directories(root / "plain/.cache");
    fs::create_directories(root / "plain/shoot10");
    fs::create_directories(root / "plain/shoot9");
    write_file(root / "plain/a.jpg", jpeg_bytes());
    write_file(root / "plain/.hidden.jpg", jpeg_bytes());
    test_support::write_bytes(root / "plain/notes.txt", "x");
    fs::create_directories(root / "elsewhere/inner");
    write_file(root / "elsewhere/b.jpg", jpeg_bytes());
    // A linked photo counts but a linked folder isn't listed. So plain comes to 2, a.jpg and
    // linked.jpg, while .hidden.jpg, notes.txt, .cache and linked_folder leave no trace in the
    // answer.
    fs::create_symlink(root / "elsewhere/b.jpg", root / "plain/linked.jpg");
    fs::create_symlink(root / "elsewhere/inner", root / "plain/linked_folder");
    fs::create_directories(root / "card/DCIM/100CANON");
    fs::create_directories(root / "card/DCIM/101_FUJI");
    write_file(root / "card/DCIM/100CANON/IMG_1.jpg", jpeg_bytes());
    // Three bytes that are no real RAW file still count, since photos are told by name here. The
    // card's 3 are two files in 100CANON and one in 101_FUJI.
    test_support::write_bytes(root / "card/DCIM/100CANON/IMG_2.CR3", "raw");
    write_file(root / "card/DCIM/101_FUJI/DSC_1.jpg", jpeg_bytes());
    fs::create_directories(root / "locked");
    write_file(root / "locked/c.jpg", jpeg_bytes());
    // Taken away last, because c.jpg couldn't be written into the folder afterwards.
    fs::permissions(root / "locked", fs::perms::none);

    const auto& c = GetParam();
    ThreadSink results;
    Harness h;
    {
        PhotoLibraryLookup photo_library;
        // The closure keeps its own copy of the path. The tree holds far fewer than 42 photos, so
        // a 42 in the answer can only have come from the lookup.
        if (!c.photo_library.empty())
            photo_library = [at = root / c.photo_library] { return std::optional<PhotoLibraryRoot>({at, 42}); };
        FolderReader reader(results.sink(), [](const fs::path& p) { return vantrel_io::is_image_file(p); }, photo_library);
        ASSERT_TRUE(reader.running());
        ASSERT_TRUE(reader.send({{root / c.folder, c.as_card}}));
        auto jobs = results.wait_for(1);
        ASSERT_EQ(jobs.size(), 1u);
        // The reader delivers its answer as a job; nothing reaches h.library until the job runs
        // here.
        jobs[0](h.library);
    }
    const auto path = root / c.folder;
    // Root reads through any permission: a locked folder can't be shown failing then.
    if (c.folder == "locked" && ::geteuid() == 0) GTEST_SKIP() << "root reads locked folders";
    // at() throws for a path without an entry. The missing and the locked folder therefore also
    // show that a failed read is recorded, as 0 photos and no subfolders, and doesn't stay
    // unanswered.
    EXPECT_EQ(h.library.places.photo_counts.at(path), c.photos);
    std::vector<std::string> subs;
    // The stored order is kept, as it is part of what is checked: shoot9 must come before shoot10.
    for (const auto& s : h.library.places.subfolders.at(path)) subs.push_back(s.filename().string());
    EXPECT_EQ(subs, c.subfolders);
}

// The same card folder is asked about with and without the mark: 3 photos and no subfolders, or 0
// photos and DCIM. A photo library rooted at the scanned folder replaces both count and
// subfolders, even when its path ends in a separator; one rooted further down, at plain/Raw,
// changes nothing for plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderReaderScans,
    ::testing::Values(ScanCase{"plain_folder", "plain", false, 2, {"Raw", "shoot9", "shoot10"}},
                      ScanCase{"card_counts_under_dcim", "card", true, 3, {}},
                      ScanCase{"card_path_without_mark", "card", false, 0, {"DCIM"}},
                      ScanCase{"missing_folder", "nothing_here", false, 0, {}},
                      ScanCase{"locked_folder", "locked", false, 0, {}},
                      ScanCase{"photo_library_root", "plain", false, 42, {}, "plain/"},
                      ScanCase{"photo_library_below", "plain", false, 2, {"Raw", "shoot9", "shoot10"}, "plain/Raw"}),
    [](const auto& info) { return info.param.name; });

TEST(FolderReader, AnswersEachFolderInRequestOrderAndRebuildsOnceForABurst) {
    test_support::TempFolder temp;
    fs::create_directories(temp / "a");
    fs::create_directories(temp / "b");
    ThreadSink results;
    Harness h;
    h.library.places.places = {{temp.path(), 1}};
    // Set by hand to what a refresh leaves behind after asking about both folders, so that the
    // answers have something to clear.
    h.library.places.scans_in_flight = {temp / "a", temp / "b"};
    h.library.places.rescan_paths = {temp / "a"};
    FolderReader reader(results.sink(), {});
    reader.send({{temp / "a", false}, {temp / "b", false}});
    // Each folder's answer is handed over as soon as it is read.
    auto jobs = results.wait_for(2);
    ASSERT_EQ(jobs.size(), 2u);
    // Only a's answer is in now: a has its count and is off the rescan list, while b has no entry
    // yet.
    jobs[0](h.library);
    EXPECT_EQ(h.library.places.photo_counts.count(temp / "a"), 1u);
    EXPECT_EQ(h.library.places.photo_counts.count(temp / "b"), 0u);
    EXPECT_TRUE(h.library.places.rescan_paths.empty());
    jobs[1](h.library);
    EXPECT_TRUE(h.library.places.scans_in_flight.empty());
    EXPECT_EQ(h.library.places.photo_counts.size(), 2u);
    // The rows wait for one rebuild behind both answers.
    EXPECT_EQ(h.state.locations()->count(), 0);
    // Two answers, one queued rebuild: the first raises sidebar_rebuild_queued and the second
    // finds it raised. Once the rebuild has run the flag is down, so a later answer can queue
    // another.
    EXPECT_EQ(h.results.size(), 1u);
    h.settle();
    // The LOCAL heading and the temp folder; a and b stay hidden because their parent isn't
    // expanded.
    EXPECT_EQ(h.state.locations()->count(), 2);
    EXPECT_FALSE(h.library.sidebar_rebuild_queued);
}

// Writes the depth as leading spaces, so one list of strings checks order and nesting together: "
// x" is x at depth 2.
std::vector<std::string> names_of(const SidebarRows& built) {
    std::vector<std::string> out;
    for (const auto& r : built.rows) out.push_back(std::string(r.depth, ' ') + r.name);
    return out;
}

// Headings appear only for groups that have places, hence no NETWORK, CLOUD or REMOVABLE MEDIA
// here. paths runs parallel to rows, and a heading's slot in it is empty.
TEST(SidebarRows, RootAndHomeOnlyShowLocal) {
    Places places;
    places.places = {{"/", 0}, {"/home/u", 1}};
    const auto built = build_rows(places, std::nullopt);
    EXPECT_EQ(names_of(built), (std::vector<std::string>{"LOCAL", "/", "u"}));
    EXPECT_TRUE(built.rows[0].is_header);
    EXPECT_FALSE(built.paths[0]);
    EXPECT_EQ(built.rows[1].icon, 4);
    EXPECT_EQ(built.rows[2].icon, 1);
}

// A folder without an entry in subfolders hasn't been scanned and is offered as expandable. An
// empty entry means it was scanned and has none; then the row is neither expandable nor expanded,
// although its path is still in expanded_paths.
TEST(SidebarRows, ExpandableUntilScannedEmpty) {
    Places places;
    places.places = {{"/home/u", 1}};
    EXPECT_TRUE(build_rows(places, std::nullopt).rows[1].expandable);
    places.subfolders["/home/u"] = {};
    places.expanded_paths.insert("/home/u");
    const auto row = build_rows(places, std::nullopt).rows[1];
    EXPECT_FALSE(row.expandable);
    EXPECT_FALSE(row.expanded);
}

TEST(SidebarRows, ExpandedSubfoldersFollowInStoredOrder) {
    Places places;
    places.places = {{"/home/u", 1}, {"/mnt/share", 4}, {"/media/CARD", 5}, {"/media/disk", 6}};
    places.expanded_paths = {"/home/u", "/home/u/b"};
    // b is stored before a on purpose: the rows must follow the stored order and not sort again.
    places.subfolders["/home/u"] = {"/home/u/b", "/home/u/a"};
    places.subfolders["/home/u/b"] = {"/home/u/b/x"};
    places.photo_counts["/home/u/a"] = 7;
    // A count of zero is shown as empty text, while a's 7 is shown as "7".
    places.photo_counts["/home/u/b"] = 0;
    places.photo_counts["/media/CARD"] = 12;
    // Cards then act as one collection: CARD is in expanded_paths below, yet its row can't be
    // expanded and shows its total of 12.
    places.cards_as_collections = true;
    places.expanded_paths.insert("/media/CARD");
    // The folder x has no entry in photo_counts; its "3" comes from the open folder. Row indexes
    // used below: 2 is b, 3 is x, 4 is a, 6 is share, 8 is CARD and 9 is disk, with headings at 0,
    // 5 and 7.
    const auto built = build_rows(places, OpenFolder{"/home/u/b/x", 3});
    EXPECT_EQ(names_of(built), (std::vector<std::string>{"LOCAL", "u", " b", "  x", " a", "NETWORK", "share",
                                                         "REMOVABLE MEDIA", "CARD", "disk"}));
    EXPECT_EQ(built.rows[2].count, "");
    EXPECT_EQ(built.rows[3].count, "3");
    EXPECT_TRUE(built.rows[3].is_open);
    EXPECT_EQ(built.rows[4].count, "7");
    EXPECT_EQ(built.rows[6].icon, 6);
    const auto& card = built.rows[8];
    EXPECT_EQ(card.icon, 3);
    EXPECT_TRUE(card.ejectable);
    EXPECT_FALSE(card.expandable);
    EXPECT_FALSE(card.expanded);
    EXPECT_EQ(card.count, "12");
    EXPECT_EQ(built.rows[9].icon, 2);
    EXPECT_TRUE(built.rows[9].ejectable);
    EXPECT_EQ(*built.paths[3], fs::path("/home/u/b/x"));
}

// The folder is reached twice, as a child of home and as a place of its own. Below home it is a
// single row that can't be opened, although it is in expanded_paths; its children hang under the
// CLOUD entry only. Both rows take the display name, and the cloud name goes into the label.
TEST(SidebarRows, CloudFolderInsideHomeIsOneRow) {
    Places places;
    places.places = {{"/home/u", 1}, {"/home/u/Drive", 3}};
    places.expanded_paths = {"/home/u", "/home/u/Drive"};
    places.subfolders["/home/u"] = {"/home/u/Drive"};
    places.subfolders["/home/u/Drive"] = {"/home/u/Drive/in"};
    places.display_names["/home/u/Drive"] = "My Drive";
    places.cloud_names["/home/u/Drive"] = "Drive";
    const auto built = build_rows(places, std::nullopt);
    EXPECT_EQ(names_of(built), (std::vector<std::string>{"LOCAL", "u", " My Drive", "CLOUD", "My Drive", " in"}));
    EXPECT_EQ(built.rows[2].icon, 5);
    EXPECT_FALSE(built.rows[2].expandable);
    EXPECT_EQ(built.rows[4].label, "Drive");
}

TEST(SidebarRefresh, AsksOnceForUncountedFoldersWithTheCardMark) {
    Harness h;
    ThreadSink results;
    // Must be in place before the first refresh, which creates the folder reader and sends it the
    // questions.
    h.library.services().sink = results.sink();
    h.library.places.places = {{"/home/u", 1}, {"/media/CARD", 5}};
    h.library.places.cards_as_collections = true;
    refresh_locations(h.library);
    EXPECT_EQ(h.state.locations()->count(), 4);
    EXPECT_EQ(h.state.locations()->at(0).toMap().value("name").toString(), "LOCAL");
    EXPECT_EQ(h.library.location_paths.size(), 4u);
    ASSERT_TRUE(h.library.folder_reader);
    EXPECT_EQ(h.library.places.scans_in_flight.size(), 2u);
    // Neither path has to exist on the machine running the test, since a folder that can't be read
    // is answered as well.
    auto jobs = results.wait_for(2);
    ASSERT_EQ(jobs.size(), 2u);
    // With no counts stored, scans_in_flight is all that keeps the next refresh from asking again.
    h.library.places.photo_counts.clear();
    // A refresh while both are still asked about sends nothing new.
    refresh_locations(h.library);
    EXPECT_EQ(h.library.places.scans_in_flight.size(), 2u);
    for (auto& job : jobs) job(h.library);
    EXPECT_TRUE(h.library.places.scans_in_flight.empty());
    EXPECT_EQ(h.library.places.subfolders.at("/media/CARD").size(), 0u);
    refresh_locations(h.library);
    EXPECT_TRUE(h.library.places.scans_in_flight.empty());
    // Row 3 follows LOCAL, u and REMOVABLE MEDIA. A heading and an index past the end both give no
    // path.
    EXPECT_EQ(path_of_row(h.library, 3), fs::path("/media/CARD"));
    EXPECT_EQ(path_of_row(h.library, 0), std::nullopt);
    EXPECT_EQ(path_of_row(h.library, 9), std::nullopt);
}

TEST(SidebarRefresh, CloudNamesRebuildOnlyOnChange) {
    Harness h;
    h.library.places.places = {{"/home/u/Drive", 3}};
    // Count and subfolders are filled in so that the rebuild has no folder left to ask about.
    h.library.places.photo_counts["/home/u/Drive"] = 0;
    h.library.places.subfolders["/home/u/Drive"] = {};
    h.library.places.cloud_names["/home/u/Drive"] = "Drive";
    // Marks a look as running. Applying its result must lower the mark even when the names are the
    // same as before, or no later look could start.
    h.library.cloud_detecting->store(1);
    apply_cloud_names(h.library, {{"/home/u/Drive", "Drive"}});
    EXPECT_EQ(h.library.cloud_detecting->load(), 0);
    // Still no rows: identical names caused no rebuild. The changed name below brings the heading
    // and the folder.
    EXPECT_EQ(h.state.locations()->count(), 0);
    apply_cloud_names(h.library, {{"/home/u/Drive", "Cloud"}});
    ASSERT_EQ(h.state.locations()->count(), 2);
    EXPECT_EQ(h.state.locations()->at(1).toMap().value("label").toString(), "Cloud");
}

TEST(SidebarRefresh, EjectingVolumeMarked) {
    Harness h;
    h.library.places.places = {{"/media/disk", 6}};
    h.library.places.photo_counts["/media/disk"] = 1;
    h.library.places.subfolders["/media/disk"] = {};
    // The trailing separator is deliberate: the ejecting volume is matched to its row as a path,
    // not as text.
    h.library.ejecting_volume = "/media/disk/";
    refresh_locations(h.library);
    EXPECT_TRUE(h.state.locations()->at(1).toMap().value("ejecting").toBool());
    // With everything already counted there is nothing to ask, so the refresh creates no reader.
    EXPECT_FALSE(h.library.folder_reader);
}

TEST(PlacesTick, ListsThePlacesEachTickAndLooksForCloudFoldersEveryFifth) {
    Harness h;
    int listed = 0;
    h.library.services().places = [&] {
        ++listed;
        return std::vector<vantrel::library::Location>{{"/", 0}};
    };
    h.library.places.photo_counts["/"] = 0;
    h.library.places.subfolders["/"] = {};
    // The counter belongs to the caller and is advanced by places_tick, so the same variable has
    // to go into each call.
    std::uint64_t ticks = 0;
    for (int i = 0; i < 4; ++i) places_tick(h.library, ticks);
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(h.state.locations()->count(), 2);  // rebuilt when the list first changed
    EXPECT_TRUE(h.jobs.empty());
    EXPECT_EQ(h.library.cloud_detecting->load(), 0);

    // The fifth starts one look; a tick while it runs starts no second.
    places_tick(h.library, ticks);
    EXPECT_EQ(h.jobs.size(), 1u);
    EXPECT_EQ(h.library.cloud_detecting->load(), 1);
    // Asking directly while a look is running is refused too, by the same cloud_detecting mark.
    detect_cloud_apps(h.library);
    EXPECT_EQ(h.jobs.size(), 1u);
    h.settle();
    EXPECT_EQ(h.library.cloud_detecting->load(), 0);
    // Ticks six to ten: the tenth is the next fifth one and starts exactly one more look.
    for (int i = 0; i < 5; ++i) places_tick(h.library, ticks);
    EXPECT_EQ(h.jobs.size(), 1u);
}

}  // namespace

namespace {

// A fake card in the injected places: the sidebar opens it down to its camera folders, and the
// folder reader fills their counts.
TEST(SidebarEndToEnd, InsertedCardListsItsCameraFoldersWithCounts) {
    test_support::TempFolder temp;
    const auto card = temp / "CARD";
    fs::create_directories(card / "DCIM/100CANON");
    fs::create_directories(card / "DCIM/101_FUJI");
    write_file(card / "DCIM/100CANON/IMG_1.JPG", jpeg_bytes());
    write_file(card / "DCIM/100CANON/IMG_2.JPG", jpeg_bytes());
    write_file(card / "DCIM/101_FUJI/DSCF1.JPG", jpeg_bytes());
    Harness h;
    ThreadSink results;
    h.library.services().sink = results.sink();
    // Keeps the card an ordinary tree; as a collection its row couldn't be expanded and the camera
    // folders wouldn't show.
    h.library.places.cards_as_collections = false;
    ASSERT_TRUE(refresh_list(h.library.places, source_of({{temp.path(), 1}, {card, 5}})));
    refresh_locations(h.library);
    // Answers rebuild the rows, which ask about what they newly show.
    for (int round = 0; round < 50 && (!h.library.places.scans_in_flight.empty() || h.library.sidebar_rebuild_queued); ++round) {
        // The queued rebuild comes through the same sink as the answers, which is why the loop
        // also watches its flag. Each rebuild may reveal folders not yet counted and put new scans
        // in flight: DCIM first, then the two camera folders. The 50 rounds bound the loop if it
        // doesn't settle.
        auto jobs = results.wait_for(1);
        for (auto& job : jobs) job(h.library);
    }
    std::vector<std::string> shown;
    for (int i = 0; i < h.state.locations()->count(); ++i) {
        const auto row = h.state.locations()->at(i).toMap();
        // Depth as spaces, then name, a space and the count; a trailing space therefore means that
        // the row shows no count.
        shown.push_back(std::string(row.value("depth").toInt(), ' ') + row.value("name").toString().toStdString() + " " +
                        row.value("count").toString().toStdString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"LOCAL ", temp.path().filename().string() + " ", "REMOVABLE MEDIA ", "CARD ",
                                               " DCIM ", "  100CANON 2", "  101_FUJI 1"}));
}

// Folders whose names aren't UTF-8 are not in the tree, and the library says how many it left
// out: once per folder and count, not at every rescan.
TEST(FolderScan, FoldersLeftOutForTheirNamesAreSaid) {
    test_support::TempFolder dir;
    // The bytes ff and fe can't occur in valid UTF-8, so two of the three folders have names that
    // can't be shown as text.
    for (const char* name : {"good", "bad\xff", "bad\xfe"}) std::filesystem::create_directories(dir / name);
    write_file(dir / "odd\xff.txt", {1});
    Harness h;
    std::vector<std::string> told;
    h.library.services().show_status = [&](const std::string& text) { told.push_back(text); };
    auto scan = scan_folder(dir.path(), false, vantrel_io::is_image_file, std::nullopt);
    EXPECT_EQ(scan.subfolders, std::vector<std::filesystem::path>{dir / "good"});
    EXPECT_EQ(scan.left_out, 2u) << "files with such names are no folders";
    apply_scan(h.library, scan);
    // The same folder with the same count again: the message must not be repeated.
    apply_scan(h.library, scan);
    EXPECT_EQ(told, std::vector<std::string>{"2 folders left out: their names aren't valid UTF-8"});

    // A card's camera folders: the photos in the one left out aren't listed, and that is said.
    const auto dcim = dir / "card" / "DCIM";
    // The literal is split because a hex escape takes all hex digits that follow; unsplit, the C
    // and A of CAM would become part of the escape.
    for (const char* sub : {"100CANON", "101\xff" "CAM"}) std::filesystem::create_directories(dcim / sub);
    write_file(dcim / "100CANON" / "a.jpg", jpeg_bytes());
    write_file(dcim / "101\xff" "CAM" / "b.jpg", jpeg_bytes());
    std::size_t photos_left_out = 0, folders_left_out = 0;
    auto listing = vantrel::library::read_folder(dir / "card", true, vantrel_io::is_image_file, &photos_left_out, &folders_left_out);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->size(), 1u);
    // b.jpg isn't counted as a left-out photo: its folder is left out as a whole and reported in
    // the other counter.
    EXPECT_EQ(photos_left_out, 0u);
    EXPECT_EQ(folders_left_out, 1u);
    EXPECT_EQ(vantrel::library::folders_left_out_text(1), "1 folder left out: its name isn't valid UTF-8");
}

}  // namespace
