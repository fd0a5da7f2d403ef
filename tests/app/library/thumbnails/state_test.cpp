// The shared thumbnail state: which photo is worked on next, and what late results do.
#include <gtest/gtest.h>

#include <mutex>
#include <numeric>
#include <string>
#include <thread>

#include "app/library/thumbnails/thumbnails.hpp"
#include "thumbnail_testing.hpp"

namespace vantrel::library::thumbnails {
namespace state_test {

using S = ThumbnailState;
using thumbnail_testing::Collected;

// These files don't exist and needn't: the state works with paths alone. Each name holds its
// index, so a test can name a photo by path and check it by number.
std::vector<std::filesystem::path> photos(std::size_t n) {
    std::vector<std::filesystem::path> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back("/photos/" + std::to_string(i) + ".jpg");
    return out;
}

// What matters to the state is whether a result has an image, not what it shows, so the smallest
// one will do.
QImage pixel() { return QImage(1, 1, QImage::Format_RGBA8888); }

// No worker threads run here; the tests play the worker themselves, taking a job and finishing it,
// which lets them change the state at an exact point in between. The Collected is declared first
// because the Thumbnails is built with its deliver function and has to be destroyed before it.
class ThumbnailState_ : public ::testing::Test {
protected:
    Collected collected;
    Thumbnails thumbnails{RenderConfig{}, collected.deliver(), nullptr};

    // Marks the photo as taken and returns its job, stamped with the generation and render version
    // of that moment. finish_job later compares these stamps to see whether the result is still
    // wanted. The mutex has to be held for the call.
    ThumbnailJob take(std::size_t index) {
        std::scoped_lock lock(thumbnails.state_mutex);
        return thumbnails.take(thumbnails.work, index);
    }
    S state(std::size_t index) {
        std::scoped_lock lock(thumbnails.state_mutex);
        return thumbnails.work.states[index];
    }
    // Takes photos best first until none is eligible; their indices in order.
    std::vector<std::size_t> drain() {
        std::vector<std::size_t> order;
        std::scoped_lock lock(thumbnails.state_mutex);
        // Each photo has to be taken before asking again, or best_job would return the same one
        // forever.
        while (auto best = thumbnails.best_job(thumbnails.work)) {
            order.push_back(best->index);
            thumbnails.take(thumbnails.work, best->index);
        }
        return order;
    }
};

// Focus 5, grid 40 to 60, photos 65 to 69 filtered out: the current photo, its neighbours by
// distance (lower index first), the grid by distance, the rest of the view, then the filtered.
TEST_F(ThumbnailState_, RanksFocusNeighboursGridRestThenFilteredOut) {
    thumbnails.set_photos(photos(70));
    // Photos 65 to 69 are left out of the view but stay in the folder, so they count as filtered
    // out.
    std::vector<std::size_t> order(65);
    std::iota(order.begin(), order.end(), 0);
    thumbnails.set_view(order);
    thumbnails.set_grid_range(40, 60);
    // Photo 5 becomes the focus, with no editor showing; ranking by the grid depends on the
    // latter.
    thumbnails.wake_workers(5, false);

    // The neighbours reach two photos to each side. At equal distance the lower index goes first,
    // so 4 comes before 6 and 3 before 7.
    std::vector<std::size_t> expected = {5, 4, 6, 3, 7};
    for (std::size_t p = 40; p < 60; ++p) expected.push_back(p);
    // The rest of the view goes by distance from 5: 2 and 8 are three away, 1 and 9 four, 0 and 10
    // five. From 11 on there is no partner on the lower side, so the order simply rises.
    for (std::size_t p : {2, 8, 1, 9, 0}) expected.push_back(p);
    for (std::size_t p = 10; p < 40; ++p) expected.push_back(p);
    // Two groups meet in this run: 60 to 64 end the view, and 65 to 69 follow as the filtered
    // ones, in index order.
    for (std::size_t p = 60; p < 70; ++p) expected.push_back(p);
    EXPECT_EQ(drain(), expected);
}

// With no photos there must be no job, and no index may be read from the empty lists.
TEST_F(ThumbnailState_, EmptyFolderHasNothingToDo) {
    thumbnails.set_photos({});
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(thumbnails.pending_count(), 0u);
}

TEST_F(ThumbnailState_, NegativeRangeStartsAtZero) {
    thumbnails.set_photos(photos(30));
    // The start of the range may lie before the first photo; it is raised to 0 and the end stays
    // at 20, instead of the range being moved as a whole.
    thumbnails.set_grid_range(-3, 20);
    std::scoped_lock lock(thumbnails.state_mutex);
    EXPECT_EQ(thumbnails.work.grid_range.start, 0u);
    EXPECT_EQ(thumbnails.work.grid_range.end, 20u);
}

// One photo in a given state and place, and the tier it must get. Lower tiers are worked on first,
// and 255 means that there is no job for the photo.
struct RankCase {
    std::string name;
    S state;
    std::size_t index;  // view position equals index; focus 5, grid 40–60, strip 10–15
    bool editor_showing;
    bool recent_large;
    bool in_view;
    std::uint8_t tier;
};

class Eligibility : public ::testing::TestWithParam<RankCase> {};

// Fills in a ThumbnailWork by hand, as the ranking depends on nothing else apart from the question
// whether a recent large preview exists, which is passed in as a function.
TEST_P(Eligibility, Tier) {
    const RankCase& c = GetParam();
    ThumbnailWork work;
    const std::size_t n = 70;
    for (std::size_t i = 0; i < n; ++i) work.paths.push_back("/p/" + std::to_string(i));
    work.states.assign(n, S::wanted);
    work.states[c.index] = c.state;
    work.view.resize(n);
    // The first value says that the photo is in the view and the second is its position there.
    // Zeroing the entry for one photo filters it out without moving the others.
    for (std::size_t i = 0; i < n; ++i) work.view[i] = {1, i};
    if (!c.in_view) work.view[c.index] = {0, 0};
    work.focus = 5;
    work.grid_range = {40, 60};
    work.strip_range = {10, 15};
    work.editor_showing = c.editor_showing;
    const auto rank = Thumbnails::next_job_rank(work, c.index, [&](const auto&) { return c.recent_large; });
    EXPECT_EQ(rank.tier, c.tier);
    // Filtered photos have no position to measure from, so they all share the largest signed
    // 64-bit distance. Their order among themselves is then decided by index.
    if (c.tier == 4) { EXPECT_EQ(rank.distance, std::uint64_t{9223372036854775807}); }
}

// Photo 45 shows which range counts: it is tier 2 while the grid shows but 3 while the editor
// covers it, when the strip counts instead. A finished photo has a job again just at the focus or
// beside it, in the editor, and without a large preview. An evicted one is made again if it is
// near or shown, but not elsewhere or when filtered out.
INSTANTIATE_TEST_SUITE_P(
    States, Eligibility,
    ::testing::Values(RankCase{"wanted_focus", S::wanted, 5, false, false, true, 0},
                      RankCase{"wanted_near", S::wanted, 4, false, false, true, 1},
                      RankCase{"wanted_in_grid", S::wanted, 45, false, false, true, 2},
                      RankCase{"wanted_grid_while_editor_shows", S::wanted, 45, true, false, true, 3},
                      RankCase{"wanted_in_strip_while_editor_shows", S::wanted, 12, true, false, true, 2},
                      RankCase{"wanted_elsewhere", S::wanted, 20, false, false, true, 3},
                      RankCase{"taken_focus", S::taken, 5, true, false, true, 255},
                      RankCase{"failed_focus", S::failed, 5, true, false, true, 255},
                      RankCase{"done_focus_in_grid", S::done, 5, false, false, true, 255},
                      RankCase{"done_focus_in_editor", S::done, 5, true, false, true, 0},
                      RankCase{"done_near_in_editor", S::done, 6, true, false, true, 1},
                      RankCase{"done_focus_in_editor_with_large", S::done, 5, true, true, true, 255},
                      RankCase{"done_strip_in_editor", S::done, 12, true, false, true, 255},
                      RankCase{"evicted_in_grid", S::evicted, 45, false, false, true, 2},
                      RankCase{"evicted_near", S::evicted, 4, false, false, true, 1},
                      RankCase{"evicted_elsewhere", S::evicted, 20, false, false, true, 255},
                      RankCase{"wanted_filtered_out", S::wanted, 45, false, false, false, 4},
                      RankCase{"evicted_filtered_out", S::evicted, 45, false, false, false, 255}),
    [](const auto& info) { return info.param.name; });

// A set of states for three photos and whether the workers still have something to deliver.
struct WorkLeftCase {
    std::string name;
    std::vector<S> states;  // photos 0 to 2 in view, focus 0, all in the grid
    bool editor_showing;
    bool work_left;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WorkLeft : public ThumbnailState_, public ::testing::WithParamInterface<WorkLeftCase> {};

// Whether anything is still to come from the workers: what the GPU thread waits for before it
// gives its memory back.
TEST_P(WorkLeft, OnlyWhileAPhotoIsMadeOrHasAJob) {
    const WorkLeftCase& c = GetParam();
    thumbnails.set_photos(photos(c.states.size()));
    thumbnails.set_view(std::vector<std::size_t>{0, 1, 2});
    thumbnails.set_grid_range(0, 3);
    thumbnails.wake_workers(0, c.editor_showing);
    {
        // The states are written last, since listing the photos has set them all to wanted. The
        // block lets go of the mutex before work_left() is called.
        std::scoped_lock lock(thumbnails.state_mutex);
        thumbnails.work.states = c.states;
    }
    EXPECT_EQ(thumbnails.work_left(), c.work_left);
}

// A photo being made counts as work left although nobody can take it any more. With the editor
// showing, even three finished photos leave work, because the focus still lacks its large preview.
INSTANTIATE_TEST_SUITE_P(
    States, WorkLeft,
    ::testing::Values(WorkLeftCase{"all_done", {S::done, S::done, S::done}, false, false},
                      WorkLeftCase{"done_or_failed", {S::done, S::failed, S::done}, false, false},
                      WorkLeftCase{"one_being_made", {S::done, S::taken, S::done}, false, true},
                      WorkLeftCase{"one_wanted", {S::done, S::done, S::wanted}, false, true},
                      WorkLeftCase{"one_let_go_in_the_grid", {S::done, S::evicted, S::done}, false, true},
                      WorkLeftCase{"editor_wants_a_large_preview", {S::done, S::done, S::done}, true, true}),
    [](const auto& info) { return info.param.name; });

// The second listing has the same paths but a new generation. The old index could mean another
// photo by now, so the result is neither delivered nor recorded, and all three photos remain to be
// made.
TEST_F(ThumbnailState_, ResultOfAnOlderGenerationIsDropped) {
    thumbnails.set_photos(photos(3));
    const auto job = take(1);
    thumbnails.set_photos(photos(3));
    thumbnails.finish_job(job, pixel(), false, false);
    EXPECT_TRUE(collected.snapshot().empty());
    EXPECT_EQ(state(1), S::wanted);
    EXPECT_EQ(thumbnails.pending_count(), 3u);
}

// A changed render setting keeps the generation, so the index still fits and the picture is worth
// showing for now. The job carries the old render version, though, and the photo goes back to
// wanted instead of done.
TEST_F(ThumbnailState_, ResultAfterRenderChangeIsShownAndMadeAgain) {
    const auto generation = thumbnails.set_photos(photos(3));
    const auto job = take(1);
    RenderConfig changed;
    changed.export_space = irisel::OutputSpace::display_p3;
    thumbnails.set_render_config(changed);
    thumbnails.finish_job(job, pixel(), false, false);
    ASSERT_EQ(collected.snapshot().size(), 1u);
    EXPECT_EQ(collected.snapshot()[0].generation, generation);
    EXPECT_EQ(collected.snapshot()[0].index, 1u);
    EXPECT_TRUE(collected.snapshot()[0].image.has_value());
    EXPECT_EQ(state(1), S::wanted);
}

TEST_F(ThumbnailState_, InvalidatedWhileTakenIsShownAndMadeAgain) {
    thumbnails.set_photos(photos(3));
    const auto job = take(2);
    thumbnails.invalidate_photo("/photos/2.jpg");
    // The photo stays taken so that no second worker starts on it; that it must be made again is
    // remembered until the running job ends.
    EXPECT_EQ(state(2), S::taken);
    thumbnails.finish_job(job, pixel(), false, false);
    EXPECT_EQ(collected.snapshot().size(), 1u);
    EXPECT_EQ(state(2), S::wanted);
    // Without the invalidation a result settles the photo; without an image it failed.
    thumbnails.finish_job(take(2), pixel(), false, false);
    EXPECT_EQ(state(2), S::done);
    thumbnails.finish_job(take(0), std::nullopt, false, false);
    EXPECT_EQ(state(0), S::failed);
    // Just photo 1 is still to come: photo 2 is done, and a failed photo isn't pending either.
    EXPECT_EQ(thumbnails.pending_count(), 1u);
}

// A batch is found by path as `==` finds it, whatever state each photo is in: only listed
// photos of the batch are made again, and only their large previews go.
TEST_F(ThumbnailState_, InvalidatedBatchRemakesEachListedPhotoOnce) {
    // Each case is one photo, found by its index in the table: its state before the batch, its
    // state right after, and whether finishing a job that was running sends it back to wanted.
    struct Case {
        const char* what;
        S before;
        bool in_batch;
        S after;
        bool made_again_when_finished;
    };
    const Case cases[] = {
        {"done", S::done, true, S::wanted, false},
        {"evicted", S::evicted, true, S::wanted, false},
        {"failed", S::failed, true, S::wanted, false},
        {"being made", S::taken, true, S::taken, true},
        {"still wanted", S::wanted, true, S::wanted, false},
        {"done, not in the batch", S::done, false, S::done, false},
        {"being made, not in the batch", S::taken, false, S::taken, false},
    };
    const auto paths = photos(std::size(cases));
    thumbnails.set_photos(paths);
    std::vector<std::filesystem::path> batch;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Photos being made go through a real take, while the other states are written in directly
        // below, after this loop.
        if (cases[i].before == S::taken) take(i);
        if (cases[i].in_batch) {
            // Spelled as the folder read may not have spelled it: the same path all the same.
            batch.push_back(i % 2 ? paths[i] : std::filesystem::path("/photos//" + paths[i].filename().string()));
            // With the one stored below, six large previews are held, five from the batch and one
            // from outside it. That is as many as are kept, so a preview missing later was removed
            // by the batch and not pushed out.
            thumbnails.store_large(paths[i], pixel());
        }
    }
    {
        std::scoped_lock lock(thumbnails.state_mutex);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            if (cases[i].before != S::taken) thumbnails.work.states[i] = cases[i].before;
        // Starts every photo as already looked for in the cache, so that the reset to 0 for the
        // batch can be told from a photo left alone.
        std::fill(thumbnails.work.cache_tried.begin(), thumbnails.work.cache_tried.end(), 1);
    }
    thumbnails.store_large(paths.back(), pixel());
    // Twice over, and with photos the folder doesn't hold.
    batch.push_back(paths[0]);
    batch.push_back("/photos/gone.jpg");
    batch.push_back("/elsewhere/0.jpg");
    // The batch now names photo 0 twice, in two spellings, and two paths that aren't listed; one
    // of those shares its file name with photo 0 but lies in another folder and must not match it.
    thumbnails.invalidate_photos(batch);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(state(i), cases[i].after);
        EXPECT_EQ(thumbnails.work.cache_tried[i], cases[i].in_batch ? 0 : 1);
        // The last photo is outside the batch and is the one that should still have its large
        // preview.
        EXPECT_EQ(thumbnails.recent_large_of(paths[i]).has_value(), !cases[i].in_batch && i + 1 == std::size(cases));
        if (cases[i].before != S::taken) continue;
        // The job is put together by hand with the current generation and render version, since
        // the loop above didn't keep what take returned. A result with current stamps goes back to
        // wanted only because of the invalidation.
        thumbnails.finish_job(ThumbnailJob{paths[i], thumbnails.work.generation, thumbnails.work.render_version, i},
                              pixel(), false, false);
        EXPECT_EQ(state(i), cases[i].made_again_when_finished ? S::wanted : S::done);
    }
    // An empty batch changes nothing.
    thumbnails.invalidate_photos({});
    EXPECT_EQ(state(5), S::done);
}

// The lookup follows the listing: a photo found where a new listing puts it, and none found
// from a listing that is gone.
TEST_F(ThumbnailState_, InvalidatedPhotoIsFoundWhereTheLatestListingPutsIt) {
    const auto paths = photos(3);
    thumbnails.set_photos(paths);
    // Each entry of the second list gives the old index of the photo now at that place: the new
    // photo 0 was 2, and the new photo 1 was 0. The old photo 1 is gone.
    thumbnails.update_photos({paths[2], paths[0]}, std::vector<std::optional<std::size_t>>{2, 0});
    for (std::size_t i = 0; i < 2; ++i) thumbnails.finish_job(take(i), pixel(), false, false);
    // A lookup left over from the first listing would find the old photo 1 at index 1, where
    // paths[0] now stands, and remake the wrong photo.
    thumbnails.invalidate_photos(std::vector<std::filesystem::path>{paths[2], paths[1]});
    EXPECT_EQ(state(0), S::wanted);
    EXPECT_EQ(state(1), S::done);

    thumbnails.set_photos({"/other/a.jpg"});
    thumbnails.finish_job(take(0), pixel(), false, false);
    // This path was once at index 0, which now belongs to another folder's photo; that one has to
    // stay done.
    thumbnails.invalidate_photo(paths[0]);
    EXPECT_EQ(state(0), S::done);
    thumbnails.invalidate_photo("/other/a.jpg");
    EXPECT_EQ(state(0), S::wanted);
}

TEST_F(ThumbnailState_, PresetChangeRemakesOnlyEditedPhotos) {
    thumbnails.set_photos(photos(3));
    thumbnails.finish_job(take(0), pixel(), false, true);
    thumbnails.finish_job(take(1), pixel(), false, false);
    // The last argument says whether the photo has an edit. This one is edited and failed, which
    // still counts: new presets may change what its edit makes, so it is tried again along with
    // photo 0.
    thumbnails.finish_job(take(2), std::nullopt, false, true);
    const auto before = thumbnails.presets_digest();
    auto presets = vantrel_core::look::presets::builtin_presets();
    presets.push_back(vantrel_core::look::Preset::make("Warm", std::nullopt, {}));
    thumbnails.set_preset_list(presets);
    // The digest stands for the contents of the list, so adding a preset has to change it.
    EXPECT_NE(thumbnails.presets_digest(), before);
    EXPECT_EQ(state(0), S::wanted);
    EXPECT_EQ(state(1), S::done);
    EXPECT_EQ(state(2), S::wanted);
}

TEST_F(ThumbnailState_, InvalidateAllRemakesOnlyDonePhotos) {
    thumbnails.set_photos(photos(3));
    thumbnails.finish_job(take(0), pixel(), false, false);
    thumbnails.finish_job(take(1), std::nullopt, false, false);
    take(2);
    // Unlike a change of presets, this leaves the failed photo alone. The taken one also stays
    // with its worker.
    thumbnails.invalidate_all();
    EXPECT_EQ(state(0), S::wanted);
    EXPECT_EQ(state(1), S::failed);
    EXPECT_EQ(state(2), S::taken);
}

TEST_F(ThumbnailState_, NewListingKeepsUnchangedPhotosWork) {
    auto paths = photos(3);
    thumbnails.set_photos(paths);
    {
        std::scoped_lock lock(thumbnails.state_mutex);
        // Three different states make it visible which of them moves to which new index.
        thumbnails.work.states = {S::done, S::taken, S::failed};
        thumbnails.work.edited = {1, 0, 0};
        thumbnails.work.focus = 2;
    }
    thumbnails.store_large(paths[0], pixel());
    thumbnails.store_large(paths[2], pixel());
    const auto before = thumbnails.work.generation;
    // Photo 1 went away; photo 0 and photo 2 stay (2 now first); one new photo comes last.
    const std::vector<std::optional<std::size_t>> kept{2, 0, std::nullopt};
    const auto generation = thumbnails.update_photos({paths[2], paths[0], "/photos/new.jpg"}, kept);
    // Even a listing that keeps photos starts a new generation, because indices have moved and
    // results for the old ones no longer fit.
    EXPECT_EQ(generation, before + 1);
    EXPECT_EQ(state(0), S::failed);
    EXPECT_EQ(state(1), S::done);
    EXPECT_EQ(state(2), S::wanted);
    // The edited mark moves with its photo: it was at index 0 and is now at 1, where paths[0]
    // stands.
    EXPECT_EQ(thumbnails.work.edited, (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_TRUE(thumbnails.recent_large_of(paths[0]));
    EXPECT_TRUE(thumbnails.recent_large_of(paths[2]));

    // An unchanged photo that was being made is made again; large previews of changed ones go.
    thumbnails.update_photos({paths[0]}, std::vector<std::optional<std::size_t>>{std::nullopt});
    EXPECT_EQ(state(0), S::wanted);
    EXPECT_FALSE(thumbnails.recent_large_of(paths[0]));
    // The focus has to lie within the listing, and with one photo left 0 is the one index there
    // is.
    EXPECT_EQ(thumbnails.work.focus, 0u);
}

TEST_F(ThumbnailState_, EvictionMarksOnlyFinishedPhotosOfTheCurrentFolder) {
    const auto generation = thumbnails.set_photos(photos(2));
    {
        std::scoped_lock lock(thumbnails.state_mutex);
        thumbnails.work.states = {S::done, S::taken};
    }
    // A notice about an earlier folder comes too late to mean anything; its index would hit an
    // unrelated photo here.
    thumbnails.mark_evicted(generation - 1, 0);
    EXPECT_EQ(state(0), S::done);
    thumbnails.mark_evicted(generation, 0);
    thumbnails.mark_evicted(generation, 1);
    // An index past the end of the two photos is ignored. Photo 1 is still being made, so it has
    // no finished thumbnail to let go of and stays taken.
    thumbnails.mark_evicted(generation, 7);
    EXPECT_EQ(state(0), S::evicted);
    EXPECT_EQ(state(1), S::taken);
}

TEST_F(ThumbnailState_, LaterPauseDeadlineWins) {
    // Taken before the first call, so whatever moment pause_for counts from, the deadline can't be
    // earlier than this plus 250 ms. The shorter pause asked for afterwards must not bring it
    // forward.
    const auto start = Thumbnails::Clock::now();
    thumbnails.pause_for(std::chrono::milliseconds(250));
    thumbnails.pause_for(std::chrono::milliseconds(100));
    EXPECT_GE(thumbnails.pause_until(), start + std::chrono::milliseconds(250));
}

TEST_F(ThumbnailState_, RecentLargeKeepsSixPathsOncePerPath) {
    thumbnails.set_photos(photos(8));
    // Seven previews go in and six are kept, so the oldest, photo 0, drops out.
    for (int i = 0; i < 7; ++i) thumbnails.store_large("/photos/" + std::to_string(i) + ".jpg", pixel());
    // Storing a path that is already held moves it to the end and adds no second entry; the order
    // becomes 1, 2, 4, 5, 6, 3.
    thumbnails.store_large("/photos/3.jpg", pixel());
    const auto recent = thumbnails.recent_large();
    ASSERT_EQ(recent.size(), 6u);
    EXPECT_FALSE(thumbnails.has_recent_large("/photos/0.jpg"));
    EXPECT_EQ(recent.back().first, "/photos/3.jpg");
    thumbnails.invalidate_photo("/photos/3.jpg");
    EXPECT_FALSE(thumbnails.has_recent_large("/photos/3.jpg"));
}

// The text is compared in full, so a field added, moved or renamed shows up here. Fields are set
// away from their defaults where possible, and the quotes in the look's name check that they are
// escaped.
TEST(RenderConfigText, NamesEveryFieldInOrder) {
    RenderConfig c;
    c.default_look = vantrel_core::look::DefaultLook::named("Warm \"tone\"");
    c.display_space = irisel::OutputSpace::display_p3;
    c.lut_generation = 7;
    c.local_previews = false;
    c.raw_engine = vantrel_core::edit::RawEngine::Apple;
    EXPECT_EQ(debug_text(c),
              "RenderConfig { default_look: Preset(\"Warm \\\"tone\\\"\"), output: (\"srgb\", \"display-p3\"), "
              "lut_generation: 7, card_previews: true, local_previews: false, raw_engine: Apple }");
    // An optional engine prints its wrapper too, so that no choice can be told from a chosen
    // engine.
    EXPECT_EQ(debug_text(std::optional<vantrel_core::edit::RawEngine>()), "None");
    EXPECT_EQ(debug_text(std::optional(vantrel_core::edit::RawEngine::Brisco)), "Some(Brisco)");
}

}  // namespace state_test
}  // namespace vantrel::library::thumbnails
