#pragma once
// Named stretches of UI-thread work (a callback, a handed-over job, a timer), for the stall watch
// of the profiling build: when an event of the UI thread runs long, the names of the tasks inside
// it say what took the time. Without a watch installed a task costs one atomic load.
#include <typeinfo>

namespace vantrel::ui::globals {

// A task's name: a text, or the type of the closure it runs (read only when a stall is reported).
struct TaskName {
    const char* text = nullptr;
    const std::type_info* type = nullptr;
};

class TaskWatch {
public:
    virtual ~TaskWatch() = default;
    // Called on the thread the task runs on; a watch ignores the threads it doesn't watch.
    virtual void enter(TaskName name) = 0;
    virtual void leave() = 0;
};

// Installs the process's one watch (null removes it); the watch outlives every task it sees.
void set_task_watch(TaskWatch* watch);

class UiTask {
public:
    explicit UiTask(const char* text) noexcept : UiTask(TaskName{text, nullptr}) {}
    explicit UiTask(const std::type_info& type) noexcept : UiTask(TaskName{nullptr, &type}) {}
    explicit UiTask(TaskName name) noexcept;
    ~UiTask();
    UiTask(const UiTask&) = delete;
    UiTask& operator=(const UiTask&) = delete;

private:
    TaskWatch* watch_ = nullptr;
};

}  // namespace vantrel::ui::globals
