// Open requests against the held look-ahead: the latest request wins, a held photo answers an
// open of the same photo with the same options, anything else decodes anew.
#include "loader_fixture.hpp"


namespace {

using namespace loader_testing;

TEST_F(LoaderTest, AnOpenReplacedBeforeTheLoaderTookItIsNeverDecodedNorAnswered) {
    const auto busy = jpeg("busy.jpg"), a = jpeg("a.jpg"), b = jpeg("b.jpg");
    // The gate holds the loader inside this decode, so both later opens arrive while it is
    // occupied. Without it, a could be taken before b replaced it and the result would depend on
    // timing.
    decodes.gate(busy);
    Answer first, on_a, on_b;
    loader->open(busy, options, first.completion());
    // The loader must have taken busy before a is opened; otherwise a would replace busy itself as
    // the waiting request.
    ASSERT_TRUE(decodes.wait_started(busy));
    loader->open(a, options, on_a.completion());
    loader->open(b, options, on_b.completion());
    decodes.open_gate(busy);
    ASSERT_TRUE(on_b.wait());
    // A request that was already taken is still answered, even though newer opens arrived during
    // its decode.
    ASSERT_TRUE(first.wait());
    ASSERT_TRUE(on_b.outcome->has_value()) << on_b.outcome->error().full();
    EXPECT_EQ(std::get<irisel::RgbaImage8>((*on_b.outcome)->source.pixels).width, 8u);
    EXPECT_FALSE((*on_b.outcome)->raw_thumb);
    EXPECT_EQ(decodes.count(a), 0u);
    EXPECT_EQ(on_a.calls, 0);
    EXPECT_EQ(on_b.calls, 1);
}

TEST_F(LoaderTest, OpeningThePhotoBeingDecodedAheadWaitsForThatOneDecode) {
    const auto w = jpeg("w.jpg"), x = jpeg("x.jpg");
    decodes.gate(x);
    look_ahead({w, x}, 0, options);
    EXPECT_EQ(holds_lifted, 1);
    // Waiting for the start makes the open below meet a decode under way, not a look-ahead that is
    // still queued.
    ASSERT_TRUE(decodes.wait_started(x));
    Answer on_x;
    loader->open(x, options, on_x.completion());
    decodes.open_gate(x);
    ASSERT_TRUE(on_x.wait());
    ASSERT_TRUE(on_x.outcome->has_value());
    EXPECT_EQ(decodes.count(x), 1u);
    EXPECT_TRUE(capture.contains("vantrel::loader", x.string() + " was decoded in advance"));
    EXPECT_TRUE(capture.contains("vantrel::loader", "Decoded " + x.string() + " in advance in "));
    // The loader's own thread also works on this state, so it is read under its mutex.
    std::lock_guard lock(loader->state().mutex);
    EXPECT_FALSE(loader->state().held);  // consumed
}

TEST_F(LoaderTest, AnotherPhotoIsDecodedDirectlyAndTheHeldOneStays) {
    const auto w = jpeg("w.jpg"), x = jpeg("x.jpg"), y = jpeg("y.jpg");
    look_ahead({w, x}, 0, options);
    ASSERT_TRUE(wait_held(x));
    Answer on_y;
    loader->open(y, options, on_y.completion());
    ASSERT_TRUE(on_y.wait());
    EXPECT_EQ(decodes.count(y), 1u);
    // Still holding x after y was answered shows that a miss on another path leaves the held photo
    // in place.
    ASSERT_TRUE(wait_held(x));
    Answer on_x;
    loader->open(x, options, on_x.completion());
    ASSERT_TRUE(on_x.wait());
    EXPECT_EQ(decodes.count(x), 1u);
}

// Any option that differs from the look-ahead's decode makes the held photo a miss.
struct MissCase {
    // Also serves as the test's name suffix, so it may hold only letters, digits and underscores.
    std::string name;
    LoadOptions open;
};

void PrintTo(const MissCase& c, std::ostream* out) { *out << c.name; }

// LoaderTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HeldPhotoMiss : public LoaderTest, public testing::WithParamInterface<MissCase> {};

TEST_P(HeldPhotoMiss, DecodesAgainWithTheOpensOptions) {
    const auto w = jpeg("w.jpg"), x = jpeg("x.jpg");
    look_ahead({w, x}, 0, options);
    ASSERT_TRUE(wait_held(x));
    Answer on_x;
    loader->open(x, GetParam().open, on_x.completion());
    ASSERT_TRUE(on_x.wait());
    const auto calls = decodes.calls();
    // Entry 0 is the look-ahead's decode and entry 1 the open's, so a hit would leave just one
    // entry.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].options, GetParam().open);
    EXPECT_FALSE(capture.contains("vantrel::loader", "was decoded in advance"));
}

// The look-ahead uses {false, Brisco, nullopt}. Each row changes one field of that, so a miss can
// be put down to that field alone.
INSTANTIATE_TEST_SUITE_P(Options, HeldPhotoMiss,
                         testing::Values(MissCase{"fix_pixel_defects", {true, RawEngine::Brisco, std::nullopt}},
                                         MissCase{"raw_engine", {false, RawEngine::Apple, std::nullopt}}),
                         [](const testing::TestParamInfo<MissCase>& info) { return info.param.name; });

TEST_F(LoaderTest, AHeldFailureIsDeliveredWithoutDecodingAgain) {
    const auto w = jpeg("w.jpg");
    const auto broken = folder / "broken.jpg";
    test_support::write_bytes(broken, "\xff\xd8 not a photo");
    look_ahead({w, broken}, 0, options);
    // wait_held compares only the path, so it also succeeds when the held outcome is an error.
    ASSERT_TRUE(wait_held(broken));
    Answer on_broken;
    loader->open(broken, options, on_broken.completion());
    ASSERT_TRUE(on_broken.wait());
    ASSERT_FALSE(on_broken.outcome->has_value());
    EXPECT_FALSE(on_broken.outcome->error().full().empty());
    EXPECT_EQ(decodes.count(broken), 1u);
}

TEST_F(LoaderTest, StoppingDropsWaitingRequestsAndEndsTheThread) {
    const auto busy = jpeg("busy.jpg"), a = jpeg("a.jpg");
    decodes.gate(busy);
    Answer on_busy, on_a;
    loader->open(busy, options, on_busy.completion());
    ASSERT_TRUE(decodes.wait_started(busy));
    loader->open(a, options, on_a.completion());
    // The gate is opened from a second thread because this one is about to block in stop(). The
    // delay makes it likely that stop() begins while busy is still decoding and a is still
    // waiting.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        decodes.open_gate(busy);
    });
    loader->stop();  // waits for the decode in progress
    // The thread uses locals by reference, and destroying it unjoined would end the program.
    release.join();
    EXPECT_EQ(on_busy.calls, 1);
    EXPECT_EQ(on_a.calls, 0);
    EXPECT_EQ(decodes.count(a), 0u);
}

}  // namespace
