#include "app/ui/widgets/label_hints.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel::ui::widgets {
namespace {

Hints text(double size) { return {size, size, unbounded, 1}; }

TEST(StableLabel, SizedByTheWeight600CopyWhateverItDraws) {
    // Weight 400 "Library" is narrower than its weight-600 copy: the copy decides.
    EXPECT_EQ(stable_label_hints(text(40), text(44)), (Hints{44, 44, unbounded, 1}));
    // A weight above 600 lets the visible text decide.
    EXPECT_EQ(stable_label_hints(text(47), text(44)), (Hints{47, 47, unbounded, 1}));
    // Empty text: nothing to size.
    EXPECT_EQ(stable_label_hints(text(0), text(0)), (Hints{0, 0, unbounded, 1}));
    // Smaller maximum, smallest stretch (never above 1).
    EXPECT_EQ(stable_label_hints(Hints{0, 10, 30, 2}, Hints{5, 8, 20, 3}), (Hints{5, 10, 20, 1}));
    EXPECT_EQ(stable_label_hints(Hints{0, 10, 30, 0}, text(8)).stretch, 0);
}

TEST(KeyCap, AddsPaddingAroundItsText) {
    const KeyCapHints empty = key_cap_hints(Hints{0, 0, unbounded, 0}, Hints{0, 0, unbounded, 0});
    EXPECT_EQ(empty.horizontal.min, 12);
    EXPECT_EQ(empty.horizontal.preferred, 12);

    const KeyCapHints wide = key_cap_hints(Hints{0, 70, unbounded, 0}, Hints{14, 14, unbounded, 0});
    EXPECT_EQ(wide.horizontal, (Hints{12, 82, unbounded, 0}));
    EXPECT_EQ(wide.vertical.min, 14);
    EXPECT_EQ(wide.vertical.preferred, 14);
    EXPECT_EQ(wide.vertical.max, std::numeric_limits<float>::max());

    // The preferred width is limited to the text's own range first.
    EXPECT_EQ(key_cap_hints(Hints{10, 70, 50, 0}, Hints{}).horizontal.preferred, 62);
    EXPECT_EQ(key_cap_hints(Hints{10, 5, 50, 0}, Hints{}).horizontal.preferred, 22);
}

}  // namespace
}  // namespace vantrel::ui::widgets
