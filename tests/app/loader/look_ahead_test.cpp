// Which neighbour is decoded ahead: one step in the direction of travel, never past the view's
// ends, never without a position or inside the photo library.
#include "loader_fixture.hpp"

#include <future>

namespace {

using namespace loader_testing;

TEST(Neighbour, OneStepInTheDirectionOfTravelInsideTheView) {
    const std::vector<std::size_t> order{2, 0, 1};
    const std::vector<path> paths{"/p/a.jpg", "/p/b.jpg", "/p/lib.jpg"};
    auto in_library = [](const path& p) { return p.filename() == "lib.jpg"; };
    EXPECT_EQ(neighbour({1, 1, order, paths}, {}), path("/p/b.jpg"));
    EXPECT_EQ(neighbour({2, -1, order, paths}, {}), path("/p/a.jpg"));
    EXPECT_EQ(neighbour({1, -1, order, paths}, {}), path("/p/lib.jpg"));
    EXPECT_EQ(neighbour({1, -1, order, paths}, in_library), std::nullopt);
    EXPECT_EQ(neighbour({2, 1, order, paths}, {}), std::nullopt);
    EXPECT_EQ(neighbour({0, -1, order, paths}, {}), std::nullopt);
    EXPECT_EQ(neighbour({std::nullopt, 1, order, paths}, {}), std::nullopt);
    EXPECT_EQ(neighbour({0, 1, {}, {}}, {}), std::nullopt);
}

TEST_F(LoaderTest, AtTheLastPhotoAWaitingLookAheadIsWithdrawnAndTheHeldOneKept) {
    const auto a = jpeg("a.jpg"), b = jpeg("b.jpg"), c = jpeg("c.jpg"), busy = jpeg("busy.jpg");
    look_ahead({a, b, c}, 0, options);
    ASSERT_TRUE(wait_held(b));
    decodes.gate(busy);
    Answer on_busy;
    loader->open(busy, options, on_busy.completion());
    ASSERT_TRUE(decodes.wait_started(busy));
    look_ahead({a, b, c}, 1, options);  // asks for c while the loader is busy
    EXPECT_TRUE(ahead_waiting());
    look_ahead({a, b, c}, 2, options);  // the last photo: nothing further
    EXPECT_FALSE(ahead_waiting());
    decodes.open_gate(busy);
    ASSERT_TRUE(on_busy.wait());
    loader->stop();
    EXPECT_EQ(decodes.count(c), 0u);
    EXPECT_TRUE(wait_held(b));
    EXPECT_EQ(holds_lifted, 3);
}

// Quitting while a neighbour is decoded ahead: the decode is cancelled at its next step and
// stopping returns, instead of the program waiting for a photo nobody will see.
TEST_F(LoaderTest, StoppingCancelsALookAheadUnderWay) {
    const auto a = jpeg("a.jpg"), b = dng("b.dng");
    decodes.gate(b);
    look_ahead({a, b}, 0, options);
    ASSERT_TRUE(decodes.wait_started(b));
    auto stopped = std::async(std::launch::async, [&] { loader->stop(); });
    const bool returned = stopped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    decodes.open_gate(b);  // an uncancelled decode would only end here
    stopped.wait();
    EXPECT_TRUE(returned) << "stopping waited for the look-ahead's decode";
    std::lock_guard lock(loader->state().mutex);
    ASSERT_TRUE(loader->state().held);
    ASSERT_FALSE(loader->state().held->outcome);
    EXPECT_EQ(loader->state().held->outcome.error().full(), "the load was cancelled");
}

TEST_F(LoaderTest, TheHeldNeighbourIsNotAskedForAgain) {
    const auto a = jpeg("a.jpg"), b = jpeg("b.jpg");
    look_ahead({a, b}, 0, options);
    ASSERT_TRUE(wait_held(b));
    look_ahead({a, b}, 0, options);
    EXPECT_FALSE(ahead_waiting());
    // Other options than the held photo was asked with: decoded ahead again.
    look_ahead({a, b}, 0, {true, RawEngine::Brisco, std::nullopt});
    ASSERT_TRUE(decodes.wait_started(b, 2));
}

TEST_F(LoaderTest, NoPositionOrAPhotoLibraryNeighbourMeansNoLookAhead) {
    const auto a = jpeg("a.jpg"), lib = jpeg("lib.jpg");
    decodes.put_in_library("lib.jpg");
    look_ahead({a, lib}, 0, options);
    EXPECT_FALSE(ahead_waiting());
    look_ahead_nowhere();
    EXPECT_FALSE(ahead_waiting());
    loader->stop();
    EXPECT_TRUE(decodes.calls().empty());
    EXPECT_EQ(holds_lifted, 2);
}

}  // namespace
