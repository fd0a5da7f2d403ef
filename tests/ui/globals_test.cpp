// The globals' property guard, callback slots and shortcut texts.
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/keymap_state.hpp"
#include "app/ui/globals/shortcut_text.hpp"


#include <cmath>
#include <limits>

namespace vantrel::ui::globals {
namespace {

// Checks three building blocks of the UI globals: a state property that signals changes, a
// callback slot that holds one handler, and the text shown for a shortcut. The property and
// callback tests count notifications or calls through lambdas that capture local counters by
// reference. The shortcut tests feed labels, held modifiers and a key into one function and
// compare the joined string.
TEST(UiProperty, NotifiesOnlyOnRealChangesAndAlwaysForNaN) {
    KeymapState state(nullptr);
    int notified = 0;
    QObject::connect(&state, &KeymapState::window_radius_changed, [&] { ++notified; });
    state.set_window_radius(0);
    EXPECT_EQ(notified, 0);
    state.set_window_radius(10);
    state.set_window_radius(10);
    EXPECT_EQ(notified, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal even to itself, so both writes pass the guard and the count goes from 1 to 3.
    state.set_window_radius(nan);
    state.set_window_radius(nan);
    EXPECT_EQ(notified, 3);
    EXPECT_TRUE(std::isnan(state.window_radius()));
    // -0 equals 0 as an IEEE number: no change.
    state.set_window_radius(0);
    state.set_window_radius(-0.0);
    EXPECT_EQ(notified, 4);
}

TEST(UiCallback, DoesNothingWithoutHandlerAndCallsTheOneInstalled) {
    Callback<int> callback;
    callback.invoke(3);  // no handler: nothing
    std::vector<int> seen;
    // The second install replaces this handler: invoking with 2 yields {20}, where keeping both
    // would yield {2, 20}.
    callback.install([&](int v) { seen.push_back(v); });
    callback.install([&](int v) { seen.push_back(v * 10); });
    callback.invoke(2);
    EXPECT_EQ(seen, std::vector<int>{20});
    EXPECT_TRUE(callback.installed());
}

TEST(UiCallback, AHandlerMayInvokeOtherCallbacks) {
    Callback<> first;
    Callback<> second;
    int calls = 0;
    second.install([&] { ++calls; });
    first.install([&] { second.invoke(); ++calls; });
    // Each outer call adds 1 through the nested callback and 1 itself, so two calls give 4.
    first.invoke();
    first.invoke();
    EXPECT_EQ(calls, 4);
}

// The handler would be overwritten while it is still running. EXPECT_DEATH runs the call in a
// child process and needs "own callback" in its error output, so rewording that message breaks
// this test.
TEST(UiCallbackDeathTest, AHandlerReplacingItselfIsABrokenInvariant) {
    Callback<> callback;
    callback.install([&] { callback.install([] {}); });
    EXPECT_DEATH(callback.invoke(), "own callback");
}

struct ShortcutCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool control;
    bool shift;
    const char* key;
    const char* expected;
};

class ShortcutText : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutText, JoinsTheLabels) {
    const auto& c = GetParam();
    EXPECT_EQ(shortcut_text({"Ctrl", "+", "Shift"}, c.control, c.shift, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortcutText,
                         ::testing::Values(ShortcutCase{"control", true, false, "click", "Ctrl-click"},
                                           ShortcutCase{"shift", false, true, "click", "Shift-click"},
                                           ShortcutCase{"both", true, true, "scroll", "Ctrl+Shift-scroll"},
                                           ShortcutCase{"none", false, false, "scroll", "scroll"},
                                           ShortcutCase{"empty_key", true, false, "", "Ctrl-"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hyphen follows from the held keys, not from the labels: an empty label keeps it.
TEST(ShortcutTextLabels, AnEmptyControlLabelStillGivesTheHyphen) {
    EXPECT_EQ(shortcut_text({"", "+", "Shift"}, true, false, "click"), "-click");
    // Empty label, "+", "Shift", then the hyphen and key: the separator also stays when the first
    // label is empty.
    EXPECT_EQ(shortcut_text({"", "+", "Shift"}, true, true, "click"), "+Shift-click");
    EXPECT_EQ(shortcut_text({"Strg", " ", "Umschalt"}, true, true, "scroll"), "Strg Umschalt-scroll");
}

}  // namespace
}  // namespace vantrel::ui::globals
