#include "app/editor/film/answer_offer.hpp"

#include "app/ui/globals/film_state.hpp"

namespace vantrel::editor::film {

// Holds no editor borrow: the reload request's own handler borrows the editor by itself.
void install_answer(const callbacks::Wiring& w) {
    auto& state = w.globals.get<ui::globals::FilmState>();
    state.answer_download_prompt_callback.install([&state](quint8 download) {
        state.set_download_prompt_open(false);
        if (download != 0) state.reload_luts();
    });
}

}  // namespace vantrel::editor::film
