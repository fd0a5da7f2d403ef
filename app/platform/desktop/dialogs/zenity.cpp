/*
 * Asks for a path by running zenity as a child process and reading what it prints. ask_zenity
 * starts a detached thread that waits for the child, so the calling thread stays free; the result
 * then goes through hand_to_ui, where it either reaches `finish` or, if zenity showed nothing, the
 * request passes on to ask_qt. A cancel counts as an answer and doesn't bring up a second dialog.
 */
#include "app/platform/desktop/dialogs/zenity.hpp"

#include "app/editor/shared/hand_to_ui.hpp"
#include "app/platform/desktop/child_process.hpp"
#include "app/platform/desktop/dialogs/qt_chooser.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <sys/wait.h>

#include <memory>

#include <optional>
#include <system_error>

namespace vantrel::platform::desktop::dialogs {
namespace {


// Called once showed_a_chooser has agreed, so a status other than zero is a cancel here. Only one
// newline is taken off, the one that ends the output: a file name may itself end in a newline.
Answer read_answer(const Collected& ran) {
    if (!exited_with_zero(ran.wait_status)) return std::nullopt;
    std::string text = ran.output;
    if (text.ends_with('\n')) text.pop_back();
    if (text.empty()) return std::nullopt;
    return std::filesystem::path(std::move(text));
}

// zenity ends with 0 for an answer and 1 for a cancel, but also with 1 when its toolkit can't
// open the display, which it says on its standard error; anything else (a signal, another
// status) means it broke. Only a chooser that was shown has answered.
bool showed_a_chooser(const Collected& ran) {
    // WEXITSTATUS means something only for a child that exited by itself, so a signal is ruled out
    // first.
    if (!WIFEXITED(ran.wait_status)) return false;
    const int status = WEXITSTATUS(ran.wait_status);
    if (status == 0) return true;
    return status == 1 && ran.errors.find("cannot open display") == std::string::npos;
}

// Keeps the log to one line: "\nno display\nmore" gives "no display", and text of newlines alone
// gives nothing.
std::string first_line(const std::string& text) {
    const auto start = text.find_first_not_of("\n");
    if (start == std::string::npos) return {};
    const auto end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::vector<std::string> zenity_arguments(const DialogRequest& request) {
    // "--option=value" throughout, so that no value can be read as an option.
    std::vector<std::string> args = {"zenity", "--file-selection"};
    if (request.title) args.push_back("--title=" + *request.title);
    if (request.kind == DialogKind::choose_folder) args.push_back("--directory");
    if (request.kind == DialogKind::save_file) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    std::string start;
    // Joining with "" adds the closing slash: "/home/a" becomes "/home/a/", so a suggested name
    // can be appended directly, and without one the path still reads as a folder.
    if (request.start_folder) start = (*request.start_folder / "").native();
    if (request.suggested_name) start += *request.suggested_name;
    if (!start.empty()) args.push_back("--filename=" + start);
    for (const auto& filter : request.filters) {
        std::string patterns;
        // "Images" with png and jpg becomes "--file-filter=Images | *.png *.jpg".
        for (const auto& extension : filter.extensions) patterns += (patterns.empty() ? "*." : " *.") + extension;
        args.push_back("--file-filter=" + filter.name + " | " + patterns);
    }
    return args;
}

void ask_zenity(const DialogRequest& request, Finish finish) {
    auto args = zenity_arguments(request);
    // The chooser is the program's: it goes when the program quits.
    auto child = std::make_shared<RunningChild>();
    // Ties the quit handler to an object that can be deleted to disconnect it. The application
    // owns it, and the QPointer turns null if the application deletes it first.
    QPointer<QObject> ends_with_program;
    if (auto* app = QCoreApplication::instance()) {
        ends_with_program = new QObject(app);
        QObject::connect(app, &QCoreApplication::aboutToQuit, ends_with_program.data(), [child] { child->terminate(); });
    }
    try {
        base::spawn_named("file-dialog", [args = std::move(args), request, finish, child, ends_with_program]() mutable {
            auto ran = run_collecting(args, child.get());
            // Two levels: unset means zenity showed no chooser, while set but holding nothing
            // means the user cancelled.
            std::optional<Answer> answer;
            if (!ran)
                base::log::warn(kDialogsTarget, "zenity couldn't show a dialog: {}", ran.error().message());
            else if (!showed_a_chooser(*ran))
                base::log::warn(kDialogsTarget, "zenity couldn't show a dialog: {}{}", exit_status_text(ran->wait_status),
                                first_line(ran->errors).empty() ? std::string() : " (" + first_line(ran->errors) + ")");
            else
                answer = read_answer(*ran);
            // Without a chooser from zenity, the program's own dialog asks.
            editor::shared::hand_to_ui([request = std::move(request), finish = std::move(finish),
                                        answer = std::move(answer), ends_with_program]() mutable {
                // Ends the quit handler, and with it that handler's hold on the child, before the
                // answer is passed on.
                if (ends_with_program) delete ends_with_program.data();
                if (answer) finish(std::move(*answer));
                else ask_qt(request, std::move(finish));
            });
        }).detach();
    } catch (const std::system_error& e) {
        // The thread couldn't be started. Its task took copies of `request` and `finish`, so both
        // are still whole for ask_qt.
        if (ends_with_program) delete ends_with_program.data();
        base::log::error(kDialogsTarget, "Couldn't show a dialog: {}", e.what());
        ask_qt(request, std::move(finish));
    }
}

}  // namespace vantrel::platform::desktop::dialogs
