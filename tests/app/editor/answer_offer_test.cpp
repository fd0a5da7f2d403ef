/*
 * Answers the download prompt through the film state in a window with its callbacks installed: 0
 * closes the prompt and leaves the reload callback uncalled, 1 closes it and calls that callback
 * once.
 */
#include "app/editor/callbacks/registrar.hpp"
#include "app/ui/globals/film_state.hpp"
#include "window_fixture.hpp"

namespace editor_test {
using namespace vantrel::editor;
namespace {

using ui::globals::FilmState;

TEST_F(WindowFixture, TheColourProfileAnswerHidesThePromptAndAYesDownloads) {
    callbacks::install_all({ui::globals::UiGlobals::of(*window), *window, cell}, false);
    auto& film = global<FilmState>();
    int reloads = 0;
    film.reload_luts_callback.install([&reloads] { ++reloads; });

    film.set_download_prompt_open(true);
    film.answer_download_prompt(0);
    EXPECT_FALSE(film.download_prompt_open());
    EXPECT_EQ(reloads, 0);

    // The count carries over from the first answer, so 1 at the end means that this answer made
    // the one call.
    film.set_download_prompt_open(true);
    film.answer_download_prompt(1);
    EXPECT_FALSE(film.download_prompt_open());
    EXPECT_EQ(reloads, 1);
}

}  // namespace
}  // namespace editor_test
