#include "app/editor/edits/catalog_reports.hpp"

#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QThread>

#include <functional>

namespace vantrel::editor {
namespace shared {
namespace {

bool usable(const QPointer<ui::MainWindowRoot>& window) {
    return window && window->thread() == QThread::currentThread();
}

}  // namespace

void show_notice_later(const std::string& title, const std::string& text, const QPointer<ui::MainWindowRoot>& window) {
    if (usable(window))
        show_notice_in_turn(ui::globals::UiGlobals::of(*window).get<ui::globals::DialogsState>(),
                            QString::fromStdString(title), QString::fromStdString(text));
}

void show_status_later(const std::string& text, const QPointer<ui::MainWindowRoot>& window) {
    if (usable(window)) show_status(*window, QString::fromStdString(text));
}

}  // namespace shared

namespace edits {

vantrel_store::thread::Ui store_ui(QPointer<ui::MainWindowRoot> window) {
    vantrel_store::thread::Ui ui;
    // The open's report comes while start-up still runs: it waits for the event loop instead
    // of being lost.
    ui.show_notice = [window](std::string title, std::string text) {
        shared::hand_to_ui(std::function<void()>([window, title = std::move(title), text = std::move(text)] {
            shared::show_notice_later(title, text, window);
        }));
    };
    ui.show_status = [window](std::string text) {
        shared::hand_to_ui(std::function<void()>(
            [window, text = std::move(text)] { shared::show_status_later(text, window); }));
    };
    return ui;
}

}  // namespace edits
}  // namespace vantrel::editor
