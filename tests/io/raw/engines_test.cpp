// The engine order and the dispatch over it, with stand-in engines.
#include "io/raw/raw_engines.hpp"

#include <gtest/gtest.h>

#include "base/log.hpp"

namespace vantrel_io::raw {
namespace engines_test {

using raw_engines::order;
constexpr auto B = RawEngine::Brisco;
constexpr auto A = RawEngine::Apple;

// The pinned engine goes first, then the preferred one, then the rest, and an engine counts only
// if it is available: with Apple pinned and only Brisco available the result is just Brisco.
// Without a choice Brisco comes before Apple whatever the order of the list, so {A, B} gives {B,
// A}.
TEST(EngineOrder, PinnedThenPreferredThenAvailable) {
    struct Case {
        std::optional<RawEngine> pinned, preferred;
        std::vector<RawEngine> available, expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {}, {}},
        {B, B, {}, {}},
        {std::nullopt, std::nullopt, {B}, {B}},
        {A, A, {B}, {B}},
        {A, B, {B, A}, {A, B}},
        {std::nullopt, A, {B, A}, {A, B}},
        {B, A, {A, B}, {B, A}},
        {std::nullopt, std::nullopt, {A, B}, {B, A}},
    };
    for (const auto& c : cases) EXPECT_EQ(order(c.pinned, c.preferred, c.available), c.expected);
}

// Answers with the results given at construction and ignores both the path and the spares, so a
// test decides in advance how each engine fares. Only decode is counted, which lets a test prove
// that an engine was never tried.
class Stub final : public Engine {
public:
    Stub(RawEngine kind, std::expected<DecodedRaw, irisel::RawError> decode, PreviewResult preview)
        : kind_(kind), decode_(std::move(decode)), preview_(std::move(preview)) {}
    RawEngine kind() const override { return kind_; }
    std::expected<DecodedRaw, irisel::RawError> decode(const std::filesystem::path&, SampleSpares*) const override {
        ++calls;
        return decode_;
    }
    PreviewResult preview(const std::filesystem::path&) const override { return preview_; }
    // Mutable because decode is const in the Engine interface.
    mutable int calls = 0;

private:
    RawEngine kind_;
    std::expected<DecodedRaw, irisel::RawError> decode_;
    PreviewResult preview_;
};

// Only the engine tag is set; the dispatch tests tell results apart by it and don't look at the
// frame.
DecodedRaw decoded(RawEngine engine) {
    DecodedRaw d;
    d.engine = engine;
    return d;
}

TEST(EngineDispatch, NoEngine) {
    base::log::Capture capture;
    auto result = raw_engines::decode_with({}, "a.dng", B, std::nullopt);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), irisel::RawError::Kind::Unsupported);
    EXPECT_EQ(result.error().message(), "Unsupported RAW file: no RAW engine is available");
    auto preview = raw_engines::preview_with({}, "a.dng");
    // The outer value says that nothing failed, the inner one whether there is an image. So no
    // engines at all is an error for a decode but merely "no preview" here.
    ASSERT_TRUE(preview);
    EXPECT_FALSE(*preview);
}

// A Decode error lets the dispatch go on to the next engine. The failure is logged although the
// call as a whole succeeds.
TEST(EngineDispatch, LaterEngineAfterAFailure) {
    base::log::Capture capture;
    Stub brisco(B, std::unexpected(irisel::RawError::decode("broken")), std::nullopt);
    Stub apple(A, decoded(A), std::nullopt);
    auto result = raw_engines::decode_with({&brisco, &apple}, "a.dng", B, std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->engine, A);
    EXPECT_TRUE(capture.contains("vantrel_raw", "VANTReL couldn't decode a.dng: Failed to decode RAW file: broken"));
    EXPECT_TRUE(capture.contains("vantrel_raw", "Apple decoded a.dng (the engines before couldn't)"));
}

// Apple is listed second but preferred, so it runs first. Its InvalidFrame ends the dispatch, and
// Brisco's good result is never asked for.
TEST(EngineDispatch, InvalidFrameStopsAtOnceAndTheFirstErrorWins) {
    base::log::Capture capture;
    Stub apple(A, std::unexpected(irisel::RawError::invalid_frame("bad crop")), std::nullopt);
    Stub brisco(B, decoded(B), std::nullopt);
    auto result = raw_engines::decode_with({&brisco, &apple}, "a.dng", std::nullopt, A);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), irisel::RawError::Kind::InvalidFrame);
    EXPECT_EQ(brisco.calls, 0);

    // Both of these kinds let the next engine try. When all fail, the error of the engine tried
    // first is reported, here the pinned one's "one".
    Stub first(A, std::unexpected(irisel::RawError::unsupported("one")), std::nullopt);
    Stub second(B, std::unexpected(irisel::RawError::decode("two")), std::nullopt);
    auto both = raw_engines::decode_with({&first, &second}, "a.dng", A, std::nullopt);
    ASSERT_FALSE(both);
    EXPECT_EQ(both.error().reason(), "one");
}

TEST(EngineDispatch, PreviewsIgnorePreferencesAndKeepTheFirstError) {
    irisel::RgbaImage8 image(1, 1);
    Stub brisco(B, decoded(B), std::unexpected(irisel::RawError::decode("no")));
    Stub apple(A, decoded(A), image);
    auto found = raw_engines::preview_with({&apple, &brisco}, "a.dng");
    ASSERT_TRUE(found && *found);

    // An engine without a preview doesn't end the search, and a later engine's error outranks that
    // empty answer.
    Stub none(A, decoded(A), std::nullopt);
    auto failed = raw_engines::preview_with({&none, &brisco}, "a.dng");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().reason(), "no");
}

TEST(EngineDispatch, LibraryDescription) { EXPECT_EQ(raw_engines::library_description(), "libvantrel_brisco.so"); }

}  // namespace engines_test
}  // namespace vantrel_io::raw
