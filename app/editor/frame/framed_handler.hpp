#pragma once
// A handler that changes what the editor shows: the usual prologue (UI thread, window alive,
// one exclusive borrow), the body, the borrow released, then a frame. A body returning bool asks
// for the frame only when it returns true.
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/shared/jobs.hpp"

#include <memory>
#include <thread>
#include <type_traits>

namespace vantrel::editor::frame {

template <class... A, class Body>
void install_framed(ui::globals::Callback<A...>& callback, const std::shared_ptr<EditorCell>& cell, Body body) {
    callback.install([weak = std::weak_ptr<EditorCell>(cell), body = std::move(body)](A... args) {
        auto cell = weak.lock();
        if (!cell) return;
        bool frame = true;
        {
            auto editor = cell->borrow_mut();
            if (std::this_thread::get_id() != editor->ui_thread) return;
            QPointer<ui::MainWindowRoot> window = editor->window;
            if (!window) return;
            if constexpr (std::is_same_v<decltype(body(*editor, *window, args...)), bool>)
                frame = body(*editor, *window, args...);
            else
                body(*editor, *window, args...);
        }
        if (frame) request_frame(cell);
    });
}

}  // namespace vantrel::editor::frame
