/*
 * Reports a task's start and end to the installed watch, read once per task so that leave()
 * reaches the watch that got enter().
 */
#include "app/ui/globals/ui_task.hpp"

#include <atomic>

namespace vantrel::ui::globals {
namespace {

std::atomic<TaskWatch*> installed{nullptr};

}  // namespace

void set_task_watch(TaskWatch* watch) { installed.store(watch, std::memory_order_release); }

UiTask::UiTask(TaskName name) noexcept : watch_(installed.load(std::memory_order_acquire)) {
    if (watch_) watch_->enter(name);
}

UiTask::~UiTask() {
    if (watch_) watch_->leave();
}

}  // namespace vantrel::ui::globals
