#include "app/editor/masks/paint_replay.hpp"

#include "app/editor/frame/request_frame.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"

#include <memory>
#include <utility>

namespace vantrel::editor::masks {
namespace {

using image_develop::masks::PaintReplay;
namespace paint_slots = image_develop::masks::paint_slots;

// On the UI thread once the drawing ended (or failed): a frame follows when it was current.
void hand_back(std::shared_ptr<std::atomic<bool>> stop) {
    shared::hand_to_running_ui(std::function<void()>([stop = std::move(stop)] {
        auto cell = current_editor();
        if (!cell) return;
        bool current = false;
        shared::with_editor(cell, [&](Editor& editor, ui::MainWindowRoot&) { current = replay_done(editor, stop); });
        if (current) frame::request_frame(cell);
    }));
}

}  // namespace

void start_replay(Editor& editor, std::vector<paint_slots::LayerDraw> draws, std::uint32_t width,
                  std::uint32_t height) {
    auto& table = editor.masks.paint_slots;
    if (draws.empty() || !table.canvas || !editor.gpu) return;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    table.replay = std::make_shared<PaintReplay>(stop);
    table.resync = false;
    // The job keeps the canvas and the device alive; the editor may have let go of both.
    threads::start_job(
        [canvas = table.canvas, gpu = editor.gpu, draws = std::move(draws), width, height, stop] {
            paint_slots::draw(*canvas, *gpu, width, height, draws, stop.get());
            hand_back(stop);
        },
        [stop](const std::string&) { hand_back(stop); });
}

bool replay_done(Editor& editor, const std::shared_ptr<std::atomic<bool>>& stop) {
    auto& table = editor.masks.paint_slots;
    if (!table.replay || table.replay->stop != stop) return false;
    table.replay.reset();
    // The layers hold their paint now: the engine draws through them again.
    ++table.revision;
    if (std::exchange(table.resync, false)) sync_slots(editor);
    return true;
}

void stop_replay(Editor& editor) {
    editor.masks.paint_slots.replay.reset();
    editor.masks.paint_slots.resync = false;
}

}  // namespace vantrel::editor::masks
