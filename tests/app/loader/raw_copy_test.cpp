// A decoded RAW leaves its reduced copy for the thumbnail beside the photo, and the photo's saved
// edit chooses its RAW engine, looked up in a real catalog.
#include "loader_fixture.hpp"

#include "store/thread/run.hpp"

namespace {

using namespace loader_testing;

// Lets a test swap the step that reduces a RAW frame for its own function, while decoding stays
// real.
class RawCopy : public LoaderTest {
protected:
    // Starts a second loader beside the fixture's own one. Both record into the same decodes, but
    // look_ahead and wait_held still act on the fixture's loader, so tests here must open through
    // the returned one.
    std::unique_ptr<ImageLoader> with_reduction(std::function<base::Result<RawThumbSource>(const photo::RawFrame&)> reduce) {
        Services services = decodes.services();
        services.reduce_raw = [reduce](const photo::RawFrame& frame, const photo::ObservedRaw&) { return reduce(frame); };
        return *ImageLoader::start(std::move(services));
    }
};

TEST_F(RawCopy, TheReductionRidesWithTheDecodedRaw) {
    // Reading this variable ties the test to its initialiser, which sets VANTREL_BRISCO_LIB in the
    // environment.
    ASSERT_TRUE(real_plugin_chosen);
    const auto raw = dng("photo.dng"), plain = jpeg("plain.jpg");
    // Returning the frame width gives the copy a value that can be traced: the fixture's DNG is 32
    // wide, so 32 must come back. The cast below needs the exact stored type, std::uint32_t, or it
    // throws.
    auto reducing = with_reduction([](const photo::RawFrame& frame) -> base::Result<RawThumbSource> {
        return RawThumbSource(frame.width);
    });
    Answer on_raw, on_plain;
    reducing->open(raw, options, on_raw.completion());
    ASSERT_TRUE(on_raw.wait());
    ASSERT_TRUE(on_raw.outcome->has_value()) << on_raw.outcome->error().full();
    ASSERT_TRUE((*on_raw.outcome)->raw_thumb);
    EXPECT_EQ(std::any_cast<std::uint32_t>(*(*on_raw.outcome)->raw_thumb), 32u);
    reducing->open(plain, options, on_plain.completion());
    ASSERT_TRUE(on_plain.wait());
    // A JPEG yields no RAW frame to reduce, so the same loader delivers it without a copy.
    EXPECT_FALSE((*on_plain.outcome)->raw_thumb);
}

TEST_F(RawCopy, AFailedReductionIsLoggedAndThePhotoStillLoads) {
    const auto raw = dng("photo.dng");
    auto reducing = with_reduction([](const photo::RawFrame&) -> base::Result<RawThumbSource> {
        return base::fail("sensor layout not binnable");
    });
    Answer on_raw;
    reducing->open(raw, options, on_raw.completion());
    ASSERT_TRUE(on_raw.wait());
    ASSERT_TRUE(on_raw.outcome->has_value()) << on_raw.outcome->error().full();
    // The reduction's error costs only the copy; the photo itself still arrives as a success.
    EXPECT_FALSE((*on_raw.outcome)->raw_thumb);
    EXPECT_TRUE(capture.contains("vantrel::loader", "No thumbnail from the decoded RAW: sensor layout not binnable"));
}

TEST_F(RawCopy, TheSavedEditsEngineIsUsedAndChangesMakeTheHeldPhotoAMiss) {
    auto store = vantrel_store::thread::start(folder.path(), false, {});
    ASSERT_TRUE(store);
    const auto a = jpeg("a.jpg"), b = jpeg("b.jpg");
    vantrel_core::edit::Edit edit;
    edit.raw_engine = RawEngine::Apple;
    edit.rating = 3;
    vantrel_store::save_edit(*store, b, edit);
    // The loader gets a clone, while the test keeps its own handle for the second save and the
    // final flush.
    loader->set_edit_lookup(std::make_shared<const vantrel_store::EditStore>(store->clone()));

    look_ahead({a, b}, 0, options);
    ASSERT_TRUE(wait_held(b));
    // The options passed in name Brisco as raw_engine; Apple can only have come from the edit
    // saved for b.
    EXPECT_EQ(decodes.calls().at(0).options.photo_engine, RawEngine::Apple);

    // The saved edit now names another engine: the held decode no longer fits.
    edit.raw_engine = RawEngine::Brisco;
    // The open below repeats the look-ahead's options, so this save is the only difference that
    // can cause the miss.
    vantrel_store::save_edit(*store, b, edit);
    Answer on_b;
    loader->open(b, options, on_b.completion());
    ASSERT_TRUE(on_b.wait());
    EXPECT_EQ(decodes.count(b), 2u);
    EXPECT_EQ(decodes.calls().at(1).options.photo_engine, RawEngine::Brisco);
    ASSERT_TRUE(on_b.edit);
    EXPECT_EQ(on_b.edit->rating, 3);

    // Decoded ahead anew (after another photo replaced the stale one), the held photo answers.
    look_ahead({b, a}, 0, options);
    ASSERT_TRUE(wait_held(a));
    look_ahead({a, b}, 0, options);
    // With a held just before, this wait cannot be met by the old entry for b, only by a new
    // decode.
    ASSERT_TRUE(wait_held(b));
    Answer again;
    loader->open(b, options, again.completion());
    ASSERT_TRUE(again.wait());
    // The three are the look-ahead with Apple, the direct open with Brisco and the second
    // look-ahead; the last open adds none.
    EXPECT_EQ(decodes.count(b), 3u);
    EXPECT_TRUE(capture.contains("vantrel::loader", b.string() + " was decoded in advance"));
    // Stopping first ends the loader's edit lookups before the store is flushed.
    loader->stop();
    vantrel_store::thread::flush_at_quit(store, 10);
}

}  // namespace
