// The callback registrar: the whole table in order, each row installed once, shared handlers.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/timers.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/viewport_state.hpp"
#include "window_fixture.hpp"

#include <map>
#include <set>

namespace editor_test {
namespace {

namespace callbacks = vantrel::editor::callbacks;
using namespace vantrel::ui::globals;

TEST(CallbackTable, EveryInstallationOnceInGroupOrder) {
    const auto rows = callbacks::rows();
    ASSERT_EQ(rows.size(), 147u);
    std::set<std::pair<std::string_view, std::string_view>> seen;
    int group = 1;
    for (const auto& row : rows) {
        EXPECT_TRUE(seen.insert({row.global, row.callback}).second) << row.global << "." << row.callback;
        // Groups run 1 to 29, each in one stretch.
        EXPECT_TRUE(row.group == group || row.group == group + 1) << row.callback;
        group = row.group;
    }
    EXPECT_EQ(group, 29);
}

TEST(CallbackTable, DuplicatesShareOneHandler) {
    std::map<std::string_view, std::vector<const callbacks::Row*>> by_handler;
    for (const auto& row : callbacks::rows()) by_handler[row.handler].push_back(&row);
    int shared = 0;
    for (const auto& [handler, rows] : by_handler) {
        if (rows.size() < 2) continue;
        ++shared;
        for (const auto* row : rows) EXPECT_EQ(row->install, rows.front()->install) << handler;
    }
    // redraw and redraw_view, the two preset imports, the two preset folders, the three
    // file-changed answers.
    EXPECT_EQ(shared, 4);
}

TEST_F(WindowFixture, RegistrarInstallsEachBuiltRowOnceAndTheHandlersWork) {
    vantrel::editor::ManualTimers timers;
    vantrel::editor::ScopedTimers scoped(timers);
    std::map<std::pair<std::string_view, std::string_view>, int> installed;
    callbacks::install_all({ui::globals::UiGlobals::of(*window), *window, cell}, true,
                           [&](const callbacks::Row& row) { ++installed[{row.global, row.callback}]; });
    std::size_t built = 0;
    for (const auto& row : callbacks::rows()) {
        if (!row.install) continue;
        ++built;
        EXPECT_EQ((installed[{row.global, row.callback}]), 1) << row.callback;
    }
    EXPECT_EQ(installed.size(), built);
    EXPECT_TRUE(global<SettingsState>().open_link_callback.installed());
    EXPECT_TRUE(global<LibraryState>().no_op_callback.installed());
    global<LibraryState>().no_op();

    // Redraw: any number of requests before the next frame make one frame.
    auto& viewport = global<ViewportState>();
    viewport.redraw();
    viewport.redraw();
    EXPECT_TRUE(cell->borrow()->frame_pending);
    EXPECT_EQ(timers.pending(), 1u);
    timers.advance(vantrel::editor::Millis{0});
    EXPECT_FALSE(cell->borrow()->frame_pending);
    EXPECT_EQ(cell->borrow_state(), 0);

    // A drag that ends inside a handler holding the editor (its slider hidden as a photo opens)
    // asks for its frame on the next turn instead of borrowing the editor again.
    {
        auto held = cell->borrow_mut();
        viewport.interaction_ended();
    }
    EXPECT_FALSE(cell->borrow()->frame_pending);
    EXPECT_EQ(timers.pending(), 1u);
    // The request, then the frame it asked for.
    timers.advance(vantrel::editor::Millis{0});
    EXPECT_EQ(timers.pending(), 0u);
    EXPECT_FALSE(cell->borrow()->frame_pending);

    // A histogram box of another size: the frame that draws it is asked for on the next turn,
    // since the size may come from a handler that holds the editor.
    global<EditorState>().histogram_resized();
    EXPECT_FALSE(cell->borrow()->frame_pending);
    EXPECT_EQ(timers.pending(), 1u);
    timers.advance(vantrel::editor::Millis{0});
    EXPECT_EQ(timers.pending(), 0u);
    EXPECT_FALSE(cell->borrow()->frame_pending);
    EXPECT_EQ(cell->borrow_state(), 0);
}

}  // namespace
}  // namespace editor_test
