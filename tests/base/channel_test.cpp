/*
 * Checks how channels and one-shot replies behave when one end goes away, and that thread names
 * are cut. Ends are dropped by moving them into a variable of a short inner block, whose end
 * destroys them.
 */
#include "base/channel.hpp"
#include "base/thread.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

TEST(Channel, DeliversInOrderFromManySendersAndEndsWhenTheyAreGone) {
    auto [tx, rx] = base::channel<int>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.push_back(base::spawn_named("sender", [tx = tx, t] {
            // Sender and position share one number: 2057 is value 57 of sender 2.
            for (int i = 0; i < 100; ++i) tx.send(t * 1000 + i);
        }));
    { auto drop = std::move(tx); }
    std::vector<int> last(4, -1);
    int count = 0;
    // The loop ends once every sender is gone, so the test's own tx has to be dropped before it,
    // or recv would wait forever.
    while (auto v = rx.recv()) {
        int t = *v / 1000, i = *v % 1000;
        EXPECT_GT(i, last[t]);  // each sender's values arrive in its order
        last[t] = i;
        ++count;
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(count, 400);
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
    auto [tx, rx] = base::channel<int>();
    EXPECT_TRUE(tx.send(1));
    { auto drop = std::move(rx); }
    EXPECT_FALSE(tx.send(2));
}

TEST(Reply, TimesOutThenDisconnectsWhenDroppedUnanswered) {
    auto [tx, rx] = base::reply<int>();
    EXPECT_EQ(rx.wait_for(10ms).error(), base::RecvError::timeout);
    { auto drop = std::move(tx); }
    EXPECT_EQ(rx.wait_for(1s).error(), base::RecvError::disconnected);

    auto [tx2, rx2] = base::reply<int>();
    auto worker = base::spawn_named("answer", [tx2 = std::move(tx2)]() mutable { std::move(tx2).send(42); });
    EXPECT_EQ(rx2.wait_for(5s).value(), 42);
    worker.join();
}

TEST(Thread, NamesAreTruncatedToWhatLinuxKeeps) {
    std::string seen;
    // Joining first makes it certain that seen is written before it is read. Linux keeps 15
    // characters of a name.
    base::spawn_named("thumbnail-worker-12", [&] { seen = base::current_thread_name(); }).join();
    EXPECT_EQ(seen, "thumbnail-worke");
}
