// The canvas's view actions: the zoom stops, and nothing moves without an open photo.
#include "app/editor/viewport/actions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace editor_test {
namespace {

namespace viewport = vantrel::editor::viewport;

struct StopCase {
    std::string name;
    float percent;
    bool zoom_in;
    // Empty when there is no further stop in that direction.
    std::optional<float> stop;
};

class ZoomStops : public testing::TestWithParam<StopCase> {};

TEST_P(ZoomStops, NextStop) {
    // The floats are compared exactly, so the table must hold the very stop values, such as
    // 66.67f.
    EXPECT_EQ(viewport::next_zoom_stop(GetParam().percent, GetParam().zoom_in), GetParam().stop);
}

// A zoom very close to a stop counts as being on it: 99.5 goes in to 150, not 100, and 3.15 finds
// nothing below, while 3.2 still steps out to 3.125.
INSTANTIATE_TEST_SUITE_P(
    Steps, ZoomStops,
    testing::Values(StopCase{"in_from_100", 100, true, 150.0f}, StopCase{"in_from_99_5", 99.5f, true, 150.0f},
                    StopCase{"in_from_54", 54, true, 66.67f}, StopCase{"in_at_1600_stays", 1600, true, std::nullopt},
                    StopCase{"in_past_1600_stays", 2000, true, std::nullopt},
                    StopCase{"out_from_100", 100, false, 66.67f}, StopCase{"out_from_3_2", 3.2f, false, 3.125f},
                    StopCase{"out_from_3_15_stays", 3.15f, false, std::nullopt},
                    StopCase{"out_from_1600", 1600, false, 1200.0f}),
    [](const auto& info) { return info.param.name; });

TEST(ViewActions, NothingMovesWithoutAPhoto) {
    vantrel::editor::Editor editor;
    // The canvas gets a real size, so an empty canvas is not what holds the calls back.
    editor.viewport_size = {1000, 800, 300, 0};
    viewport::pan_by(editor, 30, 40);
    viewport::zoom_by(editor, 2, 100, 100);
    viewport::zoom_step(editor, true);
    viewport::zoom_actual(editor);
    viewport::zoom_toggle_at(editor, 10, 10);
    viewport::zoom_fit(editor);
    // The state is read once after all six calls, so a change left behind by one of them shows
    // here.
    EXPECT_EQ(editor.pan[0], 0);
    EXPECT_EQ(editor.zoom, 1);
    EXPECT_TRUE(editor.fit);
    EXPECT_FALSE(editor.view_changed);
}

}  // namespace
}  // namespace editor_test
